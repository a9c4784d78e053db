/*
 * Implements the reflection types of the object system: metadata lookups on fields, struct layout
 * and value handling, classes, functions and enums. A UStruct keeps its properties in an owned
 * linked list plus a name map, and its initialize, destroy, copy and compare methods walk those
 * properties over memory laid out by GetStructureSize; UScriptStruct routes the same calls to
 * native struct operations when it has them. UClass adds function and interface lookup, inherits
 * layout and defaults from its super class in Bind, and creates its default object lazily.
 * UFunction checks its parameter layout in StaticLink and binds native code by name from the
 * owning class's table, so AddNativeFunction must run before UFunction::Bind. UEnum rebuilds a
 * string-to-index lookup each time SetEnums runs.
 */
#include "UObject/Class.h"

#include "UObjectSystem.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <algorithm>

// Classes of the object system itself, registered without generated code.
#define IMPLEMENT_INTRINSIC_CLASS(TClass) \
	UClass* TClass::GetPrivateStaticClass() \
	{ \
		static UClass* PrivateStaticClass = nullptr; \
		if (!PrivateStaticClass) \
		{ \
			GetPrivateStaticClassBody(StaticPackage(), &TEXT(#TClass)[1], PrivateStaticClass, &TClass::StaticRegisterNatives##TClass, \
				sizeof(TClass), alignof(TClass), TClass::StaticClassFlags | CLASS_Intrinsic, &TClass::__DefaultConstructor, \
				&TClass::AddReferencedObjects, &TClass::Super::GetPrivateStaticClass); \
		} \
		return PrivateStaticClass; \
	} \
	void TClass::__DefaultConstructor(const FObjectInitializer& X) \
	{ \
		new (X.GetObj()) TClass(); \
	}

// The macro creates each intrinsic class once, on first request, passing the class name without
// its first character (UObject is registered as "Object"), adding CLASS_Intrinsic, and linking it
// to its Super's static class; the default constructor placement-news the type into the memory the
// initializer already owns.
IMPLEMENT_INTRINSIC_CLASS(UObject)
UClass* UObject::StaticClass()
{
	return GetPrivateStaticClass();
}
IMPLEMENT_INTRINSIC_CLASS(UField)
IMPLEMENT_INTRINSIC_CLASS(UStruct)
IMPLEMENT_INTRINSIC_CLASS(UScriptStruct)
IMPLEMENT_INTRINSIC_CLASS(UClass)
IMPLEMENT_INTRINSIC_CLASS(UFunction)
IMPLEMENT_INTRINSIC_CLASS(UDelegateFunction)
IMPLEMENT_INTRINSIC_CLASS(UEnum)
IMPLEMENT_INTRINSIC_CLASS(UPackage)
IMPLEMENT_INTRINSIC_CLASS(UInterface)

namespace
{
	const FString& EmptyString()
	{
		static const FString Empty;
		return Empty;
	}

	// Rounds Value up to a multiple of Alignment, e.g. Value 13 and Alignment 8 give (13+7)/8*8 =
	// 16, while 16 stays 16.
	int32 AlignUp(int32 Value, int32 Alignment)
	{
		return (Value + Alignment - 1) / Alignment * Alignment;
	}
}

// UField

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key));
}

const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Found = MetaData.Find(Key);
	return Found ? *Found : EmptyString();
}

const FString* UField::FindMetaData(const FName& Key) const
{
	return MetaData.Find(Key);
}

bool UField::HasMetaData(const TCHAR* Key) const
{
	return MetaData.Contains(FName(Key));
}

bool UField::HasMetaData(const FName& Key) const
{
	return MetaData.Contains(Key);
}

void UField::SetMetaData(const FName& Key, const FString& Value)
{
	MetaData.Add(Key, Value);
}

