/*
 * An actor component that never ticks: its constructor turns ticking off.
 */
#include "Components/InteractionComponent.h"

UInteractionComponent::UInteractionComponent(const FObjectInitializer&) : UActorComponent()
{
	PrimaryComponentTick.bCanEverTick = false;
}
