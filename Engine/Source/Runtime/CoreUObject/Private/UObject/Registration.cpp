/*
 * Turns the static parameter tables generated for reflected types into live enumeration,
 * structure, class, function and package objects. Generated code first queues each type's register
 * function through RegisterCompiledInInfo, which also maps each class's path to its construct
 * function. ProcessNewlyLoadedUObjects later drains that queue kind by kind, and the finds and
 * class enumeration in the object globals call it first. Each ConstructU* function builds one
 * object from its params, adds metadata and properties through NewProperty, links it last, and
 * returns early once its out pointer or constructed flag shows the work is done.
 * GetPrivateStaticClassBody separately allocates, sizes and roots a native class and its package.
 */
#include "UObject/ReflectionRegistration.h"

#include "UObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <algorithm>

namespace
{
	FName NameFromUTF8(const char* NameUTF8)
	{
		return FName(FString(UTF8_TO_TCHAR(NameUTF8)));
	}

	FString StringFromUTF8(const char* TextUTF8)
	{
		return FString(UTF8_TO_TCHAR(TextUTF8));
	}

	// Copies NumPairs name and value pairs onto the field in array order; a count of zero leaves
	// the field untouched.
	template <typename FieldType>
	void AddMetaData(FieldType* Field, const UECodeGen_Private::FMetaDataPairParam* Pairs, int32 NumPairs)
	{
		for (int32 Index = 0; Index < NumPairs; ++Index)
		{
			Field->SetMetaData(NameFromUTF8(Pairs[Index].NameUTF8), StringFromUTF8(Pairs[Index].ValueUTF8));
		}
	}

	/** A registration waiting to be built, and how to find it by its class's path. */
	struct FPendingRegistration
	{
		enum class EKind
		{
			Enum,
			Struct,
			Class,
			Package,
		};
		// Selects which of the four function pointers below is set; RegisterCompiledInInfo fills
		// only the matching one and leaves the others null.
		EKind Kind;
		UEnum* (*EnumFunction)() = nullptr;
		UScriptStruct* (*StructFunction)() = nullptr;
		UClass* (*ClassFunction)() = nullptr;
		UPackage* (*PackageFunction)() = nullptr;
	};

	// Holds the queue of registrations and the class path map for the whole process. It is reached
	// only through GetRegistry, whose function-local static is built on first use, so it exists
	// before any static registrant adds to it.
	struct FRegistry
	{
		TArray<FPendingRegistration> Pending;
		/** "/Script/Module.ClassName" to the class's Z_Construct function. */
		TMap<FString, UClass* (*)()> ClassConstructors;
		// Set while ProcessNewlyLoadedUObjects drains Pending, so a find made from inside a
		// register function re-enters it as a no-op.
		bool bProcessing = false;
	};

	FRegistry& GetRegistry()
	{
		static FRegistry Registry;
		return Registry;
	}

	// Builds the key that ConstructRegisteredClass looks up: package "/Script/Mod" and name "Foo"
	// give "/Script/Mod.Foo", which must equal the class's GetPathName for the lookup to hit.
	FString RegisteredPath(const TCHAR* PackageName, const char* NameUTF8)
	{
		return FString(PackageName) + TEXT(".") + StringFromUTF8(NameUTF8);
	}

