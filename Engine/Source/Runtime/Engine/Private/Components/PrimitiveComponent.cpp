/*
 * Holds collision settings (enabled mode, object channel, per-channel responses) behind plain
 * setters and getters, and gives base behavior for materials and traces: no materials, and traces
 * that never hit. Shapes such as the box override these.
 */
#include "Components/PrimitiveComponent.h"

UPrimitiveComponent::UPrimitiveComponent() = default;

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32) const
{
	return nullptr;
}

void UPrimitiveComponent::SetMaterial(int32, UMaterialInterface*) {}

int32 UPrimitiveComponent::GetNumMaterials() const
{
	return 0;
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	ObjectType = Channel;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	CollisionResponses.SetResponse(Channel, NewResponse);
}

// Overwrites every channel, so any per-channel response must be set after this call.
void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	CollisionResponses.SetAllChannels(NewResponse);
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
	return CollisionResponses.GetResponse(Channel);
}

bool UPrimitiveComponent::LineTraceComponent(FHitResult&, const FVector, const FVector, const FCollisionQueryParams&)
{
	return false;
}
