#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

class UMaterialInterface;

/** A primitive drawn from mesh data, with one material slot per element. */
UCLASS(Abstract)
class UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UMeshComponent();

	/** The materials set per element; an element without one is drawn with the mesh's own. */
	UPROPERTY(EditAnywhere, Category = "Rendering")
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	/** The material set on the element; null when none is set. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	/** Sets the element's material, growing the slots as needed; a negative index does nothing. */
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
};
