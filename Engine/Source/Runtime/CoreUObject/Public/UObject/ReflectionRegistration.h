#pragma once

// The registration contract between the header tool's generated code and the object system.
//
// Every reflected type is described by static constant parameter tables in its header's
// ".gen.cpp". A "Z_Construct_..." function per type builds the description from its table on
// first use and returns the same object afterwards. Each header registers its types once, at
// static-initialization time, with RegisterCompiledInInfo into the module's package
// "/Script/<Module>"; registered types that nobody has asked for yet are built before the first
// lookup by name.
//
// Names in the tables are UTF-8. Offsets come from STRUCT_OFFSET. A function's parameters,
// return value last, live in one parameter block: a plain structure of the decayed parameter
// types in declaration order, so each offset is the previous end rounded up to the alignment of
// the type. Registration checks the offsets it is given against that rule.

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Class.h"
#include "UObject/ScriptMacros.h"
#include "UObject/UnrealType.h"

#include <type_traits>

class UPackage;
class UFunction;
class UEnum;
class UScriptStruct;

namespace UECodeGen_Private
{
	/** One metadata entry: key and value, both UTF-8. */
	struct FMetaDataPairParam
	{
		const char* NameUTF8;
		const char* ValueUTF8;
	};

	/** The kind of a property, which selects its FProperty class. */
	enum class EPropertyGenFlags : uint8
	{
		Byte,					 // uint8, or TEnumAsByte<E> with EnumFunc set
		Int,					 // int32
		Float,					 // float
		Double,					 // double
		Bool,					 // bool (bitfields are not supported)
		Str,					 // FString
		Name,					 // FName
		Text,					 // FText
		Enum,					 // enum class E : <integer>, Inner is the underlying integer property
		Struct,					 // a USTRUCT value, ScriptStructFunc set
		Array,					 // TArray<T>, Inner is the element property and ArrayOps its operations
		Object,					 // UObject-derived T* or TObjectPtr<T>, ClassFunc is T's class
		Class,					 // UClass* or TSubclassOf<T>, ClassFunc is UClass and MetaClassFunc T's class
		SoftObject,				 // TSoftObjectPtr<T>, ClassFunc is T's class
		Delegate,				 // a DECLARE_DYNAMIC_DELEGATE type
		InlineMulticastDelegate, // a DECLARE_DYNAMIC_MULTICAST_DELEGATE type
	};

	/**
	 * One property of a class or structure, or one parameter of a function.
	 * Fields that do not apply to the kind stay at their defaults.
	 */
	struct FPropertyParams
	{
		const char* NameUTF8 = nullptr;
		EPropertyGenFlags Kind = EPropertyGenFlags::Int;
		EPropertyFlags PropertyFlags = CPF_None;
		/** Offset inside the owning class, structure or parameter block; 0 for an array's element. */
		int32 Offset = 0;
		UClass* (*ClassFunc)() = nullptr;
		UClass* (*MetaClassFunc)() = nullptr;
		UScriptStruct* (*ScriptStructFunc)() = nullptr;
		UEnum* (*EnumFunc)() = nullptr;
		UFunction* (*SignatureFunctionFunc)() = nullptr;
		const FPropertyParams* Inner = nullptr;
		const FArrayPropertyOps* ArrayOps = nullptr;
		const FMetaDataPairParam* MetaDataArray = nullptr;
		int32 NumMetaData = 0;
	};

	/** A function of a class: its Z_Construct function and its name. */
	struct FClassFunctionLinkInfo
	{
		UFunction* (*CreateFuncPtr)();
		const char* FuncNameUTF8;
	};

	/** An interface a class implements, with the cast from the object to the native interface. */
	struct FImplementedInterfaceParams
	{
		UClass* (*ClassFunc)();
		void* (*NativeCast)(UObject*);
		bool bImplementedByK2;
	};

