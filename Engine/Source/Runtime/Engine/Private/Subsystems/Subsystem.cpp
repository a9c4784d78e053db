/*
 * Creates, finds and tears down the subsystems owned by one outer object. Initialize lists every
 * loaded class derived from the collection's base type and creates, in the outer, one instance of
 * each non-abstract class whose default object agrees; Deinitialize calls each instance's
 * Deinitialize and empties the list so the collection can be initialized again. The instances are
 * kept alive by reporting them to the garbage collector through AddReferencedObjects.
 */
#include "Subsystems/Subsystem.h"

#include "Engine/GameInstance.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/UObjectHash.h"

bool USubsystem::ShouldCreateSubsystem(UObject*) const
{
	return true;
}

void USubsystem::Initialize(FSubsystemCollectionBase&) {}

void USubsystem::Deinitialize() {}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	// Asserts that the outer is a game instance.
	return CastChecked<UGameInstance>(GetOuter());
}

FSubsystemCollectionBase::FSubsystemCollectionBase(UClass* (*InBaseTypeFunc)()) : BaseTypeFunc(InBaseTypeFunc) {}

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	// A second call before Deinitialize, or a null outer, does nothing.
	if (Outer != nullptr || NewOuter == nullptr)
	{
		return;
	}
	Outer = NewOuter;

	// Classes that were registered but never asked for must exist before their subclasses are listed.
	ProcessNewlyLoadedUObjects();
	TArray<UClass*> SubsystemClasses;
	GetDerivedClasses(BaseTypeFunc(), SubsystemClasses, true);
	for (UClass* SubsystemClass : SubsystemClasses)
	{
		AddAndInitializeSubsystem(SubsystemClass);
	}
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	// A class is skipped when an instance of it or of a subclass already exists, because
	// GetSubsystemInternal also matches subclasses.
	if (SubsystemClass->HasAnyClassFlags(CLASS_Abstract) || GetSubsystemInternal(SubsystemClass) != nullptr)
	{
		return nullptr;
	}
	const USubsystem* DefaultObject = SubsystemClass->GetDefaultObject<USubsystem>();
	if (!DefaultObject->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	Subsystems.Add(Subsystem);
	Subsystem->Initialize(*this);
	return Subsystem;
}

void FSubsystemCollectionBase::Deinitialize()
{
	if (Outer == nullptr)
	{
		return;
	}
	// Iterates a copy so Deinitialize callbacks that change the list don't disturb the loop.
	const TArray<TObjectPtr<USubsystem>> ToDeinitialize = Subsystems;
	for (USubsystem* Subsystem : ToDeinitialize)
	{
		if (Subsystem)
		{
			Subsystem->Deinitialize();
		}
	}
	Subsystems.Empty();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (SubsystemClass == nullptr)
	{
		return nullptr;
	}
	// An exact class match wins over a subclass: with instances of B (derived from A) and of A,
	// asking for A returns the A instance whatever their order.
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem && Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
	}
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Subsystems);
}

FString FSubsystemCollectionBase::GetReferencerName() const
{
	return TEXT("FSubsystemCollectionBase");
}
