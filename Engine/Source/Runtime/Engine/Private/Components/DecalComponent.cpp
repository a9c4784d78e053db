/*
 * Projects a material as a decal; a new material marks render state dirty, and bounds treat
 * DecalSize as half extents with its length as the sphere radius.
 */
#include "Components/DecalComponent.h"

#include "Materials/MaterialInterface.h"

UDecalComponent::UDecalComponent()
{
	UpdateBounds();
}

void UDecalComponent::SetDecalMaterial(UMaterialInterface* NewDecalMaterial)
{
	DecalMaterial = NewDecalMaterial;
	MarkRenderStateDirty();
}

FBoxSphereBounds UDecalComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return FBoxSphereBounds(FVector::ZeroVector, DecalSize, DecalSize.Size()).TransformBy(LocalToWorld);
}
