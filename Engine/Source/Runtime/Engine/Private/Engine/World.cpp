/*
 * Implements a world: creating it inside a package, keeping its actor list, ordering begin-play
 * and ticks, tracking player controllers, tracing lines against registered primitives, and holding
 * timed debug-draw records. Each Tick ages the debug draws and advances time. On LEVELTICK_All
 * ticks after BeginPlay it also ticks actors and components. It then ticks timers and flushes
 * deferred render updates for the components of every valid actor. Loops whose work can spawn or
 * destroy actors walk a copy of Actors. When a WorkObserver is set, timer, actor and component
 * ticks are timed and the durations reported to it.
 */
#include "Engine/World.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/WorldWorkObserver.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <chrono>

namespace
{
// Reads monotonic seconds from the steady clock and is used only to measure durations, so changes
// to the wall clock cannot skew them.
double WorkClockSeconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Every world owns a timer manager from construction, so Tick calls it without a null check.
UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool, FName WorldName, UPackage* InWorldPackage)
{
	UPackage* Package = InWorldPackage;
	if (Package == nullptr)
	{
		// Each world gets its own package, so that edits (an actor label) can mark it dirty; the transient
		// package never is.
		FString PackageName;
		if (WorldName.IsNone())
		{
			// The counter is shared by all calls and never reset, and the loop skips any number
			// whose /Temp package already exists. For example, if /Temp/Untitled_1 exists and the
			// counter is at 0, the call takes Untitled_2.
			static int32 UntitledCounter = 0;
			do
			{
				WorldName = FName(FString::Printf(TEXT("Untitled_%d"), ++UntitledCounter));
				PackageName = FString::Printf(TEXT("/Temp/%s"), *WorldName.ToString());
			} while (FindObject<UPackage>(nullptr, *PackageName) != nullptr);
		}
		else
		{
			PackageName = FString::Printf(TEXT("/Temp/%s"), *WorldName.ToString());
		}
		Package = CreatePackage(*PackageName);
	}
	// If the name is still None (a package was given but no name) or is already taken in the
	// package, it is made unique, starting from World when no name was given.
	if (WorldName.IsNone() || StaticFindObjectFast(UObject::StaticClass(), Package, WorldName) != nullptr)
	{
		WorldName =
			MakeUniqueObjectName(Package, UWorld::StaticClass(), WorldName.IsNone() ? FName(TEXT("World")) : WorldName);
	}
	UWorld* NewWorld = NewObject<UWorld>(Package, WorldName);
	NewWorld->WorldType = InWorldType;
	return NewWorld;
}

void UWorld::DestroyWorld(bool)
{
	// Walks a copy so that unregistering components cannot disturb the loop. Actors and their
	// components are marked as garbage here without EndPlay or Destroyed being called.
	const TArray<TObjectPtr<AActor>> ActorsToDestroy = Actors;
	for (AActor* Actor : ActorsToDestroy)
	{
		if (Actor == nullptr)
		{
			continue;
		}
		Actor->UnregisterAllComponents();
		TArray<UActorComponent*> Components;
		Actor->GetComponents(Components);
		for (UActorComponent* Component : Components)
		{
			Component->MarkAsGarbage();
		}
		Actor->MarkAsGarbage();
	}
	Actors.Empty();
	PlayerControllers.Empty();
	DebugDrawRecords.Empty();
	OwningGameInstance = nullptr;
	MarkAsGarbage();
}

bool UWorld::IsGameWorld() const
{
	// PIE counts as both a game world and an editor world.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview ||
		   WorldType == EWorldType::GameRPC;
}

bool UWorld::IsEditorWorld() const
{
	return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview || WorldType == EWorldType::PIE;
}

void UWorld::BeginPlay()
{
	// Runs once per world and only for game worlds. Actors spawned later begin play through
	// DispatchBeginPlay when their spawn finishes.
	if (bBegunPlay || !IsGameWorld())
	{
		return;
	}
	bBegunPlay = true;
	const TArray<TObjectPtr<AActor>> Snapshot = Actors;
	for (AActor* Actor : Snapshot)
	{
		if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
		{
			Actor->DispatchBeginPlay();
		}
	}
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	// Debug draws are aged before time advances. A one-frame shape drawn since the previous Tick
	// is therefore removed at the start of this one.
	AgeDebugDrawRecords(DeltaSeconds);
	DeltaTimeSeconds = DeltaSeconds;
	TimeSeconds += DeltaSeconds;

	// Actors are ticked only on full ticks after BeginPlay; timers and deferred render updates run
	// on every tick type.
	if (TickType == LEVELTICK_All && bBegunPlay)
	{
		TickActors(TickType, DeltaSeconds);
	}
	if (WorkObserver)
	{
		const double Start = WorkClockSeconds();
		TimerManager->Tick(DeltaSeconds);
		WorkObserver->OnWorldWork(EWorldWork::Timers, nullptr, WorkClockSeconds() - Start);
	}
	else
	{
		TimerManager->Tick(DeltaSeconds);
	}

	for (AActor* Actor : Actors)
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		TArray<UActorComponent*> Components;
		Actor->GetComponents(Components);
		for (UActorComponent* Component : Components)
		{
			Component->DoDeferredRenderUpdates();
		}
	}
}

