/*
 * Shapes the host's first-client world for tests. AddWall spawns a bare actor whose root is a
 * blocking static box. The camera helpers write a view into the player camera manager's cache, so
 * they need a game or PIE host that has a player controller.
 */
#include "HostScene.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/BoxComponent.h"
#include "GameFramework/PlayerController.h"

#include <cmath>

FHostScene::FHostScene(FEngineHost& InHost) : Host(InHost) {}

AActor* FHostScene::AddWall(const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation)
{
	AActor* Wall = GetWorld()->SpawnActor<AActor>(AActor::StaticClass(), Center, Rotation);
	UBoxComponent* Box = NewObject<UBoxComponent>(Wall, FName(TEXT("WallBox")));
	Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
	Box->SetCollisionObjectType(ECC_WorldStatic);
	Box->SetCollisionResponseToAllChannels(ECR_Block);
	// HalfExtent is half the size: (100, 100, 10) gives a box 200 by 200 by 20 units.
	Box->SetBoxExtent(HalfExtent);
	Wall->SetRootComponent(Box);
	Box->RegisterComponent();
	// The transform is set once the box is the root, since an actor without a root component has
	// nothing to hold it.
	Wall->SetActorTransform(FTransform(Rotation, Center));
	return Wall;
}

void FHostScene::PlaceCamera(const FVector& Location, const FRotator& Rotation, float FOVDegrees)
{
	APlayerController* Controller = Host.GetPlayerController();
	checkf(Controller && Controller->PlayerCameraManager, TEXT("The scene's world has no player camera"));
	FMinimalViewInfo View;
	View.Location = Location;
	View.Rotation = Rotation;
	View.FOV = FOVDegrees;
	Controller->PlayerCameraManager->SetCameraCachePOV(View);
}

void FHostScene::PlaceCameraLookingAt(const FVector& Location, const FVector& Target, float FOVDegrees)
{
	const FVector Direction = (Target - Location).GetSafeNormal();
	// Pitch comes from the rise over the horizontal length, and yaw from the direction in the
	// plane. For example, looking from the origin at (100, 0, 100) gives pitch 45 and yaw 0. When
	// the target equals the location, the direction is zero and both angles are 0.
	const FRotator Rotation(FMath::RadiansToDegrees(std::atan2(Direction.Z, Direction.Size2D())),
							FMath::RadiansToDegrees(std::atan2(Direction.Y, Direction.X)), 0.0);
	PlaceCamera(Location, Rotation, FOVDegrees);
}
