#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MaterialBillboardComponent.generated.h"

class UMaterialInterface;

/** One camera-facing sprite of a material billboard. */
USTRUCT(BlueprintType)
struct FMaterialSpriteElement
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Sprite")
	TObjectPtr<UMaterialInterface> Material;

	/** Width of the sprite in world units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Sprite")
	float BaseSizeX = 32.f;

	/** Height of the sprite in world units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Sprite")
	float BaseSizeY = 32.f;
};

/** Sprites drawn with materials, always facing the camera. It takes part in no collision. */
UCLASS(ClassGroup = Rendering, meta = (BlueprintSpawnableComponent))
class UMaterialBillboardComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UMaterialBillboardComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Sprite")
	TArray<FMaterialSpriteElement> Elements;

	/** The element's material; null for an index without an element. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	/** Sets the element's material and marks the render state dirty; an index without an element does nothing. */
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	virtual int32 GetNumMaterials() const override { return Elements.Num(); }
};
