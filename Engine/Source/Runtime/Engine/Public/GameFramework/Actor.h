#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class FTimerManager;
class UWorld;

/**
 * An object placed in a world. Its life cycle follows the engine's order: construction (with its default
 * subobject components), registration of its components, PostInitializeComponents (in every world type),
 * BeginPlay (the components' BeginPlay runs inside it), ticks, and EndPlay (the components' EndPlay runs inside
 * it). Its location, rotation and scale are those of its root component.
 */
UCLASS(BlueprintType, Blueprintable, Config = Engine)
class AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();

	/** Whether and how the actor ticks; set in the constructor. */
	FActorTickFunction PrimaryActorTick;

	// Life cycle

	/** After the components were registered, before play; the base marks the actor initialized. */
	virtual void PostInitializeComponents();
	/** Every frame while the actor's tick is enabled. */
	virtual void Tick(float DeltaSeconds);
	/** When the actor is destroyed, after its EndPlay. */
	virtual void Destroyed();

	/** Begins play when the world has begun play and the actor has not yet. */
	void DispatchBeginPlay(bool bFromLevelStreaming = false);
	/** Ends play (when the actor has begun play) for the reason given. */
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	/** Completes a deferred spawn: places the root, then PostInitializeComponents and (in play) BeginPlay. */
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	/** Asks the world to destroy the actor; true when it is destroyed or already being destroyed. */
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	bool HasActorBegunPlay() const { return BeginPlayState == EBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return BeginPlayState == EBeginPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	// Components

	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	/** The first owned component of the class or a subclass, in creation order. */
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T> T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}

	template <class T> void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}

	/** Called by a component made inside the actor. */
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	/** Registers the root first, then the other components in creation order. */
	void RegisterAllComponents();
	void UnregisterAllComponents();

	// Transform

	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	/** Moves the root; false without one. Moving never sweeps here. */
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						  ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						   ETeleportType Teleport = ETeleportType::None);

	// Visibility and ticking

	bool IsHidden() const { return bHidden; }
	virtual void SetActorHiddenInGame(bool bNewHidden);

	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

	/** The timer manager of the actor's world. */
	FTimerManager& GetWorldTimerManager() const;

#if WITH_EDITOR
	/** Sets the label the editor shows; marks the actor modified when asked. */
	void SetActorLabel(const FString& NewActorLabel, bool bMarkDirty = true);
	/** The label; without one, the class name becomes the label when asked to create one. */
	const FString& GetActorLabel(bool bCreateIfNone = true) const;

	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif

protected:
	/** When play begins for the actor; the base begins play for every registered component. */
	virtual void BeginPlay();
	/** When the actor leaves play; the base ends play for every component that has begun play. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	UPROPERTY()
	TObjectPtr<USceneComponent> RootComponent;

private:
	friend class UWorld;

	enum class EBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	/** The world's part of spawning: components registered and the root placed, up to PostInitializeComponents. */
	void PostSpawnInitialize(const FTransform& SpawnTransform, bool bDeferConstruction);
	void PlaceRoot(const FTransform& SpawnTransform);

	UPROPERTY(Transient)
	TArray<TObjectPtr<UActorComponent>> OwnedComponents;

	/** The root's transform from construction, applied before the spawn transform. */
	FTransform RootTransformAtSpawn;
	EBeginPlayState BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	bool bHidden = false;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bSpawnFinished = false;
#if WITH_EDITOR
	mutable FString ActorLabel;
#endif
};