	// Creates one property owned by Owner and picks its concrete type from Params.Kind. Enum and
	// array kinds recurse on Params.Inner with the new property as owner, so the inner property
	// hangs off its container rather than off the struct. Type functions such as EnumFunc and
	// ClassFunc are called here, which can build those types on demand. A kind not listed leaves
	// Property null and fails the check after the switch.
	FProperty* NewProperty(FFieldVariant Owner, const UECodeGen_Private::FPropertyParams& Params)
	{
		using UECodeGen_Private::EPropertyGenFlags;
		const FName Name = NameFromUTF8(Params.NameUTF8);
		FProperty* Property = nullptr;
		switch (Params.Kind)
		{
			case EPropertyGenFlags::Byte:
			{
				FByteProperty* ByteProperty = new FByteProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				// A byte property may stand alone or be backed by an enumeration; without EnumFunc
				// it stays a plain byte.
				ByteProperty->Enum = Params.EnumFunc ? Params.EnumFunc() : nullptr;
				Property = ByteProperty;
				break;
			}
			case EPropertyGenFlags::Int:
				Property = new FIntProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Float:
				Property = new FFloatProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Double:
				Property = new FDoubleProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Bool:
				Property = new FBoolProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Str:
				Property = new FStrProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Name:
				Property = new FNameProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Text:
				Property = new FTextProperty(Owner, Name, Params.PropertyFlags, Params.Offset);
				break;
			case EPropertyGenFlags::Enum:
			{
				checkf(Params.EnumFunc && Params.Inner, TEXT("Enum property %s needs its enumeration and underlying type"), *Name.ToString());
				FEnumProperty* EnumProperty = new FEnumProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.EnumFunc());
				// The underlying integer is built as a child of the enum property; the cast yields
				// null for a non-numeric inner kind, which the next check rejects.
				FNumericProperty* Underlying = CastField<FNumericProperty>(NewProperty(EnumProperty, *Params.Inner));
				checkf(Underlying, TEXT("Enum property %s needs an integer underlying type"), *Name.ToString());
				EnumProperty->AddCppProperty(Underlying);
				Property = EnumProperty;
				break;
			}
			case EPropertyGenFlags::Struct:
				checkf(Params.ScriptStructFunc, TEXT("Struct property %s needs its structure"), *Name.ToString());
				Property = new FStructProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.ScriptStructFunc());
				break;
			case EPropertyGenFlags::Array:
			{
				checkf(Params.ArrayOps && Params.Inner, TEXT("Array property %s needs its operations and element"), *Name.ToString());
				FArrayProperty* ArrayProperty = new FArrayProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.ArrayOps);
				ArrayProperty->AddCppProperty(NewProperty(ArrayProperty, *Params.Inner));
				Property = ArrayProperty;
				break;
			}
			case EPropertyGenFlags::Object:
				checkf(Params.ClassFunc, TEXT("Object property %s needs its class"), *Name.ToString());
				Property = new FObjectProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.ClassFunc());
				break;
			case EPropertyGenFlags::Class:
				checkf(Params.MetaClassFunc, TEXT("Class property %s needs its meta class"), *Name.ToString());
				Property = new FClassProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.MetaClassFunc());
				break;
			case EPropertyGenFlags::SoftObject:
				checkf(Params.ClassFunc, TEXT("Soft object property %s needs its class"), *Name.ToString());
				Property = new FSoftObjectProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.ClassFunc());
				break;
			case EPropertyGenFlags::Delegate:
				checkf(Params.SignatureFunctionFunc, TEXT("Delegate property %s needs its signature"), *Name.ToString());
				Property = new FDelegateProperty(Owner, Name, Params.PropertyFlags, Params.Offset, Params.SignatureFunctionFunc());
				break;
			case EPropertyGenFlags::InlineMulticastDelegate:
				checkf(Params.SignatureFunctionFunc, TEXT("Delegate property %s needs its signature"), *Name.ToString());
				Property = new FMulticastInlineDelegateProperty(
					Owner, Name, Params.PropertyFlags, Params.Offset, Params.SignatureFunctionFunc());
				break;
		}
		checkf(Property, TEXT("Property %s has an unknown kind"), *Name.ToString());
		// Metadata is applied for every kind, including the inner properties built by the
		// recursive calls.
		AddMetaData(Property, Params.MetaDataArray, Params.NumMetaData);
		return Property;
	}

	// Adds each property in array order; every caller links the struct only after all of them are
	// added.
	void AddProperties(UStruct* Struct, const UECodeGen_Private::FPropertyParams* const* PropertyArray, int32 NumProperties)
	{
		for (int32 Index = 0; Index < NumProperties; ++Index)
		{
			Struct->AddCppProperty(NewProperty(Struct, *PropertyArray[Index]));
		}
	}
}

namespace UE::CoreUObject::Private
{
	// Runs the queued construct function for a class that exists but may not be filled in yet,
	// found by its path name. A null class, a class with no outer, or a path that was never
	// registered is left as is.
	void ConstructRegisteredClass(const UClass* Class)
	{
		if (!Class || !Class->GetOuter())
		{
			return;
		}
		if (UClass* (*const* Constructor)() = GetRegistry().ClassConstructors.Find(Class->GetPathName()))
		{
			(*Constructor)();
		}
	}

