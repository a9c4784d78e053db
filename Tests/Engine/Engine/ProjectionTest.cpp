/*
 * Checks world-to-screen projection and screen-to-world deprojection against a PIE host's player
 * controller and its 1920 x 1080 game viewport. The fixture places the scene's camera. Tests then
 * project fixed world points, re-aim the camera first, or deproject pixels and project the
 * resulting points back. Projection fails for points behind or on the camera's plane, for a null
 * player and for a zero-size viewport. The last test checks that the player controller, local
 * player, camera manager and game instance are reachable from the world or the player.
 */
#include "EngineHost.h"
#include "HostScene.h"

#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
/** A 1920 x 1080 viewport with the camera at the origin looking along +X with a 90 degree field of view. */
class ProjectionTest : public testing::Test
{
protected:
	// Scene takes Host, so Host must be built first. Member declaration order below fixes that
	// construction order.
	ProjectionTest() : Host(EWorldType::PIE), Scene(Host)
	{
		Scene.PlaceCamera(FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
	}

	// Fetched from the host on each call, so it reflects the current player after the camera moves
	// or the player is destroyed.
	APlayerController* Player() const { return Host.GetPlayerController(); }

	FEngineHost Host;
	FHostScene Scene;
};

// One projection case: the world point, whether projection succeeds, and the expected pixel.
struct FProjectionCase
{
	const char* Name;
	FVector World;
	bool bProjects;
	FVector2D Screen;
};
} // namespace

TEST_F(ProjectionTest, ProjectsWithTheCamerasFieldOfViewAndTheViewportsAspect)
{
	// Half the vertical extent at depth 1000: tan(45 degrees) * 1000 * 1080 / 1920.
	const double HalfHeight = 1000.0 * 1080.0 / 1920.0;
	// At depth 1000 with tan(45) = 1, the horizontal half-extent is 1000. So y = 1000 maps to x =
	// 960 + 960 = 1920, and y = 2000 maps to 2880. For (500, -250, 125), x = 960 - 960 * 250 / 500
	// = 480. The vertical half-extent at depth 500 is 281.25, so y = 540 - 540 * 125 / 281.25 =
	// 300.
	const FProjectionCase Cases[] = {
		{"screen centre", FVector(1000.0, 0.0, 0.0), true, FVector2D(960.0, 540.0)},
		{"right edge", FVector(1000.0, 1000.0, 0.0), true, FVector2D(1920.0, 540.0)},
		{"top edge, y down", FVector(1000.0, 0.0, HalfHeight), true, FVector2D(960.0, 0.0)},
		{"in front, up and to the left", FVector(500.0, -250.0, 125.0), true, FVector2D(480.0, 300.0)},
		{"off screen to the right still projects", FVector(1000.0, 2000.0, 0.0), true, FVector2D(2880.0, 540.0)},
		{"behind the camera", FVector(-100.0, 0.0, 0.0), false, FVector2D(-1.0, -1.0)},
		{"on the camera's plane", FVector(0.0, 100.0, 0.0), false, FVector2D(-1.0, -1.0)},
	};
	for (const FProjectionCase& Case : Cases)
	{
		// Starts at (-1, -1) because the failing cases expect the output left untouched.
		FVector2D Screen(-1.0, -1.0);
		EXPECT_EQ(UGameplayStatics::ProjectWorldToScreen(Player(), Case.World, Screen, false), Case.bProjects)
			<< Case.Name;
		EXPECT_NEAR(Screen.X, Case.Screen.X, 1e-6) << Case.Name;
		EXPECT_NEAR(Screen.Y, Case.Screen.Y, 1e-6) << Case.Name;
	}
}

