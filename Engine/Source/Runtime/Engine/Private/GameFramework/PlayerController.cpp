/*
 * Implements a player controller that, once its components are initialized, registers with its
 * world and spawns its own camera manager, and undoes both when destroyed. SetPlayer links the
 * controller and the player to each other. The view point comes from the camera manager, with the
 * actor's own transform as a fallback. The viewport size comes from the local player's viewport
 * client, with zero as a fallback.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"

APlayerController::APlayerController()
{
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
		// Registration and the camera manager only happen inside a world; without one, neither is
		// done.
		SpawnPlayerCameraManager();
	}
}

void APlayerController::Destroyed()
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	// The camera manager is destroyed along with its controller, and the pointer is cleared.
	if (PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	Super::Destroyed();
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	UClass* CameraClass =
		PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	PlayerCameraManager = World ? World->SpawnActor<APlayerCameraManager>(CameraClass) : nullptr;
	if (PlayerCameraManager)
	{
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	check(InPlayer != nullptr);
	Player = InPlayer;
	InPlayer->PlayerController = this;
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
	return Cast<ULocalPlayer>(Player);
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
	// Both sizes stay zero when there is no local player or viewport client; otherwise the float
	// sizes are truncated to int.
	SizeX = 0;
	SizeY = 0;
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	if (LocalPlayer && LocalPlayer->ViewportClient)
	{
		FVector2D ViewportSize;
		LocalPlayer->ViewportClient->GetViewportSize(ViewportSize);
		SizeX = static_cast<int32>(ViewportSize.X);
		SizeY = static_cast<int32>(ViewportSize.Y);
	}
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
													   FVector& WorldDirection) const
{
	return UGameplayStatics::DeprojectScreenToWorld(this, FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
}

void APlayerController::GetPlayerViewPoint(FVector& Location, FRotator& Rotation) const
{
	// Uses the camera manager's view when one exists, and otherwise the controller's own location
	// and rotation.
	if (PlayerCameraManager)
	{
		Location = PlayerCameraManager->GetCameraLocation();
		Rotation = PlayerCameraManager->GetCameraRotation();
	}
	else
	{
		Location = GetActorLocation();
		Rotation = GetActorRotation();
	}
}