	// Returns the address of Context's native implementation of InterfaceClass for a generated
	// thunk; a missing implementation fails the check instead of returning null.
	void* GetNativeInterfaceForThunk(UObject* Context, UClass* InterfaceClass)
	{
		void* Interface = Context->GetNativeInterfaceAddress(InterfaceClass);
		checkf(Interface, TEXT("%s has no native implementation of %s"), *Context->GetFullName(), *InterfaceClass->GetName());
		return Interface;
	}
}

namespace UECodeGen_Private
{
	// Fills in the class shell returned by ClassNoRegisterFunc. CLASS_Constructed is set before
	// any other step, so a property or function that reaches this class again through its
	// construct function stops at the flag check instead of recursing. The superclass is built
	// next, so StaticLink at the end sees inherited members. OutClass is written before the early
	// return, so callers get the class on every call.
	void ConstructUClass(UClass*& OutClass, const FClassParams& Params)
	{
		UClass* NewClass = Params.ClassNoRegisterFunc();
		OutClass = NewClass;
		if (NewClass->HasAnyClassFlags(CLASS_Constructed))
		{
			return;
		}
		NewClass->ClassFlags |= Params.ClassFlags | CLASS_Constructed;
		UE::CoreUObject::Private::ConstructRegisteredClass(NewClass->GetSuperClass());
		if (Params.ClassConfigNameUTF8)
		{
			NewClass->ClassConfigName = NameFromUTF8(Params.ClassConfigNameUTF8);
		}
		AddMetaData(NewClass, Params.MetaDataArray, Params.NumMetaData);
		AddProperties(NewClass, Params.PropertyArray, Params.NumProperties);
		// Each CreateFuncPtr builds a function object together with its parameter properties; the
		// map is keyed by that function's own name.
		for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
		{
			UFunction* Function = Params.FunctionLinkArray[Index].CreateFuncPtr();
			NewClass->AddFunctionToFunctionMap(Function, Function->GetFName());
		}
		for (int32 Index = 0; Index < Params.NumImplementedInterfaces; ++Index)
		{
			const FImplementedInterfaceParams& Interface = Params.ImplementedInterfaceArray[Index];
			NewClass->Interfaces.Add(FImplementedInterface{Interface.ClassFunc(), Interface.NativeCast, Interface.bImplementedByK2});
		}
		NewClass->StaticLink();
	}