void UWorld::TickActors(ELevelTick TickType, float DeltaSeconds)
{
	// Actors spawned by a tick are not ticked until the next frame.
	const TArray<TObjectPtr<AActor>> Snapshot = Actors;
	for (AActor* Actor : Snapshot)
	{
		// Skips actors destroyed earlier in this frame's copy, and actors that have not begun
		// play, such as deferred spawns.
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !Actor->HasActorBegunPlay())
		{
			continue;
		}
		if (Actor->PrimaryActorTick.ShouldTick())
		{
			const double Start = WorkObserver ? WorkClockSeconds() : 0.0;
			Actor->Tick(DeltaSeconds);
			if (WorkObserver)
			{
				WorkObserver->OnWorldWork(EWorldWork::ActorTick, Actor, WorkClockSeconds() - Start);
			}
		}
		// Components tick even when the actor's own tick is off. Each component is rechecked
		// because the actor may have been destroyed by its own tick or by an earlier component's
		// tick.
		TArray<UActorComponent*> Components;
		Actor->GetComponents(Components);
		for (UActorComponent* Component : Components)
		{
			if (IsValid(Component) && !Actor->IsActorBeingDestroyed() && Component->IsRegistered() &&
				Component->HasBegunPlay() && Component->PrimaryComponentTick.ShouldTick())
			{
				const double Start = WorkObserver ? WorkClockSeconds() : 0.0;
				Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
				if (WorkObserver)
				{
					WorkObserver->OnWorldWork(EWorldWork::ComponentTick, Component, WorkClockSeconds() - Start);
				}
			}
		}
	}
}

// Builds a transform from the optional location and rotation, keeping the identity part where
// either is null, then forwards it to the transform overload.
AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation,
						   const FActorSpawnParameters& SpawnParameters)
{
	FTransform Transform;
	if (Location)
	{
		Transform.SetLocation(*Location);
	}
	if (Rotation)
	{
		Transform.SetRotation(Rotation->Quaternion());
	}
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* UserTransformPtr,
						   const FActorSpawnParameters& SpawnParameters)
{
	if (Class == nullptr)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because no class was specified"));
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because class %s is abstract"), *Class->GetName());
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because %s is not an actor class"), *Class->GetName());
		return nullptr;
	}
	// If any object in this world already uses the requested name, the spawn fails rather than
	// renaming the new actor.
	if (!SpawnParameters.Name.IsNone() &&
		StaticFindObjectFast(UObject::StaticClass(), this, SpawnParameters.Name) != nullptr)
	{
		UE_LOG(LogSpawn, Error, TEXT("SpawnActor failed because an object named '%s' already exists in world '%s'"),
			   *SpawnParameters.Name.ToString(), *GetName());
		return nullptr;
	}

	AActor* Actor = NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
	// The actor joins Actors before PostSpawnInitialize, so it is already listed when a
	// non-deferred spawn runs BeginPlay.
	Actors.Add(Actor);
	Actor->PostSpawnInitialize(UserTransformPtr ? *UserTransformPtr : FTransform::Identity,
							   SpawnParameters.bDeferConstruction);
	return Actor;
}

bool UWorld::DestroyActor(AActor* ThisActor, bool, bool)
{
	check(ThisActor != nullptr);
	checkf(ThisActor->GetWorld() == this, TEXT("Actor %s is destroyed by a world it does not live in"),
		   *ThisActor->GetName());
	// Destroying an actor a second time does nothing and still returns true.
	if (ThisActor->IsActorBeingDestroyed() || ThisActor->IsGarbage())
	{
		return true;
	}
	// The flag is set first so that Destroy calls made from EndPlay or Destroyed return early.
	// Then EndPlay, Destroyed, unregistration and removal from Actors run in that order, before
	// the actor and its components are marked as garbage.
	ThisActor->bActorIsBeingDestroyed = true;
	ThisActor->RouteEndPlay(EEndPlayReason::Destroyed);
	ThisActor->Destroyed();
	ThisActor->UnregisterAllComponents();
	Actors.Remove(ThisActor);

	TArray<UActorComponent*> Components;
	ThisActor->GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		Component->MarkAsGarbage();
	}
	ThisActor->MarkAsGarbage();
	return true;
}

