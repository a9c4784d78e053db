#pragma once

#include "API/Data/GameAPIDataStructs.h"
#include "Actors/AdBase.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "BrandedObjectPlacement2D.generated.h"

class UBoxComponent;
class UBrandedObjectVisibilityComponent;
class UMaterial;
class UMaterialBillboardComponent;
class UTexture2D;
class UVantAPISubsystem;

/**
 * A branded object shown as a flat picture: the served texture on a camera-facing billboard, sized to the
 * texture's aspect inside TargetBoundingBox's X and Y, and tracked while it is shown.
 */
UCLASS()
class VANTOROSDK_API ABrandedObjectPlacement2D : public AAdBase
{
	GENERATED_BODY()
	friend struct FBrandedPlacementShared;

public:
	ABrandedObjectPlacement2D();

	/** Shows the texture; its first sprite element is sized to it. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBrandedObject")
	TObjectPtr<UMaterialBillboardComponent> BillboardSpriteComponent;

	/** Measures how much of the shown picture the player sees. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBrandedObject")
	TObjectPtr<UBrandedObjectVisibilityComponent> BrandedObjectVisibilityComponent;

private:
	/** The box whose X and Y half-size bound the billboard. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Instanced, Category = "AdBrandedObject",
			  meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UBoxComponent> TargetBoundingBox;

public:
	/** Parent of the material instance put on the billboard; its texture parameter is "Texture". */
	UPROPERTY(EditAnywhere, Category = "AdBrandedObject")
	UMaterial* Material = nullptr;

	/** The texture of the shown picture, or null. */
	UPROPERTY(EditAnywhere, Category = "AdBrandedObject")
	TObjectPtr<UTexture2D> ObjTexture;

	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** Removes the shown picture from the record: tracking stops, the next served record is taken. */
	virtual void StopServingAd() override;

	/** Takes the placement id from the row. */
	UFUNCTION(BlueprintCallable, Category = "AdBrandedObject")
	virtual void SetupAd() override;

	/** Asks the subsystem for this placement's object. */
	virtual void ServeAd() override;

	/** A copy of the actor's row; a default row when it has none. */
	UFUNCTION(BlueprintCallable, Category = "AdBrandedObject")
	FBrandedObjectPlacementData GetPlacementData();

	/** A copy of the shown record; empty when nothing is shown. */
	UFUNCTION(BlueprintCallable, Category = "AdBrandedObject")
	FServeBrandedObjectData GetServeData();

protected:
	virtual void BeginPlay() override;

private:
	/** Shows a served record meant for this placement, unless one is shown already. */
	UFUNCTION()
	void OnBrandedObjectServedResponse(const FString& ObjFilePath, const FString& TextureFilePath,
									   const FServeBrandedObjectData& BOPlacementData);

	void FitObjectInBoundingBox();

	TWeakObjectPtr<UVantAPISubsystem> Subsystem;
	FServeBrandedObjectData ServeData;
};