	// Builds a native script struct inside its package once; a non-null OutStruct means an earlier
	// call already did, though the package is still found or created first. The struct is rooted
	// so garbage collection keeps it, and its super struct and properties are set before
	// StaticLink.
	void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params)
	{
		UPackage* Package = CreatePackage(*StringFromUTF8(Params.PackageNameUTF8));
		if (OutStruct)
		{
			return;
		}
		UScriptStruct* NewStruct = NewObject<UScriptStruct>(Package, UScriptStruct::StaticClass(), NameFromUTF8(Params.NameUTF8),
			RF_Public | RF_MarkAsNative);
		OutStruct = NewStruct;
		NewStruct->AddToRoot();
		NewStruct->StructFlags = Params.StructFlags | STRUCT_Native;
		// StructOpsFunc supplies the C++ operations object for the native type behind this struct.
		NewStruct->SetCppStructOps(Params.StructOpsFunc());
		if (Params.SuperFunc)
		{
			NewStruct->SetSuperStruct(Params.SuperFunc());
		}
		AddMetaData(NewStruct, Params.MetaDataArray, Params.NumMetaData);
		AddProperties(NewStruct, Params.PropertyArray, Params.NumProperties);
		NewStruct->StaticLink();
	}

	// Follows the same once-only pattern as structures. The enumerator table is copied in order
	// into name and value pairs and handed to SetEnums with the C++ form and flags: params A=0 and
	// B=5 become the pairs (A,0) and (B,5).
	void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params)
	{
		UPackage* Package = CreatePackage(*StringFromUTF8(Params.PackageNameUTF8));
		if (OutEnum)
		{
			return;
		}
		UEnum* NewEnum = NewObject<UEnum>(Package, UEnum::StaticClass(), NameFromUTF8(Params.NameUTF8), RF_Public | RF_MarkAsNative);
		OutEnum = NewEnum;
		NewEnum->AddToRoot();
		NewEnum->CppType = StringFromUTF8(Params.CppTypeUTF8);
		TArray<TPair<FName, int64>> Enumerators;
		for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
		{
			Enumerators.Add(TPair<FName, int64>(NameFromUTF8(Params.EnumeratorParams[Index].NameUTF8), Params.EnumeratorParams[Index].Value));
		}
		NewEnum->SetEnums(Enumerators, Params.CppForm, Params.EnumFlags);
		AddMetaData(NewEnum, Params.MetaDataArray, Params.NumMetaData);
	}

	// Builds a function under its owning class, or under its package when no owning class function
	// is given. Delegate signatures are created as UDelegateFunction objects, and the properties
	// added here are the function's parameters.
	void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params)
	{
		UObject* Outer = Params.OuterClassFunc ? static_cast<UObject*>(Params.OuterClassFunc())
											   : static_cast<UObject*>(CreatePackage(*StringFromUTF8(Params.PackageNameUTF8)));
		// Building the owner builds its functions, this one included.
		if (OutFunction)
		{
			return;
		}
		const bool bDelegate = (Params.FunctionFlags & FUNC_Delegate) != 0;
		UClass* FunctionClass = bDelegate ? UDelegateFunction::StaticClass() : UFunction::StaticClass();
		UFunction* NewFunction =
			NewObject<UFunction>(Outer, FunctionClass, NameFromUTF8(Params.NameUTF8), RF_Public | RF_MarkAsNative);
		OutFunction = NewFunction;
		NewFunction->AddToRoot();
		NewFunction->FunctionFlags = Params.FunctionFlags;
		NewFunction->ParmsSize = uint16(Params.ParmsSize);
		AddMetaData(NewFunction, Params.MetaDataArray, Params.NumMetaData);
		AddProperties(NewFunction, Params.PropertyArray, Params.NumProperties);
		NewFunction->Bind();
		NewFunction->StaticLink();
	}

	// Entry point for delegate signatures. It matches ConstructUFunction except that it first
	// asserts FUNC_Delegate, the flag that makes ConstructUFunction create a UDelegateFunction.
	void ConstructUDelegateFunction(UFunction*& OutFunction, const FFunctionParams& Params)
	{
		checkf((Params.FunctionFlags & FUNC_Delegate) != 0, TEXT("A delegate signature needs FUNC_Delegate"));
		ConstructUFunction(OutFunction, Params);
	}

	// Finds or creates the package, sets its flags, then calls every singleton function in table
	// order. There is no once-only check here, so each call runs the singletons again.
	void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
	{
		UPackage* Package = CreatePackage(*StringFromUTF8(Params.NameUTF8));
		OutPackage = Package;
		Package->SetPackageFlags(Params.PackageFlags);
		for (int32 Index = 0; Index < Params.NumSingletons; ++Index)
		{
			Params.SingletonFuncArray[Index]();
		}
	}
} // namespace UECodeGen_Private

// Queues one module's enums, structs and classes without building any of them;
// ProcessNewlyLoadedUObjects reorders them by kind when it drains the queue. Each class is also
// recorded under its path so ConstructRegisteredClass can build it before the queue is drained. A
// second class with the same path replaces the first in the map.
void RegisterCompiledInInfo(const TCHAR* PackageName, const FClassRegisterCompiledInInfo* ClassInfo, size_t NumClassInfo,
	const FStructRegisterCompiledInInfo* StructInfo, size_t NumStructInfo, const FEnumRegisterCompiledInInfo* EnumInfo,
	size_t NumEnumInfo)
{
	FRegistry& Registry = GetRegistry();
	for (size_t Index = 0; Index < NumEnumInfo; ++Index)
	{
		FPendingRegistration Entry{FPendingRegistration::EKind::Enum};
		Entry.EnumFunction = EnumInfo[Index].OuterRegister;
		Registry.Pending.Add(Entry);
	}
	for (size_t Index = 0; Index < NumStructInfo; ++Index)
	{
		FPendingRegistration Entry{FPendingRegistration::EKind::Struct};
		Entry.StructFunction = StructInfo[Index].OuterRegister;
		Registry.Pending.Add(Entry);
	}
	for (size_t Index = 0; Index < NumClassInfo; ++Index)
	{
		Registry.ClassConstructors.Add(RegisteredPath(PackageName, ClassInfo[Index].NameUTF8), ClassInfo[Index].OuterRegister);
		FPendingRegistration Entry{FPendingRegistration::EKind::Class};
		Entry.ClassFunction = ClassInfo[Index].OuterRegister;
		Registry.Pending.Add(Entry);
	}
}