UClass* UField::GetOwnerClass() const
{
	// The walk starts at this field itself, so a UClass returns itself before any outer is
	// checked.
	for (UObject* It = const_cast<UField*>(this); It; It = It->GetOuter())
	{
		if (It->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(It);
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	for (UObject* It = const_cast<UField*>(this); It; It = It->GetOuter())
	{
		if (It->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(It);
		}
	}
	return nullptr;
}

// UStruct

UStruct::~UStruct()
{
	// ChildProperties is owned by the struct; Next is read before delete because the node is gone
	// afterwards.
	for (FField* Field = ChildProperties; Field;)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
}

void UStruct::SetSuperStruct(UStruct* NewSuperStruct)
{
	SuperStruct = NewSuperStruct;
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	for (const UStruct* It = this; It; It = It->SuperStruct)
	{
		if (It == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::AddCppProperty(FProperty* Property)
{
	// A property that already has a Next belongs to a chain, and appending it would splice that
	// chain in.
	check(Property && !Property->Next);
	if (LastChildProperty)
	{
		LastChildProperty->Next = Property;
	}
	else
	{
		ChildProperties = Property;
	}
	LastChildProperty = Property;
	// TMap::Add replaces an existing entry, so a second property with the same name wins lookups
	// while both stay in the chain.
	PropertyMap.Add(Property->GetFName(), Property);
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// Own properties are searched before each super struct's, so a derived struct shadows an
	// inherited name.
	for (const UStruct* It = this; It; It = It->SuperStruct)
	{
		if (FProperty* const* Found = It->PropertyMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

int32 UStruct::GetStructureSize() const
{
	return AlignUp(PropertiesSize, MinAlignment);
}

void UStruct::StaticLink()
{
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// Each own property must lie within [0, PropertiesSize); UClass::StaticLink runs Bind
		// first, so an inherited size is already in place when this check runs.
		checkf(It->GetOffset_ForInternal() >= 0 && It->GetOffset_ForInternal() + It->GetSize() <= PropertiesSize,
			TEXT("Property %s lies outside %s"), *It->GetName(), *GetName());
	}
}

void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Elements sit one aligned structure size apart, e.g. PropertiesSize 13 with alignment 8
		// gives a stride of 16.
		uint8* Value = static_cast<uint8*>(Dest) + Index * GetStructureSize();
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->InitializeValue_InContainer(Value);
		}
	}
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Value = static_cast<uint8*>(Dest) + Index * GetStructureSize();
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->DestroyValue_InContainer(Value);
		}
	}
}

void UStruct::CopyStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		const int32 Offset = Index * GetStructureSize();
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->CopyCompleteValue_InContainer(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
		}
	}
}

bool UStruct::CompareStruct(const void* A, const void* B) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		// Static array properties are compared per element, and the first mismatch ends the
		// comparison.
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			if (!It->Identical_InContainer(A, B, Index))
			{
				return false;
			}
		}
	}
	return true;
}

void UStruct::CollectReferences(void* Data, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		// Properties that hold no object references are skipped, so the collector sees only
		// reference-bearing values.
		if (It->ContainsObjectReference())
		{
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				It->CollectReferences(It->ContainerPtrToValuePtr<void>(Data, Index), Collector, ReferencingObject);
			}
		}
	}
}

// UScriptStruct

void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	CppStructOps = InOps;
	if (InOps)
	{
		// With native operations, the native type's size and alignment replace whatever the
		// properties produced.
		PropertiesSize = InOps->GetSize();
		MinAlignment = InOps->GetAlignment();
	}
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::InitializeStruct(Dest, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// The native constructor builds each element whole, instead of initializing properties one
		// by one.
		CppStructOps->Construct(static_cast<uint8*>(Dest) + Index * GetStructureSize());
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::DestroyStruct(Dest, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + Index * GetStructureSize());
	}
}

void UScriptStruct::CopyStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::CopyStruct(Dest, Src, ArrayDim);
		return;
	}
	// The native copy receives the whole array count in one call, unlike the per-element fallback.
	CppStructOps->Copy(Dest, Src, ArrayDim);
}

bool UScriptStruct::CompareStruct(const void* A, const void* B) const
{
	bool bResult = false;
	// Identical returns whether it handled the comparison, and the answer itself comes back in
	// bResult; when it did not handle it, the per-property comparison decides.
	if (CppStructOps && CppStructOps->HasIdentical() && CppStructOps->Identical(A, B, 0, bResult))
	{
		return bResult;
	}
	return UStruct::CompareStruct(A, B);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32) const
{
	return CompareStruct(A, B);
}

void UScriptStruct::ClearScriptStruct(void* Dest, int32 ArrayDim) const
{
	// Destroying before re-initializing releases what the old values hold; initializing over live
	// values would drop those resources.
	DestroyStruct(Dest, ArrayDim);
	InitializeStruct(Dest, ArrayDim);
}

