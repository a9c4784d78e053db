/*
 * Implements the base object: identity, naming, flags and lifetime. Each object takes its class,
 * name, outer and flags from the active FObjectInitializer, gets a slot in the object system, and
 * is hashed when it has a class; the destructor undoes both. Outer-chain walks supply paths,
 * packages and typed outers, while root and garbage flags feed the collector. Destruction runs in
 * two guarded stages that each overriding method must forward to the base, and ProcessEvent
 * dispatches a reflected function to the object's most derived implementation.
 */
#include "UObject/Object.h"

#include "UObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

UObject::UObject()
{
	InitializeFromInitializer(FObjectInitializer::Get());
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	InitializeFromInitializer(ObjectInitializer);
}

void UObject::InitializeFromInitializer(const FObjectInitializer& ObjectInitializer)
{
	// The initializer must describe this very object, so objects only come into being through the
	// construction path that set it up.
	checkf(ObjectInitializer.GetObj() == this,
		TEXT("Objects are made with NewObject; a UObject cannot be constructed directly"));
	ObjectFlags = ObjectInitializer.GetFlags();
	InternalFlags = EInternalObjectFlags::None;
	ClassPrivate = ObjectInitializer.GetClass();
	NamePrivate = ObjectInitializer.GetName();
	OuterPrivate = ObjectInitializer.GetOuter();
	FUObjectSystem& System = FUObjectSystem::Get();
	InternalIndex = System.AllocateIndex(this);
	// Objects without a class get a slot but are not hashed, so name-based lookups cannot find
	// them.
	if (ClassPrivate)
	{
		System.Hash(this);
	}
}