// Queues a package register function; when the queue is drained it runs ahead of every enum,
// struct and class.
void RegisterCompiledInInfo(UPackage* (*PackageRegister)(), const TCHAR* PackageName)
{
	(void)PackageName;
	FPendingRegistration Entry{FPendingRegistration::EKind::Package};
	Entry.PackageFunction = PackageRegister;
	GetRegistry().Pending.Add(Entry);
}

// Drains the queue in four passes, one per kind, in the order package, enum, struct, class. Each
// pass calls the register function of every matching entry, and the queue is cleared at the end.
// Returns at once when the queue is empty or already being drained.
void ProcessNewlyLoadedUObjects()
{
	FRegistry& Registry = GetRegistry();
	if (Registry.bProcessing || Registry.Pending.Num() == 0)
	{
		return;
	}
	Registry.bProcessing = true;
	// Enumerations and structures first: classes refer to them.
	for (FPendingRegistration::EKind Kind : {FPendingRegistration::EKind::Package, FPendingRegistration::EKind::Enum,
			 FPendingRegistration::EKind::Struct, FPendingRegistration::EKind::Class})
	{
		// Num is re-read on every step, so entries appended during this pass are visited by it if
		// they are of its kind.
		for (int32 Index = 0; Index < Registry.Pending.Num(); ++Index)
		{
			// Copied by value because a register function may append to Pending and reallocate it,
			// which would leave a reference dangling.
			const FPendingRegistration Entry = Registry.Pending[Index];
			if (Entry.Kind != Kind)
			{
				continue;
			}
			switch (Kind)
			{
				case FPendingRegistration::EKind::Enum:
					Entry.EnumFunction();
					break;
				case FPendingRegistration::EKind::Struct:
					Entry.StructFunction();
					break;
				case FPendingRegistration::EKind::Class:
					Entry.ClassFunction();
					break;
				case FPendingRegistration::EKind::Package:
					Entry.PackageFunction();
					break;
			}
		}
	}
	Registry.Pending.Empty();
	Registry.bProcessing = false;
}

// Binds a native thunk to a function name on the class; RegisterFunctions does the same for each
// pair in an array.
void FNativeFunctionRegistrar::RegisterFunction(UClass* Class, const char* NameUTF8, FNativeFuncPtr Pointer)
{
	Class->AddNativeFunction(NameFromUTF8(NameUTF8), Pointer);
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions)
{
	for (int32 Index = 0; Index < NumFunctions; ++Index)
	{
		RegisterFunction(Class, InArray[Index].NameUTF8, InArray[Index].Pointer);
	}
}

// Allocates a bare native class and sets its size, alignment, flags, constructor and
// reference-collecting callbacks, and super class. The class is then completed as an instance of
// UClass inside its package, and both are rooted. The package is marked compiled-in, and the
// native function table is registered last.
void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(),
	uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, void (*InClassConstructor)(const FObjectInitializer&),
	void (*InClassAddReferencedObjects)(UObject*, FReferenceCollector&), UClass* (*InSuperClassFn)())
{
	// Assigned before anything else runs, so the classes of class and package objects can refer back to this one.
	ReturnClass = FUObjectSystem::AllocateIntrinsicClass(Name);
	UClass* NewClass = ReturnClass;
	NewClass->SetPropertiesSize(int32(InSize));
	NewClass->SetMinAlignment(int32(InAlignment));
	NewClass->ClassFlags = InClassFlags | CLASS_Native;
	NewClass->ClassConstructor = InClassConstructor;
	NewClass->ClassAddReferencedObjects = InClassAddReferencedObjects;
	UClass* SuperClass = InSuperClassFn ? InSuperClassFn() : nullptr;
	// A class whose super function returns the class itself gets no super and is not bound.
	if (SuperClass != NewClass)
	{
		NewClass->SetSuperStruct(SuperClass);
		NewClass->Bind();
	}
	FUObjectSystem::CompleteIntrinsicObject(NewClass, UClass::StaticClass(), CreatePackage(PackageName));
	NewClass->AddToRoot();
	NewClass->GetOuter()->AddToRoot();
	static_cast<UPackage*>(NewClass->GetOuter())->SetPackageFlags(PKG_CompiledIn);
	if (RegisterNativeFunc)
	{
		RegisterNativeFunc();
	}
}
