/*
 * Implements an actor's spawn, begin-play, end-play and destroy sequence, its owned components,
 * and transform access through the root component. A spawn registers the components and places the
 * root. Unless the spawn is deferred, FinishSpawning then runs PostInitializeComponents and
 * DispatchBeginPlay, and play begins only if the world has already begun play. BeginPlayState
 * moves from HasNotBegunPlay through BeginningPlay to HasBegunPlay, and EndPlay returns it to
 * HasNotBegunPlay. Transform getters fall back to identity values when there is no root, and the
 * location and transform setters return false.
 */
#include "GameFramework/Actor.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

AActor::AActor()
{
	PrimaryActorTick.Target = this;
}

void AActor::PostInitializeComponents()
{
	bActorInitialized = true;
}

void AActor::Tick(float) {}

void AActor::Destroyed() {}

void AActor::BeginPlay()
{
	BeginPlayState = EBeginPlayState::BeginningPlay;
	PrimaryActorTick.RegisterTickFunction();

	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		// Only registered components that have not yet begun play start here. Each component's
		// tick is registered before its BeginPlay runs.
		if (Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->PrimaryComponentTick.RegisterTickFunction();
			Component->BeginPlay();
		}
	}
	BeginPlayState = EBeginPlayState::HasBegunPlay;
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Play ends only after a completed BeginPlay. The state is reset before the components end, so
	// a repeated call returns at once.
	if (BeginPlayState != EBeginPlayState::HasBegunPlay)
	{
		return;
	}
	BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	PrimaryActorTick.UnRegisterTickFunction();

	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		if (Component->HasBegunPlay())
		{
			// Each component ends play before its tick is unregistered, which reverses the order
			// used in BeginPlay.
			Component->EndPlay(EndPlayReason);
			Component->PrimaryComponentTick.UnRegisterTickFunction();
		}
	}
}

void AActor::DispatchBeginPlay(bool)
{
	UWorld* World = GetWorld();
	// Play begins only once, only in a world that has begun play, and never while the actor is
	// being destroyed. A deferred actor that finishes spawning after World::BeginPlay starts here.
	if (World && World->HasBegunPlay() && BeginPlayState == EBeginPlayState::HasNotBegunPlay && !bActorIsBeingDestroyed)
	{
		BeginPlay();
		// An override that does not call the base still counts as having begun play.
		BeginPlayState = EBeginPlayState::HasBegunPlay;
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Only initialized actors that have begun play get EndPlay. The state is forced back
	// afterwards in case an override skipped the base call.
	if (bActorInitialized && HasActorBegunPlay())
	{
		EndPlay(EndPlayReason);
		BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	}
}

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, bool bDeferConstruction)
{
	// The root's constructor transform is saved before registration so that PlaceRoot can combine
	// it with any later spawn transform.
	RootTransformAtSpawn = RootComponent ? RootComponent->GetRelativeTransform() : FTransform::Identity;
	RegisterAllComponents();
	PlaceRoot(SpawnTransform);
	if (!bDeferConstruction)
	{
		// A non-deferred spawn passes the transform it has just applied and marks it as default,
		// so the root is not placed a second time.
		FinishSpawning(SpawnTransform, true);
	}
}

void AActor::PlaceRoot(const FTransform& SpawnTransform)
{
	// For example, a root at relative location (0,0,100) spawned at (500,0,0), with identity
	// rotation and scale, ends up at (500,0,100).
	if (RootComponent)
	{
		// A transform the root got in the constructor applies before the spawn transform, as in the engine.
		RootComponent->SetWorldTransform(RootTransformAtSpawn * SpawnTransform);
	}
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	// Runs only once; a second FinishSpawning call, or one made after a non-deferred spawn, does
	// nothing.
	if (bSpawnFinished)
	{
		return;
	}
	bSpawnFinished = true;
	if (!bIsDefaultTransform)
	{
		PlaceRoot(Transform);
	}
	PostInitializeComponents();
	DispatchBeginPlay();
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// Returns true if the actor is already being destroyed; an actor without a world cannot be
	// destroyed and returns false.
	if (bActorIsBeingDestroyed)
	{
		return true;
	}
	UWorld* World = GetWorld();
	return World ? World->DestroyActor(this, bNetForce, bShouldModifyLevel) : false;
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Rejects a component owned by another actor; null is accepted and clears the root.
	if (NewRootComponent != nullptr && NewRootComponent->GetOwner() != this)
	{
		UE_LOG(LogActor, Warning, TEXT("SetRootComponent: %s is not owned by %s"), *NewRootComponent->GetName(),
			   *GetName());
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (Class == nullptr)
	{
		return nullptr;
	}
	// Returns the first match in ownership order, and subclasses match through IsA.
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// Skips null and already-owned components, so each component is listed once.
	const bool bAlreadyOwned = OwnedComponents.ContainsByPredicate([Component](const TObjectPtr<UActorComponent>& Owned)
																   { return Owned.Get() == Component; });
	if (Component && !bAlreadyOwned)
	{
		OwnedComponents.Add(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		return;
	}
	// The root registers before the other components, so if it is also among the owned components
	// it is skipped in the loop.
	if (RootComponent && !RootComponent->IsRegistered())
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	// Walks a copy so that changes to OwnedComponents during registration cannot disturb the loop.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component && !Component->IsRegistered())
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents()
{
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered())
		{
			Component->UnregisterComponent();
		}
	}
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.0, 1.0, 1.0);
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
							  ETeleportType Teleport)
{
	if (!RootComponent)
	{
		// Without a root, the sweep result is reset to an empty hit so the caller does not keep an
		// earlier hit.
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		// Only the scale changes; the root keeps its current world location and rotation.
		FTransform WorldTransform = RootComponent->GetComponentTransform();
		WorldTransform.SetScale3D(NewScale3D);
		RootComponent->SetWorldTransform(WorldTransform);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
							   ETeleportType Teleport)
{
	if (!RootComponent)
	{
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	// Render state is marked dirty only when visibility actually changes.
	if (bHidden != bNewHidden)
	{
		bHidden = bNewHidden;
		TArray<UActorComponent*> Components;
		GetComponents(Components);
		for (UActorComponent* Component : Components)
		{
			Component->MarkRenderStateDirty();
		}
	}
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	// Has no effect on actors whose tick can never run.
	if (PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	checkf(World != nullptr, TEXT("%s has no world and so no timer manager"), *GetName());
	return World->GetTimerManager();
}

#if WITH_EDITOR
void AActor::SetActorLabel(const FString& NewActorLabel, bool bMarkDirty)
{
	if (bMarkDirty)
	{
		Modify();
	}
	ActorLabel = NewActorLabel;
}

const FString& AActor::GetActorLabel(bool bCreateIfNone) const
{
	// Fills the label with the class name on first request, even though the method is const.
	if (bCreateIfNone && ActorLabel.IsEmpty())
	{
		ActorLabel = GetClass()->GetName();
	}
	return ActorLabel;
}

void AActor::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
#endif