	struct FClassParams
	{
		/** The class object before its properties and functions are added: T::GetPrivateStaticClass. */
		UClass* (*ClassNoRegisterFunc)();
		/** The configuration name ("Engine", "Game"); null inherits the super class's. */
		const char* ClassConfigNameUTF8;
		const FClassFunctionLinkInfo* FunctionLinkArray;
		int32 NumFunctions;
		const FPropertyParams* const* PropertyArray;
		int32 NumProperties;
		const FImplementedInterfaceParams* ImplementedInterfaceArray;
		int32 NumImplementedInterfaces;
		EClassFlags ClassFlags;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FStructParams
	{
		const char* PackageNameUTF8;
		/** The base structure's StaticStruct, or null. */
		UScriptStruct* (*SuperFunc)();
		/** &NewStructOps<T>: construct, copy, compare and destroy of the native type. */
		UScriptStruct::ICppStructOps* (*StructOpsFunc)();
		const char* NameUTF8;
		const FPropertyParams* const* PropertyArray;
		int32 NumProperties;
		EStructFlags StructFlags;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	/** One enumerator: its full name ("EColor::Red" for an enum class) and value. */
	struct FEnumeratorParam
	{
		const char* NameUTF8;
		int64 Value;
	};

	struct FEnumParams
	{
		const char* PackageNameUTF8;
		const char* NameUTF8;
		const char* CppTypeUTF8;
		const FEnumeratorParam* EnumeratorParams;
		int32 NumEnumerators;
		EEnumFlags EnumFlags;
		UEnum::ECppForm CppForm;
		/** "<ShortName>.DisplayName" keys give display names; other keys describe the whole enumeration. */
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FFunctionParams
	{
		/** The owning class for member functions and class-scope delegates; null for file-scope delegates. */
		UClass* (*OuterClassFunc)();
		/** The package of a file-scope delegate signature; ignored when OuterClassFunc is set. */
		const char* PackageNameUTF8;
		/** The function's name, or "<Name>__DelegateSignature" for a delegate. */
		const char* NameUTF8;
		/** The parameters in declaration order, the return value last. */
		const FPropertyParams* const* PropertyArray;
		int32 NumProperties;
		/** sizeof the parameter block, 0 without parameters. */
		int32 ParmsSize;
		EFunctionFlags FunctionFlags;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FPackageParams
	{
		const char* NameUTF8;
		/** The package-level members: file-scope delegate signatures. */
		UFunction* (*const* SingletonFuncArray)();
		int32 NumSingletons;
		EPackageFlags PackageFlags;
	};

	COREUOBJECT_API void ConstructUClass(UClass*& OutClass, const FClassParams& Params);
	COREUOBJECT_API void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params);
	COREUOBJECT_API void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params);
	/** Builds a UFunction, or a UDelegateFunction when the flags hold FUNC_Delegate. */
	COREUOBJECT_API void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params);
	COREUOBJECT_API void ConstructUDelegateFunction(UFunction*& OutFunction, const FFunctionParams& Params);
	COREUOBJECT_API void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params);

	/** The operations of a native structure type, for FStructParams::StructOpsFunc. */
	template <typename T>
	UScriptStruct::ICppStructOps* NewStructOps()
	{
		static UScriptStruct::TCppStructOps<T> Ops;
		return &Ops;
	}

	/** The operations of TArray<ElementType>, for FPropertyParams::ArrayOps. */
	template <typename ElementType>
	inline constexpr FArrayPropertyOps ArrayOps = TArrayPropertyOps<ElementType>::Make();

	/** The cast from an object of class C to its native interface base I. */
	template <typename C, typename I>
	void* NativeInterfaceCast(UObject* Object)
	{
		return static_cast<I*>(static_cast<C*>(Object));
	}
} // namespace UECodeGen_Private

/** A header's class: its Z_Construct function and registered name. */
struct FClassRegisterCompiledInInfo
{
	UClass* (*OuterRegister)();
	const char* NameUTF8;
};

struct FStructRegisterCompiledInInfo
{
	UScriptStruct* (*OuterRegister)();
	const char* NameUTF8;
};

struct FEnumRegisterCompiledInInfo
{
	UEnum* (*OuterRegister)();
	const char* NameUTF8;
};

/** Registers one header's types under the package, e.g. "/Script/VantoroSDK". Empty groups pass null and 0. */
COREUOBJECT_API void RegisterCompiledInInfo(const TCHAR* PackageName, const FClassRegisterCompiledInInfo* ClassInfo,
	size_t NumClassInfo, const FStructRegisterCompiledInInfo* StructInfo, size_t NumStructInfo,
	const FEnumRegisterCompiledInInfo* EnumInfo, size_t NumEnumInfo);

/** Registers the module's package constructor (Z_Construct_UPackage__Script_<Module>). */
COREUOBJECT_API void RegisterCompiledInInfo(UPackage* (*PackageRegister)(), const TCHAR* PackageName);

/** Calls RegisterCompiledInInfo from a static initializer. */
struct FRegisterCompiledInInfo
{
	template <typename... Args>
	explicit FRegisterCompiledInInfo(Args&&... InArgs)
	{
		RegisterCompiledInInfo(std::forward<Args>(InArgs)...);
	}
};

/** A class's native function: the registered name and its thunk. */
struct FNameNativePtrPair
{
	const char* NameUTF8;
	FNativeFuncPtr Pointer;
};

/** Fills a class's native function table; the generated StaticRegisterNatives<Class> calls it. */
struct COREUOBJECT_API FNativeFunctionRegistrar
{
	static void RegisterFunction(UClass* Class, const char* NameUTF8, FNativeFuncPtr Pointer);
	static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions);
};

/** Metadata table and its length, or null and 0. */
#define METADATA_PARAMS(Array, Count) Array, Count
