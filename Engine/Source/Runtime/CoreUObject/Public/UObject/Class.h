#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "UObject/Object.h"
#include "UObject/Field.h"
#include "UObject/ScriptMacros.h"

#include <type_traits>

class FProperty;
class FReferenceCollector;
class UFunction;

/** The accessors of a class that CoreUObject registers by hand. */
#define DECLARE_CLASS_INTRINSIC(TClass, TSuperClass, TStaticFlags) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static constexpr EClassFlags StaticClassFlags = EClassFlags(TStaticFlags); \
	static UClass* GetPrivateStaticClass(); \
	static UClass* StaticClass() { return GetPrivateStaticClass(); } \
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); } \
	static void __DefaultConstructor(const FObjectInitializer& X); \
	static void StaticRegisterNatives##TClass() {}

/** A member of a structure or class that is itself an object: a function, or a type of a package. */
class COREUOBJECT_API UField : public UObject
{
	DECLARE_CLASS_INTRINSIC(UField, UObject, CLASS_Abstract)

public:
	/** The next function of the owning structure. */
	UField* Next = nullptr;

	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const FName& Key) const;
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value);

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

private:
	TMap<FName, FString> MetaData;
};

/** A type with properties: the base of structures, classes and functions. */
class COREUOBJECT_API UStruct : public UField
{
	DECLARE_CLASS_INTRINSIC(UStruct, UField, CLASS_None)

public:
	virtual ~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct);
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	/** The own properties in declaration order. */
	FField* ChildProperties = nullptr;
	/** The own functions. */
	UField* Children = nullptr;

	/** Appends a property to the own properties. */
	void AddCppProperty(FProperty* Property);
	/** Looks up a property of this structure or its supers by name. */
	FProperty* FindPropertyByName(FName InName) const;

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	int32 GetStructureSize() const;
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
	void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment; }

	/** Checks the own properties against the structure's size once they are added. */
	virtual void StaticLink();

	/** Constructs, copies, compares and destroys values by their properties. */
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	virtual void CopyStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	virtual bool CompareStruct(const void* A, const void* B) const;

	/** Reports the object references held by a value of this structure. */
	void CollectReferences(void* Data, FReferenceCollector& Collector, const UObject* ReferencingObject) const;

protected:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

private:
	FField* LastChildProperty = nullptr;
	TMap<FName, FProperty*> PropertyMap;
};

/** Type traits that opt a structure into native operations beyond construct, copy and destroy. */
struct TStructOpsTypeTraitsBase2
{
	enum
	{
		/** Compare values with operator== instead of property by property. */
		WithIdenticalViaEquality = false,
	};
};

template <typename CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2
{
};

/** A reflected structure (USTRUCT). */
class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UScriptStruct, UStruct, CLASS_None)

public:
	/** The native operations of the structure's C++ type. */
	struct COREUOBJECT_API ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment)
			: Size(InSize)
			, Alignment(InAlignment)
		{
		}
		virtual ~ICppStructOps() = default;

		/** Constructs with the member defaults. */
		virtual void Construct(void* Dest) = 0;
		virtual void Destruct(void* Dest) = 0;
		virtual bool Copy(void* Dest, const void* Src, int32 ArrayDim) = 0;
		virtual bool HasIdentical() const = 0;
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) = 0;

		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	template <typename CPPSTRUCT>
	struct TCppStructOps final : public ICppStructOps
	{
		TCppStructOps()
			: ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT))
		{
		}

		void Construct(void* Dest) override { new (Dest) CPPSTRUCT(); }
		void Destruct(void* Dest) override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
		bool Copy(void* Dest, const void* Src, int32 ArrayDim) override
		{
			for (int32 Index = 0; Index < ArrayDim; ++Index)
			{
				static_cast<CPPSTRUCT*>(Dest)[Index] = static_cast<const CPPSTRUCT*>(Src)[Index];
			}
			return true;
		}
		bool HasIdentical() const override { return TStructOpsTypeTraits<CPPSTRUCT>::WithIdenticalViaEquality; }
		bool Identical(const void* A, const void* B, uint32, bool& bOutResult) override
		{
			if constexpr (TStructOpsTypeTraits<CPPSTRUCT>::WithIdenticalViaEquality)
			{
				bOutResult = *static_cast<const CPPSTRUCT*>(A) == *static_cast<const CPPSTRUCT*>(B);
				return true;
			}
			else
			{
				(void)A;
				(void)B;
				bOutResult = false;
				return false;
			}
		}
	};

	EStructFlags StructFlags = STRUCT_NoFlags;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* InOps);

	/** Constructs ArrayDim values with the member defaults. */
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	virtual void CopyStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const override;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const { CopyStruct(Dest, Src, ArrayDim); }
	/** operator== when the structure opts in, else property by property. */
	virtual bool CompareStruct(const void* A, const void* B) const override;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	/** Resets a value to the member defaults. */
	void ClearScriptStruct(void* Dest, int32 ArrayDim = 1) const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

/** Whether FindFunctionByName also searches the supers. */
namespace EIncludeSuperFlag
{
	enum Type
	{
		ExcludeSuper,
		IncludeSuper,
	};
}

typedef void (*ClassConstructorType)(const FObjectInitializer&);
typedef void (*ClassAddReferencedObjectsType)(UObject*, FReferenceCollector&);

