#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "CollisionQueryParams.h"
#include "DrawDebugHelpers.h"
#include "Templates/SubclassOf.h"
#include "World.generated.h"

class AActor;
class APlayerController;
class FTimerManager;
class IWorldWorkObserver;
class UGameInstance;
class ULocalPlayer;
class UPackage;
class UPrimitiveComponent;

/** Options of UWorld::SpawnActor. */
struct FActorSpawnParameters
{
	/** The actor's object name; none makes a unique one. A name in use makes the spawn fail. */
	FName Name;
	/**
	 * Stop after the components are registered: the caller sets the actor up and then calls FinishSpawning,
	 * which runs PostInitializeComponents (and BeginPlay in a world that has begun play).
	 */
	bool bDeferConstruction = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

/**
 * A world: its actors (in spawn order), its time, its timers, its player controllers and its traces. The
 * stand-in has no levels: actors live directly in the world.
 */
UCLASS(Config = Engine)
class UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld();
	virtual ~UWorld() override;

	/** Makes a world of the given type in its own package ("/Temp/<Name>" unless one is given). */
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None,
							   UPackage* InWorldPackage = nullptr);

	/** Unregisters every component, marks actors, components and the world as garbage and forgets the actors. */
	void DestroyWorld(bool bInformEngineOfWorld);

	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;

	/** Game, play in editor, game preview or remote-call worlds: those that run a game. */
	bool IsGameWorld() const;
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
	/** Editor and editor-preview worlds (and PIE, which is played inside the editor). */
	bool IsEditorWorld() const;

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* NewGI) { OwningGameInstance = NewGI; }

	FTimerManager& GetTimerManager() const { return *TimerManager; }

	/** Seconds of world time since the world began ticking (play starts with the world). */
	double GetTimeSeconds() const { return TimeSeconds; }
	/** The length of the last tick. */
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }

	// Play

	/** Starts play: every actor that has not begun play does, in spawn order. Editor worlds never begin play. */
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }

	/**
	 * One frame: the debug shapes age, world time advances, then (with LEVELTICK_All in a world that has begun
	 * play) every actor ticks followed by its components, in spawn and creation order, then the timers fire.
	 */
	void Tick(ELevelTick TickType, float DeltaSeconds);

	// Actors

	/**
	 * Makes an actor of Class: constructs it with its default subobjects, registers its components, places its
	 * root at the transform, runs PostInitializeComponents and, when the world has begun play, BeginPlay.
	 * Returns null for a missing, abstract or non-actor class and for a name in use.
	 */
	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <class T> T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	/** Spawns without PostInitializeComponents; the caller finishes with AActor::FinishSpawning. */
	template <class T> T* SpawnActorDeferred(UClass* Class, FTransform const& Transform)
	{
		FActorSpawnParameters Parameters;
		Parameters.bDeferConstruction = true;
		return CastChecked<T>(SpawnActor(Class, &Transform, Parameters));
	}

	/** Ends the actor's play (reason Destroyed), unregisters its components and marks it as garbage. */
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	/** The world's actors in spawn order, destroyed ones excluded. */
	const TArray<TObjectPtr<AActor>>& GetActors() const { return Actors; }

	// Players

	void AddController(APlayerController* Controller);
	void RemoveController(APlayerController* Controller);
	/** The live player controllers in the order they joined. */
	TArray<APlayerController*> GetPlayerControllers() const;
	APlayerController* GetFirstPlayerController() const;
	/** The local player of the first player controller that has one. */
	ULocalPlayer* GetFirstLocalPlayerFromController() const;

	// Traces

	/**
	 * The nearest blocking hit of the segment Start-End on TraceChannel against the registered primitive
	 * components of the world's actors: a component counts when its collision includes queries and both its
	 * response to TraceChannel and the trace's response to its object type are Block. Ignored actors are skipped.
	 */
	bool LineTraceSingleByChannel(
		FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	/** Stand-in only: the observer told of each tick and of the timers' work, or null (see WorldWorkObserver.h). */
	void SetWorkObserver(IWorldWorkObserver* Observer) { WorkObserver = Observer; }
	IWorldWorkObserver* GetWorkObserver() const { return WorkObserver; }

	// Debug drawing

	/** The debug shapes still on screen, oldest first. */
	const TArray<FDebugDrawRecord>& GetDebugDrawRecords() const { return DebugDrawRecords; }
	void AddDebugDrawRecord(FDebugDrawRecord&& Record);

private:
	void AgeDebugDrawRecords(float DeltaSeconds);
	void TickActors(ELevelTick TickType, float DeltaSeconds);

	UPROPERTY(Transient)
	TObjectPtr<UGameInstance> OwningGameInstance;

	UPROPERTY(Transient)
	TArray<TObjectPtr<AActor>> Actors;

	TArray<TWeakObjectPtr<APlayerController>> PlayerControllers;
	TUniquePtr<FTimerManager> TimerManager;
	TArray<FDebugDrawRecord> DebugDrawRecords;
	IWorldWorkObserver* WorkObserver = nullptr;
	double TimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.f;
	bool bBegunPlay = false;
};
