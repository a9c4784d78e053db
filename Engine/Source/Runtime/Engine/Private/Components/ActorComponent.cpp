/*
 * Tracks a component's lifecycle: registration with a world, joining and leaving play, and a
 * render-state dirty flag. RegisterComponent finds the world through the owning actor, and
 * RegisterComponentWithWorld stores it and calls OnRegister. Unregistering runs EndPlay, removes
 * the tick and calls OnUnregister before clearing the world. GetWorld prefers the registered world
 * and otherwise asks the owner.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent()
{
	PrimaryComponentTick.Target = this;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// The owner is the nearest outer actor; a component created outside any actor has none and
	// joins no owned list.
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type)
{
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) {}

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	UWorld* World = Owner ? Owner->GetWorld() : nullptr;
	checkf(World != nullptr, TEXT("RegisterComponent: %s has no owner in a world"), *GetName());
	RegisterComponentWithWorld(World);
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	// A repeat registration or a null world is ignored, so OnRegister runs once per registration.
	if (bRegistered || InWorld == nullptr)
	{
		return;
	}
	WorldPrivate = InWorld;
	bRegistered = true;
	OnRegister();

	// A component added to an actor that is already playing joins play at once.
	AActor* Owner = GetOwner();
	// The bHasBegunPlay check keeps BeginPlay from running twice for a component that has already
	// joined play.
	if (Owner && (Owner->HasActorBegunPlay() || Owner->IsActorBeginningPlay()) && !bHasBegunPlay)
	{
		PrimaryComponentTick.RegisterTickFunction();
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// EndPlay runs before the tick is removed and before OnUnregister, so overrides still see a
	// registered component.
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::RemovedFromWorld);
	}
	PrimaryComponentTick.UnRegisterTickFunction();
	OnUnregister();
	bRegistered = false;
	// Pending render work is dropped, and it stays clear because MarkRenderStateDirty sets the
	// flag only while registered.
	bRenderStateDirty = false;
	WorldPrivate = nullptr;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	// Ignored when the tick function can never tick.
	if (PrimaryComponentTick.bCanEverTick)
	{
		PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	}
}

void UActorComponent::MarkRenderStateDirty()
{
	if (bRegistered)
	{
		bRenderStateDirty = true;
	}
}

void UActorComponent::DoDeferredRenderUpdates()
{
	bRenderStateDirty = false;
}