void UWorld::AddController(APlayerController* Controller)
{
	if (Controller)
	{
		PlayerControllers.AddUnique(TWeakObjectPtr<APlayerController>(Controller));
	}
}

void UWorld::RemoveController(APlayerController* Controller)
{
	// Also removes entries whose controller no longer exists at all.
	PlayerControllers.RemoveAll([Controller](const TWeakObjectPtr<APlayerController>& Entry)
								{ return !Entry.IsValid(true) || Entry.Get(true) == Controller; });
}

TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
	// Skips stale weak entries, so the result can be shorter than the stored list.
	TArray<APlayerController*> Result;
	for (const TWeakObjectPtr<APlayerController>& Entry : PlayerControllers)
	{
		if (APlayerController* Controller = Entry.Get())
		{
			Result.Add(Controller);
		}
	}
	return Result;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Entry : PlayerControllers)
	{
		if (APlayerController* Controller = Entry.Get())
		{
			return Controller;
		}
	}
	return nullptr;
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
	// Returns the local player of the first controller, in registration order, whose Player is a
	// ULocalPlayer.
	for (const TWeakObjectPtr<APlayerController>& Entry : PlayerControllers)
	{
		if (APlayerController* Controller = Entry.Get())
		{
			if (ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(Controller->Player))
			{
				return LocalPlayer;
			}
		}
	}
	return nullptr;
}

// Tests every registered, query-enabled primitive of every live actor that is not ignored, and
// keeps the hit with the smallest Distance.
bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
									  ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
									  const FCollisionResponseParams& ResponseParam) const
{
	OutHit = FHitResult(Start, End);
	// A zero-length trace hits nothing; OutHit still holds the endpoints.
	if ((End - Start).IsNearlyZero())
	{
		return false;
	}

	const TArray<uint32>& IgnoredActors = Params.GetIgnoredActors();
	bool bFoundHit = false;
	for (AActor* Actor : Actors)
	{
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || IgnoredActors.Contains(Actor->GetUniqueID()))
		{
			continue;
		}
		TArray<UPrimitiveComponent*> Primitives;
		Actor->GetComponents(Primitives);
		for (UPrimitiveComponent* Primitive : Primitives)
		{
			if (!IsValid(Primitive) || !Primitive->IsRegistered() || !Primitive->IsQueryCollisionEnabled())
			{
				continue;
			}
			const ECollisionResponse ComponentResponse = Primitive->GetCollisionResponseToChannel(TraceChannel);
			const ECollisionResponse TraceResponse =
				ResponseParam.CollisionResponse.GetResponse(Primitive->GetCollisionObjectType());
			// A primitive counts only if both sides block: the component's response to the trace
			// channel, and the trace's response to the component's object type. Min picks the
			// weaker of the two, with ECR_Ignore < ECR_Overlap < ECR_Block. For example, a
			// component that blocks the channel but whose object type the trace only overlaps
			// gives Overlap and is skipped.
			if (FMath::Min(ComponentResponse, TraceResponse) != ECR_Block)
			{
				continue;
			}
			FHitResult Hit(Start, End);
			if (Primitive->LineTraceComponent(Hit, Start, End, Params) &&
				(!bFoundHit || Hit.Distance < OutHit.Distance))
			{
				OutHit = Hit;
				OutHit.Component = Primitive;
				OutHit.HitObjectHandle = Actor;
				bFoundHit = true;
			}
		}
	}
	if (bFoundHit)
	{
		// With no hit, OutHit stays the empty result built at the top, with only the endpoints
		// set.
		OutHit.bBlockingHit = true;
		OutHit.TraceStart = Start;
		OutHit.TraceEnd = End;
	}
	return bFoundHit;
}

void UWorld::AddDebugDrawRecord(FDebugDrawRecord&& Record)
{
	// Records the time of drawing and starts the countdown at the full lifetime.
	Record.TimeDrawn = TimeSeconds;
	Record.RemainingLifeTime = Record.LifeTime;
	DebugDrawRecords.Add(MoveTemp(Record));
}

void UWorld::AgeDebugDrawRecords(float DeltaSeconds)
{
	DebugDrawRecords.RemoveAll(
		[DeltaSeconds](FDebugDrawRecord& Record)
		{
			if (Record.LifeTime <= 0.f)
			{
				// Without a lifetime: persistent shapes stay until flushed, the others last one frame.
				return !Record.bPersistentLines;
			}
			// For example, a 2-second record ticked at 0.5 s per frame reaches 0 and is removed on
			// the fourth tick.
			Record.RemainingLifeTime -= DeltaSeconds;
			return Record.RemainingLifeTime <= 0.f;
		});
}
