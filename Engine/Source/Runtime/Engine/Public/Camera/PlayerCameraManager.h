#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Camera/CameraTypes.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

/**
 * The camera of one player controller. The stand-in computes no view from a view target: the point of view is
 * the one last given to SetCameraCachePOV (by the host), the location and rotation zero and a 90 degree field of
 * view until then.
 */
UCLASS(NotPlaceable, Transient, BlueprintType, Blueprintable, Config = Engine)
class APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager();

	/** The field of view of a new camera, in degrees. */
	float DefaultFOV = 90.f;

	FVector GetCameraLocation() const { return CameraCachePOV.Location; }
	FRotator GetCameraRotation() const { return CameraCachePOV.Rotation; }
	/** The horizontal field of view, in degrees. */
	float GetFOVAngle() const { return CameraCachePOV.FOV; }
	const FMinimalViewInfo& GetCameraCacheView() const { return CameraCachePOV; }
	void SetCameraCachePOV(const FMinimalViewInfo& InPOV) { CameraCachePOV = InPOV; }

	/** Ties the camera to its controller. */
	void InitializeFor(APlayerController* PC);
	APlayerController* GetOwningPlayerController() const { return PCOwner; }

private:
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PCOwner;

	FMinimalViewInfo CameraCachePOV;
};