// UClass

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// Created on first request only when asked; with bCreateIfNeeded false a missing default
	// object stays null.
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		// The default object lives beside the class and is named after it, e.g. class "Actor"
		// gives "Default__Actor".
		Params.Name = FName(FString(TEXT("Default__")) + GetName());
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		ClassDefaultObject = StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	const bool bIncludeSuper = IncludeSuper == EIncludeSuperFlag::IncludeSuper;
	// With ExcludeSuper the loop ends after this class, and the interface search below is also
	// skipped.
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	if (bIncludeSuper)
	{
		// Interfaces are searched only after every class map in the chain has missed, so a class
		// function wins over an interface function of the same name.
		for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
		{
			for (const FImplementedInterface& Interface : Class->Interfaces)
			{
				if (UFunction* Found = Interface.Class->FindFunctionByName(InName))
				{
					return Found;
				}
			}
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	FuncMap.Add(FuncName, Function);
	// A function is pushed to the front of Children only when it does not look linked already, so
	// repeated registration does not add it twice.
	if (!Function->Next && Children != Function)
	{
		Function->Next = Children;
		Children = Function;
	}
}

void UClass::AddNativeFunction(FName InName, FNativeFuncPtr InPointer)
{
	// Registering a name again replaces its pointer, so the table holds at most one entry per
	// name.
	for (FNativeFunctionLookup& Entry : NativeFunctionLookupTable)
	{
		if (Entry.Name == InName)
		{
			Entry.Pointer = InPointer;
			return;
		}
	}
	NativeFunctionLookupTable.Add(FNativeFunctionLookup{InName, InPointer});
}

FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
	for (const FNativeFunctionLookup& Entry : NativeFunctionLookupTable)
	{
		if (Entry.Name == InName)
		{
			return Entry.Pointer;
		}
	}
	return nullptr;
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	// Only classes flagged as interfaces can match; any other class, or null, yields false.
	if (!SomeInterface || !SomeInterface->HasAnyClassFlags(CLASS_Interface))
	{
		return false;
	}
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// IsChildOf makes a class that implements a derived interface also count for its base
			// interfaces.
			if (Interface.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

void UClass::Bind()
{
	const UClass* Super = GetSuperClass();
	// A root class has nothing to inherit and keeps its own settings.
	if (!Super)
	{
		return;
	}
	if (!ClassConstructor)
	{
		ClassConstructor = Super->ClassConstructor;
	}
	if (!ClassAddReferencedObjects)
	{
		ClassAddReferencedObjects = Super->ClassAddReferencedObjects;
	}
	// A derived class is never smaller than its super class, because inherited properties occupy
	// the front of its layout.
	if (PropertiesSize < Super->PropertiesSize)
	{
		PropertiesSize = Super->PropertiesSize;
	}
	MinAlignment = std::max(MinAlignment, Super->MinAlignment);
	if (ClassConfigName.IsNone())
	{
		ClassConfigName = Super->ClassConfigName;
	}
	// Only flags in CLASS_Inherit pass down; other super class flags stay on the super class.
	ClassFlags |= Super->ClassFlags & CLASS_Inherit;
}

void UClass::StaticLink()
{
	Bind();
	UStruct::StaticLink();
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* This = static_cast<UClass*>(InThis);
	// The collector takes references by reference, so copies are handed in and nulling them leaves
	// the class fields and the Children chain untouched.
	UObject* Super = This->SuperStruct;
	Collector.AddReferencedObject(Super, This);
	Collector.AddReferencedObject(This->ClassDefaultObject, This);
	for (UField* Function = This->Children; Function; Function = Function->Next)
	{
		UObject* Reference = Function;
		Collector.AddReferencedObject(Reference, This);
	}
	for (FImplementedInterface& Interface : This->Interfaces)
	{
		Collector.AddReferencedObject(Interface.Class, This);
	}
}

// UFunction

UClass* UFunction::GetOuterUClass() const
{
	UObject* Outer = GetOuter();
	return Outer && Outer->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Outer) : nullptr;
}

FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// A function without bound native code does nothing when invoked.
	if (Func)
	{
		(*Func)(Obj, Stack, RESULT_PARAM);
	}
}

