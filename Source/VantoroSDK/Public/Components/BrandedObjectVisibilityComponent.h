#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Components/VisibilityComponentBase.h"
#include "BrandedObjectVisibilityComponent.generated.h"

/** Curvature samples of a mesh. */
USTRUCT()
struct VANTOROSDK_API FCurvatureData
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<float> Curvatures;

	UPROPERTY()
	TArray<int32> SampledIndices;
};

/**
 * Measures a branded 3D object on the owner's procedural mesh: visible when one of four representative surface
 * points can be seen, its coverage the convex hull of its bounds box as the camera sees it. Samples go to the game
 * instance's subsystem when tracking stops and when the owner leaves play, each sample once.
 */
UCLASS()
class VANTOROSDK_API UBrandedObjectVisibilityComponent : public UVisibilityComponentBase
{
	GENERATED_BODY()

public:
	UBrandedObjectVisibilityComponent(const FObjectInitializer& ObjectInitializer);

	/** Starts tracking, then takes the mesh's sample points and bounds corners afresh. */
	virtual void StartTrackingVisibility(const FString& ViewId) override;
	virtual void StopTrackingVisibility() override;

	/** The samples taken since the last handover. */
	const FTrackBrandedObjectEngagementInput& GetBrandedObjectEngagementInput() const
	{
		return BrandedObjectEngagementInput;
	}

protected:
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

private:
	friend struct FBrandedObjectVisibilityTestAccess;

	virtual void CalculateVisibility() override;
	virtual void SaveAdTrackingData() override;

	/** Whether the object lies behind the camera's view direction (or the camera cannot be asked). */
	bool IsCameraTurnedAway(UProceduralMeshComponent* Mesh, APlayerController* PlayerController) const;
	static bool IsBehindCamera(const UProceduralMeshComponent& Mesh, const APlayerCameraManager& Camera);
	/** The convex hull of screen points by gift wrapping; fewer than 3 points come back as they are. */
	TArray<FVector2D> CalculateConvexHull(const TArray<FVector2D>& Points) const;
	/** The area of a simple polygon (shoelace formula). */
	float CalculatePolygonArea(const TArray<FVector2D>& Polygon) const;
	/** 1 for a clockwise turn P, Q, R on screen (y down), -1 for the other, 0 for collinear points. */
	int32 Orientation(const FVector2D& P, const FVector2D& Q, const FVector2D& R) const;
	float CalculateViewingAngle(UProceduralMeshComponent* Mesh, APlayerController* PlayerController) const;
	/** Whether a visibility trace from the first player's camera to Point is blocked. */
	bool IsOccluded(const FVector& Point) const;

	/** Hands the samples taken since the last handover to the subsystem. */
	void HandOverEngagement();

	/** The 8 world corners of the mesh's bounds at the last start of tracking. */
	TArray<FVector> BoxCorners;
	TArray<FVector> SamplePoints;
	FTrackBrandedObjectEngagementInput BrandedObjectEngagementInput;
};
