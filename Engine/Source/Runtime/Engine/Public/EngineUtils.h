#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

/**
 * Iterates the actors of a world that are of ActorType (or of InClass), in spawn order, skipping actors that are
 * being destroyed. It walks a snapshot taken at construction, so actors spawned during the walk are not visited.
 */
template <typename ActorType> class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
	{
		UClass* Class = InClass.Get();
		if (InWorld && Class)
		{
			for (AActor* Actor : InWorld->GetActors())
			{
				if (Actor && Actor->IsA(Class))
				{
					Actors.Add(static_cast<ActorType*>(Actor));
				}
			}
		}
		SkipInvalid();
	}

	explicit operator bool() const { return Index < Actors.Num(); }
	bool operator!() const { return !static_cast<bool>(*this); }
	TActorIterator& operator++()
	{
		++Index;
		SkipInvalid();
		return *this;
	}
	ActorType* operator*() const { return Actors[Index]; }
	ActorType* operator->() const { return Actors[Index]; }

private:
	void SkipInvalid()
	{
		while (Index < Actors.Num() && (!IsValid(Actors[Index]) || Actors[Index]->IsActorBeingDestroyed()))
		{
			++Index;
		}
	}

	TArray<ActorType*> Actors;
	int32 Index = 0;
};

/** TActorIterator for range-based for loops. */
template <typename ActorType> class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
		: World(InWorld), Class(InClass)
	{
	}

	struct FSentinel
	{
	};
	struct FIterator
	{
		TActorIterator<ActorType> It;
		ActorType* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		bool operator!=(FSentinel) const { return static_cast<bool>(It); }
	};

	FIterator begin() const { return FIterator{TActorIterator<ActorType>(World, Class)}; }
	FSentinel end() const { return {}; }

private:
	const UWorld* World;
	TSubclassOf<ActorType> Class;
};
