#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class UScriptStruct;
class FProperty;
template <typename T>
class TObjectPtr;

COREUOBJECT_API DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All);

/**
 * The construction in progress: the object's memory, class, outer, name and flags. The object
 * system makes one per object, so that the UObject base sets name, outer and class before the
 * body of any derived constructor runs.
 */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	UObject* GetOuter() const { return Outer; }
	FName GetName() const { return Name; }
	EObjectFlags GetFlags() const { return Flags; }

	/** The initializer of the innermost construction in progress on this thread; checked. */
	static FObjectInitializer& Get();

	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, const UClass* ReturnType,
		const UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

private:
	UObject* Obj;
	UClass* Class;
	UObject* Outer;
	FName Name;
	EObjectFlags Flags;
};

/** What StaticConstructObject_Internal makes. */
struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	/** Must be null: objects are initialized by their constructor alone. */
	UObject* Template = nullptr;
	/** The class the caller will cast the result to; Class must derive from it. */
	const UClass* ExpectedBase = nullptr;

	explicit FStaticConstructObjectParameters(const UClass* InClass)
		: Class(InClass)
	{
	}
};

/**
 * Makes an object: a unique "<Class>_<N>" name when none is given, zeroed memory, the class's
 * constructor, then PostInitProperties. A name taken by a live object in the outer, an abstract
 * class or a class outside ExpectedBase is a checked failure.
 */
COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
	UObject* Template = nullptr)
{
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.ExpectedBase = T::StaticClass();
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template);
}

COREUOBJECT_API UPackage* GetTransientPackage();

namespace UE::CoreUObject::Private
{
	/** The transient package, typed as the outer NewObject takes. */
	COREUOBJECT_API UObject* GetTransientOuter();
}

template <typename T>
T* NewObject(UObject* Outer = UE::CoreUObject::Private::GetTransientOuter())
{
	return NewObject<T>(Outer, T::StaticClass());
}

/** "<ClassName>_<N>" with the class's next counter value not yet used in the outer. */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

/**
 * Finds an object by name inside an outer. The name may be a path ("/Script/Module.Type",
 * "Outer.Inner"), taken relative to InOuter, or absolute when InOuter is null. Without
 * bExactClass, objects of classes derived from Class match too.
 */
COREUOBJECT_API UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
/** A hash lookup of one (outer, name) pair, without path parsing. */
COREUOBJECT_API UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	UObject* Result = StaticFindObject(T::StaticClass(), Outer, Name, bExactClass);
	checkf(Result, TEXT("Failed to find object '%s'"), Name);
	return static_cast<T*>(Result);
}

template <typename T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

/** Finds or makes the package of that name (top-level, no outer). */
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);

/**
 * Loads the package of a content path ("/Game/X/Y" from "<ProjectContentDir>/X/Y.json"), or
 * returns it when it is loaded already. A missing, unreadable or malformed file gives null.
 */
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags);

/**
 * Reads a JSON object text into a value of Struct by the rules of content assets (see the README);
 * false, with the value partly written, when the text is not such an object. Owner names the
 * asset in warnings and may be null.
 */
COREUOBJECT_API bool ImportStructFromAssetJson(const UScriptStruct* Struct, void* Dest, const FString& JsonObjectText, UObject* Owner);

/**
 * Finds or loads an object by path: "/Game/X/Y.Name", or "/Game/X/Y" for the object named after
 * the last segment. Class restricts the result to that class or its children.
 */
COREUOBJECT_API UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name,
	const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}

/**
 * Destroys every object that neither the root set nor an FGCObject reaches through reflected
 * references (properties, arrays and structures, recursively) or AddReferencedObjects. Objects
 * with any of KeepFlags are roots too. References to garbage objects are cleared.
 */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();

/** Builds the registered types that nobody asked for yet; lookups by name call it first. */
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

/** Creates the class object of a native class; IMPLEMENT_CLASS calls it. */
COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
	void (*RegisterNativeFunc)(), uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags,
	void (*InClassConstructor)(const FObjectInitializer&),
	void (*InClassAddReferencedObjects)(UObject*, class FReferenceCollector&), UClass* (*InSuperClassFn)());

template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

/** Receives the references an object or native referencer reports to the garbage collector. */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	/** Marks the object as referenced; clears the reference when it points at garbage. */
	virtual void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject,
		const FProperty* InReferencingProperty) = 0;

	template <typename UObjectType>
	void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Reference = Object;
		HandleObjectReference(Reference, ReferencingObject, ReferencingProperty);
		if (!Reference)
		{
			Object = nullptr;
		}
	}

	template <typename UObjectType>
	void AddReferencedObject(TObjectPtr<UObjectType>& Object, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Reference = Object.Get();
		HandleObjectReference(Reference, ReferencingObject, ReferencingProperty);
		if (!Reference)
		{
			Object = nullptr;
		}
	}

	template <typename UObjectType>
	void AddReferencedObjects(TArray<UObjectType*>& ObjectArray, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		for (UObjectType*& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}

	template <typename UObjectType>
	void AddReferencedObjects(TArray<TObjectPtr<UObjectType>>& ObjectArray, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		for (TObjectPtr<UObjectType>& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}
};