void UFunction::Bind()
{
	// Non-native functions keep a null Func, so Invoke is a no-op for them.
	if (!HasAnyFunctionFlags(FUNC_Native))
	{
		return;
	}
	UClass* OwnerClass = GetOuterUClass();
	checkf(OwnerClass, TEXT("Native function %s has no owning class"), *GetName());
	// The lookup goes by the function's name in the owning class's table, so AddNativeFunction
	// must have registered it by then.
	Func = OwnerClass->FindNativeFunction(GetFName());
	checkf(Func, TEXT("Native function %s of %s is missing from the class's native function table"), *GetName(),
		*OwnerClass->GetName());
}

void UFunction::StaticLink()
{
	// A function with no parameters of its own inherits the layout of the function it overrides.
	if (!ChildProperties)
	{
		if (const UFunction* Super = GetSuperFunction())
		{
			NumParms = Super->NumParms;
			ParmsSize = Super->ParmsSize;
			ReturnValueOffset = Super->ReturnValueOffset;
			return;
		}
	}
	int32 End = 0;
	int32 Count = 0;
	int32 Alignment = 1;
	// 0xFFFF marks no return value; ProcessEvent checks for it before computing a return address.
	ReturnValueOffset = 0xFFFF;
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		FProperty* Parm = *It;
		if (!Parm->HasAnyPropertyFlags(CPF_Parm))
		{
			continue;
		}
		// Once a return value has been seen, any further parameter fails this check, which keeps
		// the return value last.
		checkf(ReturnValueOffset == 0xFFFF, TEXT("The return value of %s must be its last parameter"), *GetName());
		// The thunks locate arguments by this rule; generated code must agree with it.
		const int32 Expected = AlignUp(End, Parm->GetMinAlignment());
		checkf(Parm->GetOffset_ForUFunction() == Expected, TEXT("Parameter %s of %s is at offset %d, expected %d"),
			*Parm->GetName(), *GetName(), Parm->GetOffset_ForUFunction(), Expected);
		if (Parm->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = uint16(Expected);
		}
		End = Expected + Parm->GetSize();
		Alignment = std::max(Alignment, Parm->GetMinAlignment());
		++Count;
	}
	NumParms = uint8(Count);
	// ParmsSize may include trailing padding only up to the largest alignment, e.g. End 12 with
	// alignment 8 allows 12 to 16.
	checkf(ParmsSize >= End && ParmsSize <= AlignUp(End, Alignment), TEXT("Parameter block of %s has size %d for %d bytes"),
		*GetName(), int32(ParmsSize), End);
	PropertiesSize = ParmsSize;
	MinAlignment = Alignment;
}

bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
	if (!Other)
	{
		return false;
	}
	TFieldIterator<FProperty> Mine(this);
	TFieldIterator<FProperty> Theirs(Other);
	for (; Mine && Theirs; ++Mine, ++Theirs)
	{
		// Types and return-value roles must match pairwise in order; the lists must also be the
		// same length.
		if (!Mine->SameType(*Theirs) || Mine->HasAnyPropertyFlags(CPF_ReturnParm) != Theirs->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return false;
		}
	}
	return !Mine && !Theirs;
}

void UFunction::InitializeParms(void* Parms) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		It->InitializeValue_InContainer(Parms);
	}
}

void UFunction::DestroyParms(void* Parms) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		It->DestroyValue_InContainer(Parms);
	}
}

// UEnum

namespace
{
	FString ShortEnumName(const FString& FullName)
	{
		const int32 Separator = FullName.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		// Keeps the text after the last "::", e.g. "EColor::Red" gives "Red"; names without "::"
		// come back unchanged.
		return Separator == INDEX_NONE ? FullName : FullName.RightChop(Separator + 2);
	}
}

