/*
 * Seeds the cached view's field of view from DefaultFOV at construction and again when bound to a
 * controller.
 */
#include "Camera/PlayerCameraManager.h"

#include "GameFramework/PlayerController.h"

APlayerCameraManager::APlayerCameraManager()
{
	CameraCachePOV.FOV = DefaultFOV;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	CameraCachePOV.FOV = DefaultFOV;
}
