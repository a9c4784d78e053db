#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "Subsystems/Subsystem.h"
#include "Templates/SubclassOf.h"

#include <type_traits>

/**
 * The subsystems of one owner (a game instance): one per loaded non-abstract subclass of the base type whose
 * ShouldCreateSubsystem agrees, made by Initialize and released by Deinitialize. It keeps them alive while it
 * holds them.
 */
class ENGINE_API FSubsystemCollectionBase : public FGCObject
{
public:
	/** Makes and initializes the subsystems of NewOuter; does nothing when already initialized. */
	void Initialize(UObject* NewOuter);
	/** Deinitializes every subsystem in creation order, then releases them. */
	void Deinitialize();

	bool IsInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override;

protected:
	/** The base type is looked up when the collection initializes, not when its owner is constructed. */
	explicit FSubsystemCollectionBase(UClass* (*InBaseTypeFunc)());

	/** The subsystem of exactly that class, else the first one derived from it, else null. */
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* (*BaseTypeFunc)();
	UObject* Outer = nullptr;
	/** The subsystems in creation order. */
	TArray<TObjectPtr<USubsystem>> Subsystems;
};

template <typename TBaseType> class FObjectSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FObjectSubsystemCollection() : FSubsystemCollectionBase(&TBaseType::StaticClass) {}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of_v<TBaseType, TSubsystemClass>, "the subsystem is not of this collection's type");
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass));
	}
};
