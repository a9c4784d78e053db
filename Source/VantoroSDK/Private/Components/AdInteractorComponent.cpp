/*
 * Each tick traces a line from the middle of the first player's view, or from the owner's root
 * when there is no player controller. The first actor hit that implements the interaction
 * interface becomes the focused actor, and end-focus and begin-focus events are sent when the
 * focus changes. Interact forwards to the focused actor, with the owner as the interacting actor.
 * GetFocusedActor checks the stored pointer with IsValid before each use.
 */
#include "Components/AdInteractorComponent.h"

#include "CollisionQueryParams.h"
#include "Components/InteractionInterface.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"

UAdInteractorComponent::UAdInteractorComponent(const FObjectInitializer&) : UActorComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UAdInteractorComponent::BeginPlay()
{
	UActorComponent::BeginPlay();
}

void UAdInteractorComponent::TickComponent(float DeltaTime, ELevelTick TickType,
										   FActorComponentTickFunction* ThisTickFunction)
{
	UActorComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
	TraceForInteractables();
}

AActor* UAdInteractorComponent::GetFocusedActor() const
{
	// A destroyed actor keeps no focus and gets no further events.
	return IsValid(FocusedActor) ? FocusedActor.Get() : nullptr;
}

void UAdInteractorComponent::TraceForInteractables()
{
	AActor* Owner = GetOwner();
	UWorld* World = GetWorld();
	if (Owner == nullptr || World == nullptr)
	{
		return;
	}

	FVector Start = FVector::ZeroVector;
	FVector Direction = FVector::ForwardVector;
	if (const APlayerController* PlayerController = World->GetFirstPlayerController())
	{
		int32 SizeX = 0;
		int32 SizeY = 0;
		PlayerController->GetViewportSize(SizeX, SizeY);
		// Deprojecting the viewport centre gives the ray through the middle of the screen.
		PlayerController->DeprojectScreenPositionToWorld(static_cast<float>(SizeX) * 0.5f,
														 static_cast<float>(SizeY) * 0.5f, Start, Direction);
	}
	else if (const USceneComponent* Root = Owner->GetRootComponent())
	{
		Start = Root->GetComponentLocation();
		Direction = Root->GetForwardVector();
	}
	// Direction is a unit vector, so InteractionRange is the trace length in world units.
	const FVector End = Start + Direction * InteractionRange;

	FCollisionQueryParams Params;
	// The owner is ignored so the trace does not stop on the interacting actor itself.
	Params.AddIgnoredActor(Owner);
	FHitResult Hit;
	World->LineTraceSingleByChannel(Hit, Start, End, InteractionTraceChannel.GetValue(), Params);
	AActor* HitActor = Hit.GetActor();

	AActor* PreviousFocus = GetFocusedActor();
	// If the hit is the same actor as last tick, no events are sent again.
	if (HitActor != nullptr && HitActor == PreviousFocus)
	{
		return;
	}
	// Focus is cleared before the end event, so a miss or a non-interactive hit leaves nothing
	// focused.
	FocusedActor = nullptr;
	if (PreviousFocus != nullptr)
	{
		IInteractionInterface::Execute_OnEndFocus(PreviousFocus);
	}
	// Only actors implementing the interface take focus; other hits end the previous focus without
	// starting a new one.
	if (HitActor != nullptr && HitActor->GetClass()->ImplementsInterface(UInteractionInterface::StaticClass()))
	{
		FocusedActor = HitActor;
		IInteractionInterface::Execute_OnBeginFocus(HitActor);
	}
}

void UAdInteractorComponent::Interact()
{
	if (AActor* Focused = GetFocusedActor())
	{
		IInteractionInterface::Execute_OnInteract(Focused, GetOwner());
	}
}
