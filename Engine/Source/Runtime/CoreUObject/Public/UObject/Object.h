#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"
#include "Containers/Map.h"

class UClass;
class UFunction;
class UPackage;
class UWorld;
class FProperty;
struct FPropertyChangedEvent;
class FReferenceCollector;

/** Flags of an object that only the object system sets. */
enum class EInternalObjectFlags : uint8
{
	None = 0,
	RootSet = 0x01,
	Garbage = 0x02,
	Unreachable = 0x04,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags);

/**
 * The base of every engine object: a name inside an outer, a class, flags, and a place in the
 * global object table whose serial number weak pointers check. Objects are made by NewObject,
 * found by FindObject and destroyed by the garbage collector, never by delete.
 */
class COREUOBJECT_API UObject
{
public:
	typedef UObject Super;
	typedef UObject ThisClass;
	static constexpr EClassFlags StaticClassFlags = CLASS_Abstract;
	static UClass* GetPrivateStaticClass();
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }
	static void __DefaultConstructor(const FObjectInitializer& X);
	static void StaticRegisterNativesUObject() {}

	/** Takes name, outer, class and flags from the FObjectInitializer of the construction in progress. */
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;
	virtual ~UObject();

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }

	/** "/Package/Path.Object:Subobject", relative to StopOuter when given. */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	/** "<ClassName> <PathName>". */
	FString GetFullName() const;
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }
	bool IsIn(const UObject* SomeOuter) const;
	UObject* GetTypedOuter(const UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	/** Whether the class implements the interface whose UInterface class is T. */
	template <typename T>
	bool Implements() const;

	/** Roots keep themselves and everything they reference alive through garbage collection. */
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return EnumHasAnyFlags(InternalFlags, EInternalObjectFlags::RootSet); }
	/** A garbage object is skipped by IsValid and weak pointers and destroyed by the next collection. */
	void MarkAsGarbage();
	void ClearGarbage();
	bool IsGarbage() const { return EnumHasAnyFlags(InternalFlags, EInternalObjectFlags::Garbage); }
	bool IsUnreachable() const { return EnumHasAnyFlags(InternalFlags, EInternalObjectFlags::Unreachable); }
	bool IsValidLowLevel() const;

	/** After the constructor, before NewObject returns. */
	virtual void PostInitProperties();
	/** After an asset's reflected properties were read from its file. */
	virtual void PostLoad();
	/** The first step of destruction; the object must release what it holds. */
	virtual void BeginDestroy();
	virtual void FinishDestroy();
	bool HasBegunDestroy() const { return HasAnyFlags(RF_BeginDestroyed); }
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();

	/** The world the object lives in: the outer's, unless a class knows better. */
	virtual UWorld* GetWorld() const;

	/**
	 * Hands the members of the object's asset file that are not "Class", "Name" or "Properties" to the
	 * object after its reflected properties were read, as raw JSON text by member name. Returning
	 * false fails the load. Classes that keep data outside reflected properties read it here.
	 */
	virtual bool PostLoadUnreflectedAssetData(const TMap<FString, FString>& MemberJsonByName);

	/** Records that the object is about to change: marks its package dirty. There is no undo buffer, so it returns false. */
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	/** Marks the object's package dirty unless it is the transient package; whether it is dirty now. */
	bool MarkPackageDirty() const;

	/** Editor notifications around a property edit. */
	virtual void PreEditChange(FProperty* PropertyAboutToChange);
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent);

	/** Reports references that reflection cannot see; classes that hold such references declare their own. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	/** Looks up a reflected function of the object's class, its supers, then its interfaces. */
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	/** Runs the most derived implementation of Function with the parameter block Parms. */
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	/** The address of the interface's native base in this object, or null. */
	void* GetNativeInterfaceAddress(const UClass* InterfaceClass);
	const void* GetNativeInterfaceAddress(const UClass* InterfaceClass) const;
	/** The native interface if there is one, else the object when its class implements the interface. */
	void* GetInterfaceAddress(const UClass* InterfaceClass);

	/** Creates a subobject of this object; only inside its constructor. */
	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired, bool bIsTransient);

private:
	void InitializeFromInitializer(const FObjectInitializer& ObjectInitializer);

	EObjectFlags ObjectFlags = RF_NoFlags;
	EInternalObjectFlags InternalFlags = EInternalObjectFlags::None;
	int32 InternalIndex = INDEX_NONE;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;

	friend class FUObjectSystem;
};

/** True for a live object that is not marked as garbage. */
COREUOBJECT_API bool IsValid(const UObject* Test);

#include "UObject/Class.h"