UObject::~UObject()
{
	FUObjectSystem& System = FUObjectSystem::Get();
	System.Unhash(this);
	System.FreeIndex(InternalIndex);
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// Objects directly inside a package are separated by '.', deeper subobjects by ':'.
		const bool bOuterIsPackage = OuterPrivate->GetClass() && OuterPrivate->GetClass()->IsChildOf(UPackage::StaticClass());
		const bool bOuterOuterIsPackage = OuterPrivate->GetOuter() && OuterPrivate->GetOuter()->GetClass() &&
			OuterPrivate->GetOuter()->GetClass()->IsChildOf(UPackage::StaticClass());
		// Example: package P holding A holding B holding C gives "P.A:B.C"; only the level
		// directly below a package's child uses ':'.
		Result += (!bOuterIsPackage && bOuterOuterIsPackage) ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const
{
	return ClassPrivate->GetName() + TEXT(" ") + GetPathName();
}

UPackage* UObject::GetPackage() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	// Returns null when the topmost outer is not a package.
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	// Starts at the outer, so an object is never counted as inside itself.
	for (const UObject* It = OuterPrivate; It; It = It->OuterPrivate)
	{
		if (It == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* It = OuterPrivate; It; It = It->OuterPrivate)
	{
		if (It->IsA(Target))
		{
			return It;
		}
	}
	return nullptr;
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Starts with the object itself, so a template and everything inside it count as templates.
	for (const UObject* It = this; It; It = It->OuterPrivate)
	{
		if (It->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

void UObject::AddToRoot()
{
	InternalFlags |= EInternalObjectFlags::RootSet;
}

void UObject::RemoveFromRoot()
{
	InternalFlags &= ~EInternalObjectFlags::RootSet;
}

void UObject::MarkAsGarbage()
{
	// Root status would keep the object alive anyway, so garbage marking is refused for rooted
	// objects.
	checkf(!IsRooted(), TEXT("A rooted object cannot be marked as garbage"));
	InternalFlags |= EInternalObjectFlags::Garbage;
}

void UObject::ClearGarbage()
{
	InternalFlags &= ~EInternalObjectFlags::Garbage;
}

bool UObject::IsValidLowLevel() const
{
	const FUObjectSystem::FItem* Item = FUObjectSystem::Get().GetItem(InternalIndex);
	// Valid only when its slot still points back to this object and a class is set.
	return Item && Item->Object == this && ClassPrivate;
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
	SetFlags(RF_BeginDestroyed);
}

void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	BeginDestroy();
	// Overrides must reach the base implementation; without the flag the object would begin
	// destruction again on the next call.
	checkf(HasAnyFlags(RF_BeginDestroyed), TEXT("%s did not call Super::BeginDestroy"), *GetFullName());
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	FinishDestroy();
	checkf(HasAnyFlags(RF_FinishDestroyed), TEXT("%s did not call Super::FinishDestroy"), *GetFullName());
	return true;
}

UWorld* UObject::GetWorld() const
{
	// The default object and objects with no outer report no world; others ask their outer.
	return OuterPrivate && !HasAnyFlags(RF_ClassDefaultObject) ? OuterPrivate->GetWorld() : nullptr;
}

bool UObject::PostLoadUnreflectedAssetData(const TMap<FString, FString>&)
{
	return true;
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	if (bAlwaysMarkDirty)
	{
		MarkPackageDirty();
	}
	// Modify returns false on every call here; it only dirties the package when asked.
	return false;
}

bool UObject::MarkPackageDirty() const
{
	UPackage* Package = GetPackage();
	// Transient and compiled-in packages are never marked dirty.
	if (!Package || Package == GetTransientPackage() || Package->HasAnyPackageFlags(PKG_CompiledIn))
	{
		return false;
	}
	Package->SetDirtyFlag(true);
	return true;
}

void UObject::PreEditChange(FProperty*)
{
}

void UObject::PostEditChangeProperty(FPropertyChangedEvent&)
{
}

void UObject::AddReferencedObjects(UObject*, FReferenceCollector&)
{
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate->FindFunctionByName(InName);
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	checkf(Result, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Result;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	check(Function);
	// Calls on objects being collected or destroyed are dropped silently.
	if (IsUnreachable() || HasAnyFlags(RF_BeginDestroyed))
	{
		return;
	}
	// Callers may hand in a base class's function; the object's own class has the final word.
	UFunction* Implementation = Function;
	if (Function->GetOuter() != ClassPrivate)
	{
		if (UFunction* MostDerived = ClassPrivate->FindFunctionByName(Function->GetFName()))
		{
			Implementation = MostDerived;
		}
	}
	uint8* Locals = static_cast<uint8*>(Parms);
	FFrame Stack(this, Implementation, Locals);
	// Example: a function whose return value sits at offset 8 gets Locals + 8; with offset 0xFFFF
	// or no parameter block the address is null.
	void* ReturnValueAddress =
		Implementation->ReturnValueOffset != 0xFFFF && Locals ? Locals + Implementation->ReturnValueOffset : nullptr;
	Implementation->Invoke(this, Stack, ReturnValueAddress);
}

void* UObject::GetNativeInterfaceAddress(const UClass* InterfaceClass)
{
	for (const UClass* Class = ClassPrivate; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// Only interfaces that have a native cast give a converted pointer; script-only
			// interfaces fall through to the check in GetInterfaceAddress.
			if (Interface.NativeCast && Interface.Class->IsChildOf(InterfaceClass))
			{
				return Interface.NativeCast(this);
			}
		}
	}
	return nullptr;
}

const void* UObject::GetNativeInterfaceAddress(const UClass* InterfaceClass) const
{
	return const_cast<UObject*>(this)->GetNativeInterfaceAddress(InterfaceClass);
}

void* UObject::GetInterfaceAddress(const UClass* InterfaceClass)
{
	if (void* Native = GetNativeInterfaceAddress(InterfaceClass))
	{
		return Native;
	}
	// Interfaces implemented without native code give the object pointer itself.
	return ClassPrivate->ImplementsInterface(InterfaceClass) ? this : nullptr;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
	bool bIsRequired, bool bIsTransient)
{
	const FObjectInitializer& Initializer = FObjectInitializer::Get();
	// Subobjects can only be added while this object's own initializer is active.
	checkf(Initializer.GetObj() == this, TEXT("CreateDefaultSubobject can only be called inside the object's constructor"));
	return Initializer.CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
}

bool IsValid(const UObject* Test)
{
	return Test && !Test->IsGarbage() && !Test->IsUnreachable();
}
