#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "DecalComponent.generated.h"

class UMaterialInterface;

/**
 * Projects a material onto the surfaces inside a box: DecalSize is the box's half-size, projected along the
 * component's X axis.
 */
UCLASS(ClassGroup = Rendering, meta = (BlueprintSpawnableComponent))
class UDecalComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UDecalComponent();

	/** The material projected. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Decal")
	TObjectPtr<UMaterialInterface> DecalMaterial;

	/** Half-size of the projection box; the bounds follow it at the next transform change. */
	FVector DecalSize = FVector(128.0, 256.0, 256.0);

	/** Sets the material and marks the render state dirty. */
	void SetDecalMaterial(UMaterialInterface* NewDecalMaterial);
	UMaterialInterface* GetDecalMaterial() const { return DecalMaterial; }

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
};
