#pragma once

#include "API/Data/GameAPIDataStructs.h"
#include "Actors/AdBase.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "BrandedObjectPlacement.generated.h"

class UBoxComponent;
class UBrandedObjectVisibilityComponent;
class UMaterial;
class UProceduralMeshComponent;
class UTexture2D;
class UVantAPISubsystem;

/**
 * A branded 3D object: the OBJ model served for its placement, built as a procedural mesh, textured, scaled
 * uniformly into TargetBoundingBox (centred, standing on its floor) and tracked while it is shown.
 */
UCLASS()
class VANTOROSDK_API ABrandedObjectPlacement : public AAdBase
{
	GENERATED_BODY()
	friend struct FBrandedPlacementShared;

public:
	ABrandedObjectPlacement();

	/** Receives the served model. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBrandedObject")
	TObjectPtr<UProceduralMeshComponent> ProceduralMeshComponent;

	/** Measures how much of the shown model the player sees. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBrandedObject")
	TObjectPtr<UBrandedObjectVisibilityComponent> BrandedObjectVisibilityComponent;

private:
	/** The box the model is fitted into. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Instanced, Category = "AdBrandedObject",
			  meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UBoxComponent> TargetBoundingBox;

public:
	/** Parent of the material instance put on the model. */
	UPROPERTY(EditAnywhere, Category = "AdBrandedObject")
	UMaterial* Material = nullptr;

	/** The texture of the shown object, or null. */
	UPROPERTY(EditAnywhere, Category = "AdBrandedObject")
	TObjectPtr<UTexture2D> ObjTexture;

	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** Removes the shown object: tracking stops, the mesh is cleared, the next served record is taken. */
	virtual void StopServingAd() override;

	/** Takes the placement id from the row and names the actor after it in the editor. */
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

	/** Whether the mesh holds at least one triangle. */
	bool HasTriangles() const;

	TWeakObjectPtr<UVantAPISubsystem> Subsystem;
	FServeBrandedObjectData ServeData;
};
