/*
 * A billboard with per-element materials and no collision. Material access covers only existing
 * elements: an out-of-range read gives null and an out-of-range write does nothing, so the element
 * list never grows here.
 */
#include "Components/MaterialBillboardComponent.h"

#include "Materials/MaterialInterface.h"

UMaterialBillboardComponent::UMaterialBillboardComponent()
{
	SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

UMaterialInterface* UMaterialBillboardComponent::GetMaterial(int32 ElementIndex) const
{
	return Elements.IsValidIndex(ElementIndex) ? Elements[ElementIndex].Material.Get() : nullptr;
}

void UMaterialBillboardComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (Elements.IsValidIndex(ElementIndex))
	{
		Elements[ElementIndex].Material = Material;
		MarkRenderStateDirty();
	}
}