TEST_F(ProjectionTest, FollowsTheCameraAndNeedsAViewport)
{
	// The camera sits 100 units up, turned to yaw 90 to face +Y, with a 60 degree field of view. A
	// point straight ahead at the camera's height lands at the centre.
	Scene.PlaceCamera(FVector(0.0, 0.0, 100.0), FRotator(0.0, 90.0, 0.0), 60.f);
	FVector2D Screen;
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Player(), FVector(0.0, 500.0, 100.0), Screen));
	EXPECT_NEAR(Screen.X, 960.0, 1e-6);
	EXPECT_NEAR(Screen.Y, 540.0, 1e-6);
	// Turned to +Y, world +X is on the camera's left.
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Player(), FVector(100.0, 500.0, 100.0), Screen));
	EXPECT_LT(Screen.X, 960.0);
	// This point lies behind the turned camera, so it does not project.
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(Player(), FVector(0.0, -500.0, 100.0), Screen));

	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(nullptr, FVector(0.0, 500.0, 100.0), Screen));
	// Unlike the behind-camera cases in the first test, a null player zeroes the output.
	EXPECT_EQ(Screen, FVector2D::ZeroVector);

	int32 SizeX = 0;
	int32 SizeY = 0;
	Player()->GetViewportSize(SizeX, SizeY);
	EXPECT_EQ(SizeX, 1920);
	EXPECT_EQ(SizeY, 1080);
	// With a zero-size viewport, projection fails even for the point that projected to the centre
	// above.
	Host.GetEngine()->GameViewport->SetViewportSize(FIntPoint(0, 0));
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(Player(), FVector(0.0, 500.0, 100.0), Screen));
}

TEST_F(ProjectionTest, DeprojectionInvertsProjectionFromTheNearPlane)
{
	// An off-axis camera with a 75 degree field of view. The pixels include both corners of the
	// 0..1919 by 0..1079 range.
	Scene.PlaceCameraLookingAt(FVector(-300.0, 200.0, 50.0), FVector(400.0, -100.0, 150.0), 75.f);
	const FVector2D Pixels[] = {FVector2D(960.0, 540.0), FVector2D(0.0, 0.0), FVector2D(1919.0, 1079.0),
								FVector2D(300.0, 800.0)};
	for (const FVector2D& Pixel : Pixels)
	{
		FVector Origin;
		FVector Direction;
		ASSERT_TRUE(Player()->DeprojectScreenPositionToWorld(static_cast<float>(Pixel.X), static_cast<float>(Pixel.Y),
															 Origin, Direction));
		EXPECT_NEAR(Direction.Size(), 1.0, 1e-9);
		FVector2D Screen;
		// Any point along the ray, here 700 units out, must project back to its source pixel
		// within 1e-4.
		ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Player(), Origin + Direction * 700.0, Screen));
		EXPECT_NEAR(Screen.X, Pixel.X, 1e-4);
		EXPECT_NEAR(Screen.Y, Pixel.Y, 1e-4);
	}

	// The centre ray starts on the near plane, ten units along the view direction.
	Scene.PlaceCamera(FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
	FVector Origin;
	FVector Direction;
	ASSERT_TRUE(Player()->DeprojectScreenPositionToWorld(960.f, 540.f, Origin, Direction));
	EXPECT_TRUE(Origin.Equals(FVector(10.0, 0.0, 0.0), 1e-9));
	EXPECT_TRUE(Direction.Equals(FVector(1.0, 0.0, 0.0), 1e-9));
}

TEST_F(ProjectionTest, PlayersAndCamerasAreFoundFromAnyContextObject)
{
	UWorld* World = Host.GetWorld();
	EXPECT_EQ(World->GetFirstPlayerController(), Player());
	EXPECT_EQ(World->GetFirstLocalPlayerFromController(), Host.GetLocalPlayer());
	EXPECT_EQ(Host.GetLocalPlayer()->GetPlayerController(World), Player());
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Player());
	// With a single player, index 1 finds no controller.
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Player(), 1), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Player(), 0), Player()->PlayerCameraManager);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(nullptr, 0), nullptr);
	EXPECT_EQ(UGameplayStatics::GetGameInstance(Player()), Host.GetGameInstance());

	// Destroying the only player controller leaves the world with no first controller and no local
	// player found through it.
	Player()->Destroy();
	EXPECT_EQ(World->GetFirstPlayerController(), nullptr);
	EXPECT_EQ(World->GetFirstLocalPlayerFromController(), nullptr);
}