/** An interface a class implements, with the cast to its native base (null for a Blueprint-only one). */
struct FImplementedInterface
{
	UClass* Class = nullptr;
	void* (*NativeCast)(UObject*) = nullptr;
	bool bImplementedByK2 = false;
};

/** An entry of a class's native function table. */
struct FNativeFunctionLookup
{
	FName Name;
	FNativeFuncPtr Pointer = nullptr;
};

/** A reflected class (UCLASS), native or made at run time. */
class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UClass, UStruct, CLASS_None)

public:
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	TArray<FImplementedInterface> Interfaces;
	/** The registered native functions, in registration order. */
	TArray<FNativeFunctionLookup> NativeFunctionLookupTable;
	/** The counter behind "<Class>_<N>" names. */
	int32 ClassUnique = 0;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	FName GetConfigName() const { return ClassConfigName; }

	/** The class default object ("Default__<Class>"), made on first request. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}

	/** A hash lookup in this class, then its supers (when asked), then its interfaces. */
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	void AddNativeFunction(FName InName, FNativeFuncPtr InPointer);
	/** The registered native function of that name, or null. */
	FNativeFuncPtr FindNativeFunction(FName InName) const;

	/** Whether this class or a super implements SomeInterface or an interface derived from it. */
	bool ImplementsInterface(const UClass* SomeInterface) const;

	/** Takes over what a run-time class does not set itself from its super class. */
	void Bind();
	virtual void StaticLink() override;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	TMap<FName, UFunction*> FuncMap;
	mutable UObject* ClassDefaultObject = nullptr;
};

/** A reflected function: its parameters (return value last) are its properties. */
class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UFunction, UStruct, CLASS_None)

public:
	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	/** Offset of the return value in the parameter block, MAX_uint16 without one. */
	uint16 ReturnValueOffset = 0xFFFF;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }
	UClass* GetOuterUClass() const;
	/** The function this one overrides, if any. */
	UFunction* GetSuperFunction() const { return static_cast<UFunction*>(GetSuperStruct()); }
	FProperty* GetReturnProperty() const;

	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	/** Runs the function's body; a function without one (an unimplemented event) does nothing. */
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

	/** Sets Func from the owner class's native table when the function is native. */
	void Bind();
	/** Counts the parameters and places the return value; checks the parameter layout. */
	virtual void StaticLink() override;

	/** Whether a block made for this function can be handed to Other: same parameter types in the same order. */
	bool IsSignatureCompatibleWith(const UFunction* Other) const;

	/** Constructs and destroys the parameter values of a block of ParmsSize bytes. */
	void InitializeParms(void* Parms) const;
	void DestroyParms(void* Parms) const;

private:
	FNativeFuncPtr Func = nullptr;
};

/** The signature of a dynamic delegate. */
class COREUOBJECT_API UDelegateFunction : public UFunction
{
	DECLARE_CLASS_INTRINSIC(UDelegateFunction, UFunction, CLASS_None)
};

/** Options of UEnum's lookups by name. */
enum class EGetByNameFlags
{
	None = 0,
	ErrorIfNotFound = 0x01,
	CaseSensitive = 0x02,
};
ENUM_CLASS_FLAGS(EGetByNameFlags);

/** A reflected enumeration (UENUM). */
class COREUOBJECT_API UEnum : public UField
{
	DECLARE_CLASS_INTRINSIC(UEnum, UField, CLASS_None)

public:
	/** How the enumeration is declared in C++; enum class names carry "<Enum>::". */
	enum class ECppForm
	{
		Regular,
		Namespaced,
		EnumClass,
	};

	FString CppType;

	/** Sets the enumerators (full names and values) and adds "<Enum>_MAX" with the largest value plus one. */
	bool SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, EEnumFlags InFlags = EEnumFlags::None,
		bool bAddMaxKeyIfMissing = true);

	ECppForm GetCppForm() const { return CppForm; }
	EEnumFlags GetEnumFlags() const { return EnumFlags; }

	/** The number of enumerators, the generated _MAX included. */
	int32 NumEnums() const { return Names.Num(); }
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 InValue) const { return GetIndexByValue(InValue) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }

	/** Full names ("EColor::Red"); NAME_None out of range. */
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 InValue) const;
	/** Short names ("Red"); empty out of range. */
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 InValue) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 InValue) const;

	/** Lookups by short or full name, without regard to case unless asked; never by display name. */
	int32 GetIndexByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;

	/** The DisplayName metadata of the enumerator, else its short name; empty out of range. */
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 InValue) const;

	/** "<Enum>::<Name>" for an enum class, the name itself otherwise. */
	FString GenerateFullEnumName(const TCHAR* InEnumName) const;

	/** Metadata of the enumeration, or of one enumerator ("<ShortName>.<Key>") when NameIndex is given. */
	const FString& GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;

private:
	TArray<TPair<FName, int64>> Names;
	/** Full and short names, keyed without regard to case. */
	TMap<FString, int32> NameLookup;
	ECppForm CppForm = ECppForm::Regular;
	EEnumFlags EnumFlags = EEnumFlags::None;
};

#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"

template <typename T>
bool UObject::Implements() const
{
	return GetClass()->ImplementsInterface(T::StaticClass());
}