bool UEnum::SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, EEnumFlags InFlags, bool bAddMaxKeyIfMissing)
{
	Names = InNames;
	CppForm = InCppForm;
	EnumFlags = InFlags;
	// Flag enums get no MAX entry; the others get one value above the largest, e.g. values 0 and 5
	// add a MAX entry with value 6.
	if (bAddMaxKeyIfMissing && !EnumHasAnyFlags(InFlags, EEnumFlags::Flags))
	{
		const FName MaxName(GenerateFullEnumName(*(GetName() + TEXT("_MAX"))));
		if (GetIndexByName(MaxName) == INDEX_NONE)
		{
			// Starting at -1 makes an empty list or all-negative values produce a MAX of 0.
			int64 MaxValue = -1;
			for (const TPair<FName, int64>& Entry : Names)
			{
				MaxValue = std::max(MaxValue, Entry.Value);
			}
			Names.Add(TPair<FName, int64>(MaxName, MaxValue + 1));
		}
	}
	NameLookup.Empty();
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		const FString FullName = Names[Index].Key.ToString();
		NameLookup.Add(FullName, Index);
		const FString ShortName = ShortEnumName(FullName);
		// The full name is always indexed, but a short name keeps its first owner, so
		// "EColor::Red" answers to both "EColor::Red" and "Red".
		if (!NameLookup.Contains(ShortName))
		{
			NameLookup.Add(ShortName, Index);
		}
	}
	return true;
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starting at 0 means an enum whose values are all negative reports 0.
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = std::max(MaxValue, Entry.Value);
	}
	return MaxValue;
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

FName UEnum::GetNameByValue(int64 InValue) const
{
	return GetNameByIndex(GetIndexByValue(InValue));
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? ShortEnumName(Names[Index].Key.ToString()) : FString();
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
	return GetNameStringByIndex(GetIndexByValue(InValue));
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// An invalid index gives INDEX_NONE, which cannot be told apart from an entry whose value is
	// -1.
	return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 InValue) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName, EGetByNameFlags Flags) const
{
	// A None name is rejected without consulting the lookup.
	return InName.IsNone() ? INDEX_NONE : GetIndexByNameString(InName.ToString(), Flags);
}

int64 UEnum::GetValueByName(FName InName, EGetByNameFlags Flags) const
{
	return GetValueByIndex(GetIndexByName(InName, Flags));
}

int32 UEnum::GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	const int32* Found = NameLookup.Find(SearchString);
	int32 Result = Found ? *Found : INDEX_NONE;
	// When CaseSensitive is set, a hit survives only if the search string equals the full or the
	// short name exactly, case included.
	if (Result != INDEX_NONE && EnumHasAnyFlags(Flags, EGetByNameFlags::CaseSensitive))
	{
		const FString FullName = Names[Result].Key.ToString();
		if (!SearchString.Equals(FullName, ESearchCase::CaseSensitive) &&
			!SearchString.Equals(ShortEnumName(FullName), ESearchCase::CaseSensitive))
		{
			Result = INDEX_NONE;
		}
	}
	if (Result == INDEX_NONE && EnumHasAnyFlags(Flags, EGetByNameFlags::ErrorIfNotFound))
	{
		UE_LOG(LogUObjectGlobals, Warning, TEXT("Enumeration %s has no value named %s"), *GetName(), *SearchString);
	}
	return Result;
}

int64 UEnum::GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	return GetValueByIndex(GetIndexByNameString(SearchString, Flags));
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FText::GetEmpty();
	}
	// Entry metadata uses keys like "Red.DisplayName"; without it, the short entry name is
	// displayed.
	const FString& DisplayName = GetMetaData(TEXT("DisplayName"), Index);
	return FText::FromString(DisplayName.IsEmpty() ? GetNameStringByIndex(Index) : DisplayName);
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(InValue));
}

FString UEnum::GenerateFullEnumName(const TCHAR* InEnumName) const
{
	// Regular enums use bare entry names; other forms are prefixed, e.g. "EColor" and "EColor_MAX"
	// give "EColor::EColor_MAX".
	if (CppForm == ECppForm::Regular)
	{
		return FString(InEnumName);
	}
	return GetName() + TEXT("::") + InEnumName;
}

const FString& UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex) const
{
	if (NameIndex == INDEX_NONE)
	{
		return UField::GetMetaData(Key);
	}
	// Per-entry metadata is stored on the enum itself under "ShortName.Key".
	return UField::GetMetaData(FName(GetNameStringByIndex(NameIndex) + TEXT(".") + Key));
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
	if (NameIndex == INDEX_NONE)
	{
		return UField::HasMetaData(Key);
	}
	return UField::HasMetaData(FName(GetNameStringByIndex(NameIndex) + TEXT(".") + Key));
}
