#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Components/VisibilityComponentBase.h"
#include "BannerVisibilityComponent.generated.h"

/**
 * Measures a flat banner drawn on the owner's procedural mesh: whether the player sees its front, at which angle,
 * and how much of the screen it covers. Samples go to the game instance's subsystem when tracking stops and when
 * the owner leaves play, each sample once.
 */
UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class VANTOROSDK_API UBannerVisibilityComponent : public UVisibilityComponentBase
{
	GENERATED_BODY()

public:
	UBannerVisibilityComponent(const FObjectInitializer& ObjectInitializer);

	/** The angle between the camera's view and the banner's front, in degrees: 0 head on, 90 along the surface. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	float CalculateViewingAngle(UProceduralMeshComponent* PlaneActor, APlayerController* PlayerController);

	/** Whether the camera is on the back side of the banner (or cannot be asked). */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	bool IsCameraBehindPlane(UProceduralMeshComponent* PlaneActor, APlayerController* PlayerController);

	/** Whether the camera looks the way the banner faces, away from its front (or cannot be asked). */
	UFUNCTION()
	bool IsCameraTurnedAway(UProceduralMeshComponent* PlaneActor, APlayerController* PlayerController);

	/** The share of the viewport, in percent, that the banner covers; 0 when a corner of its face is occluded. */
	float CalculateTrackingData();

	virtual void TickComponent(float DeltaTime, ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction) override;
	virtual void StopTrackingVisibility() override;
	virtual void CalculateVisibility() override;

	/** The samples taken since the last handover. */
	const FTrackAdEngagementInput& GetAdEngagementInput() const { return AdEngagementInput; }

protected:
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void SaveAdTrackingData() override;

private:
	FTrackAdEngagementInput AdEngagementInput;
};
