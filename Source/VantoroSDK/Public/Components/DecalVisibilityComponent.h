#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Components/VisibilityComponentBase.h"
#include "DecalVisibilityComponent.generated.h"

class UBoxComponent;

/**
 * Measures a banner drawn by a decal, whose volume is the owner's box component; the front faces along the owner's
 * forward vector. Otherwise the banner component's twin.
 */
UCLASS()
class VANTOROSDK_API UDecalVisibilityComponent : public UVisibilityComponentBase
{
	GENERATED_BODY()

public:
	UDecalVisibilityComponent(const FObjectInitializer& ObjectInitializer);

	/** The angle between the camera's view and the decal's front, in degrees. */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	float CalculateViewingAngle(APlayerController* PlayerController);

	/** Whether the camera is on the back side of the decal (or cannot be asked). */
	UFUNCTION(BlueprintCallable, Category = "Visibility")
	bool IsCameraBehindPlane(APlayerController* PlayerController);

	/** Whether the camera looks the way the decal faces (or cannot be asked). */
	UFUNCTION()
	bool IsCameraTurnedAway(APlayerController* PlayerController);

	/** The share of the viewport, in percent, that the decal's front face covers; 0 when hidden or occluded. */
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
	/** The 4 world corners of the box's minus-X face. */
	TArray<FVector> GetFrontFaceCorners(UBoxComponent* Box, AActor* Owner) const;
	/** The forward vector of the owner's root, or +X. */
	FVector GetFrontDirection() const;

	/** The owner's box, found at BeginPlay: the decal's measured volume. */
	UPROPERTY()
	TObjectPtr<UBoxComponent> BoundsComponent;
	FTrackAdEngagementInput AdEngagementInput;
};
