#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "Components/ActorComponent.h"
#include "Engine/TimerHandle.h"
#include "VisibilityComponentBase.generated.h"

class APlayerCameraManager;
class APlayerController;
class UProceduralMeshComponent;

/** One mesh vertex while representative points are chosen: its world position and its nearest cluster centre. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FSamplePoint
{
	GENERATED_BODY()

	FVector Position = FVector::ZeroVector;
	/** -1 before the first assignment. */
	int32 ClusterIndex = -1;
};

/**
 * The base of the exposure-tracking components. Once an ad is shown, StartTrackingVisibility takes the service's
 * advertisement settings and runs CalculateVisibility on a looping world timer; each subclass measures its ad there
 * and records a sample when enough of the screen is covered. The component itself never ticks.
 */
UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class VANTOROSDK_API UVisibilityComponentBase : public UActorComponent
{
	GENERATED_BODY()

public:
	UVisibilityComponentBase(const FObjectInitializer& ObjectInitializer);

	/** Starts (or restarts) measuring on the timer, with the settings of the advertisement configuration. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	virtual void StartTrackingVisibility(const FString& ViewId);

	/** Ends the timer. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	virtual void StopTrackingVisibility();

	/** One measurement; the timer's target. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	virtual void CalculateVisibility();

	/** (Re)starts the looping timer with a period of Duration seconds; a period of 0 or less changes nothing. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	void SetVisibilityTimer(float Duration);

	virtual void TickComponent(float DeltaTime, ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction) override;

	/** The 8 corners of a box, X varying fastest, then Y, then Z. */
	TArray<FVector> GetBoxCorners(const FBox& Box) const;

	/** Screen coverage of the last measurement, in percent of the viewport; 0 when it did not get that far. */
	float GetScreenCoveragePercentage() const { return ScreenCoveragePercentage; }
	/** Viewing angle of the last measurement, in degrees. */
	float GetViewingAngle() const { return ViewingAngle; }
	float GetScreenCoverageThreshold() const { return ScreenCoverageThreshold; }
	const FString& GetViewId() const { return ViewId; }
	/** Whether the sampling timer runs. */
	bool IsTrackingVisibility() const;

protected:
	friend struct FVisibilityComponentTestAccess;

	virtual void BeginPlay() override;

	/** Appends one sample to the subclass's engagement record. */
	virtual void SaveAdTrackingData();

	/** The 8 world corners of the mesh's local bounds; empty for no mesh. */
	TArray<FVector> GetBoxCornersFromProceduralMesh(UProceduralMeshComponent* Mesh) const;
	/** The 4 corners of the box's minimum-X face. */
	TArray<FVector> GetPlaneCornersFromBox(const FBox& Box) const;
	/** The 4 world corners of the minimum-X face of the mesh's local bounds; empty for no mesh. */
	TArray<FVector> GetPlaneCornersFromProceduralMesh(UProceduralMeshComponent* Mesh) const;

	/**
	 * Whether something other than the owner blocks the visibility trace from the player's camera to Point. No
	 * controller or camera counts as occluded.
	 */
	bool IsPointOcludedByNonTransparentObject(const FVector& Point, APlayerController* PlayerController) const;

	/** The occlusion test's camera and trace settings, looked up once for the several points of one measurement. */
	struct FOcclusionQuery
	{
		UWorld* World = nullptr;
		FVector CameraLocation = FVector::ZeroVector;
		FCollisionQueryParams Params;
	};
	/** False without a controller, camera or world: then every point counts as occluded. */
	bool MakeOcclusionQuery(APlayerController* PlayerController, FOcclusionQuery& OutQuery) const;
	/** The same from the player's camera manager. */
	bool MakeOcclusionQuery(const APlayerCameraManager* Camera, FOcclusionQuery& OutQuery) const;
	/** IsPointOcludedByNonTransparentObject with the lookups of Query. */
	static bool IsOccludedFrom(const FOcclusionQuery& Query, const FVector& Point, const AActor* Owner);

	/**
	 * Up to NumPoints (at most 8) points spread over section 0 of the mesh, in world space: the vertices nearest to
	 * the bounds' corners, ordered farthest first and refined by two k-means passes over every vertex.
	 */
	TArray<FVector> SamplePointsOnMesh(UProceduralMeshComponent* Mesh, int32 NumPoints) const;

	/** The seconds of play of the component's world, as a sample's whole milliseconds; 0 without a world. */
	int32 GetPlayTimeMilliseconds() const;

	/** The construction defaults of the flat-surface measurements. */
	void InitSurfaceDefaults();
	/** Clears the results of the last measurement before the next. */
	void ResetMeasurement();
	/**
	 * Whether the player's camera sees the front of a surface at Location facing Front; when it does, ViewingAngle
	 * holds the angle.
	 */
	bool MeasureFacingAngle(APlayerController* PlayerController, const FVector& Location, const FVector& Front);
	/** Keeps Coverage as the measurement's and records a sample when it reaches the threshold. */
	void RecordCoverage(float Coverage, const FVector& Location);

	/** The owner's procedural mesh, found at BeginPlay; null without one. */
	UProceduralMeshComponent* GetProceduralMesh() const { return ProceduralMesh; }

private:
	/** The owner's procedural mesh, found at BeginPlay. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Setup", meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UProceduralMeshComponent> ProceduralMesh;

protected:

	/** The sampling period, in seconds. */
	UPROPERTY(BlueprintReadOnly, Category = "Visibility")
	float VisibilityTimer = 0.2f;

	UPROPERTY(BlueprintReadOnly, Category = "Visibility")
	float ViewportPercentage = 0.f;

	/** The result of the last visibility test. */
	UPROPERTY(BlueprintReadOnly, Category = "Visibility")
	bool bIsVisible = false;

	UPROPERTY(BlueprintReadOnly, Category = "Visibility")
	bool bIsOccluded = false;

	UPROPERTY(BlueprintReadOnly, Category = "Visibility")
	bool bIsRightAngle = false;

	/** The configuration's angle threshold, in degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Visibility", meta = (ClampMin = "0", ClampMax = "90"))
	float RightAngleTolerance = 0.f;

	FTimerHandle VisibilityTimerHandle;
	/** Screen coverage of the last measurement, in percent of the viewport. */
	float ScreenCoveragePercentage = 0.f;
	/** Least coverage, in percent, that records a sample. */
	float ScreenCoverageThreshold = 1.5f;
	/** Viewing angle of the last measurement, in degrees. */
	float ViewingAngle = 0.f;
	/** The view id of the last start of tracking. */
	FString ViewId;
	/** Tracking was asked for before the advertisement configuration arrived: it starts when it does. */
	bool bAwaitingConfig = false;
	FString ViewIdAwaitingConfig;
};
