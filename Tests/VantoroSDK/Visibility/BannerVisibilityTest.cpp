/*
 * Tests UBannerVisibilityComponent in a scene with a camera, walls and a viewport. The fixture
 * spawns a 100 x 100 banner at the origin facing +X. The tests cover which camera placements
 * produce a sample, screen coverage from the banner's projected area clipped to the viewport, and
 * occlusion of a single corner. They also cover the occlusion trace, which ignores the owner and
 * needs a player controller, the text form of a sample, the inclusive coverage threshold, and
 * hidden banners or a zero-height viewport.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "Components/BannerVisibilityComponent.h"
#include "Components/DecalVisibilityComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "Misc/OutputDeviceCapture.h"

using namespace VisibilityTest;

namespace
{
/** A 100 x 100 banner at the origin facing +X, with its visibility component. */
class BannerVisibilityTest : public FVisibilityTest
{
protected:
	BannerVisibilityTest()
	{
		// QuadVertices takes half extents, so 50 by 50 makes a 100 x 100 quad.
		BannerActor = SpawnMeshActor(FVector::ZeroVector, QuadVertices(50.0, 50.0));
		Banner = AddComponent<UBannerVisibilityComponent>(BannerActor);
	}

	// The number of samples recorded so far, taken from the data array of the engagement input.
	int32 Samples() const { return Banner->GetAdEngagementInput().data.Num(); }

	AActor* BannerActor = nullptr;
	UBannerVisibilityComponent* Banner = nullptr;
};

struct FBannerCameraCase
{
	const char* Name;
	FVector CameraLocation;
	FRotator CameraRotation;
	float ExpectedAngle;
	bool bSampled;
};

struct FBannerCoverageCase
{
	const char* Name;
	double HalfWidth;
	double HalfHeight;
	FVector BannerLocation;
	double CameraDistance;
	float FieldOfView;
	float ExpectedCoverage;
};
} // namespace

TEST_F(BannerVisibilityTest, SamplesOnlyWhenTheCameraLooksAtTheFront)
{
	// For the 60 degree case the camera sits at (100, 173.2, 0), 200 units from the banner. The
	// normal +X and the direction to the camera enclose 60 degrees, and a yaw of -120 points the
	// camera back at the origin.
	const FBannerCameraCase Cases[] = {
		{"in front, looking at it", FVector(100.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 0.f, true},
		{"behind it", FVector(-100.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0), 0.f, false},
		{"in front, turned away", FVector(100.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0), 0.f, false},
		{"at 60 degrees", FVector(100.0, 100.0 * FMath::Sqrt(3.0), 0.0), FRotator(0.0, -120.0, 0.0), 60.f, true},
	};
	Banner->StartTrackingVisibility(TEXT("view"));
	for (const FBannerCameraCase& Case : Cases)
	{
		Scene->PlaceCamera(Case.CameraLocation, Case.CameraRotation);
		const int32 SamplesBefore = Samples();
		TickPeriods(1);
		EXPECT_NEAR(Banner->GetViewingAngle(), Case.ExpectedAngle, 1e-3) << Case.Name;
		EXPECT_EQ(Samples() - SamplesBefore, Case.bSampled ? 1 : 0) << Case.Name;
		// Whenever no sample is taken, the coverage must also read 0.
		if (!Case.bSampled)
		{
			EXPECT_EQ(Banner->GetScreenCoveragePercentage(), 0.f) << Case.Name;
		}
	}
}

TEST_F(BannerVisibilityTest, CoversTheShareOfTheViewportItFillsOnScreen)
{
	// Looking head on from distance D with a 90 degree view, a unit at the banner spans 960 / D pixels.
	const FBannerCoverageCase Cases[] = {
		{"fills the whole screen", 100.0, 56.25, FVector::ZeroVector, 100.0, 90.f, 100.f},
		{"larger than the screen", 300.0, 300.0, FVector::ZeroVector, 100.0, 90.f, 100.f},
		{"960 x 960 pixels", 50.0, 50.0, FVector::ZeroVector, 100.0, 90.f, 100.f * 960.f * 960.f / (1920.f * 1080.f)},
		{"narrower view, farther", 50.0, 50.0, FVector::ZeroVector, 200.0, 60.f, 100.f / 3.f},
		{"half past the right edge", 50.0, 50.0, FVector(0.0, 100.0, 0.0), 100.0, 90.f,
		 100.f * 480.f * 960.f / (1920.f * 1080.f)},
		{"off screen left", 50.0, 50.0, FVector(0.0, -1000.0, 0.0), 100.0, 90.f, 0.f},
		{"off screen right", 50.0, 50.0, FVector(0.0, 1000.0, 0.0), 100.0, 90.f, 0.f},
		{"off screen above", 50.0, 50.0, FVector(0.0, 0.0, 1000.0), 100.0, 90.f, 0.f},
		{"off screen below", 50.0, 50.0, FVector(0.0, 0.0, -1000.0), 100.0, 90.f, 0.f},
	};
	// The fixture's banner is removed, so each case measures only its own banner.
	BannerActor->Destroy();
	for (const FBannerCoverageCase& Case : Cases)
	{
		AActor* Actor = SpawnMeshActor(Case.BannerLocation, QuadVertices(Case.HalfWidth, Case.HalfHeight));
		UBannerVisibilityComponent* Component = AddComponent<UBannerVisibilityComponent>(Actor);
		Scene->PlaceCamera(FVector(Case.CameraDistance, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), Case.FieldOfView);
		// Measured directly, with no tracking and no tick, so no sample is involved.
		Component->CalculateVisibility();
		EXPECT_NEAR(Component->GetScreenCoveragePercentage(), Case.ExpectedCoverage, 1e-3) << Case.Name;
		Actor->Destroy();
	}
}

TEST_F(BannerVisibilityTest, AnOccludedCornerCoversNothing)
{
	// A small block on the ray from the camera to the corner (0, 50, 50), and to no other corner.
	Scene->AddWall(FVector(10.0, 45.0, 45.0), FVector(3.0, 3.0, 3.0));
	// One hidden corner is enough to make the whole coverage 0 and stop any sample, while the
	// viewing angle is still measured.
	Banner->StartTrackingVisibility(TEXT("view"));
	TickPeriods(1);
	EXPECT_EQ(Banner->GetScreenCoveragePercentage(), 0.f);
	EXPECT_NEAR(Banner->GetViewingAngle(), 0.f, 1e-3);
	EXPECT_EQ(Samples(), 0);
}

TEST_F(BannerVisibilityTest, TheOcclusionTestLooksPastTheOwnerAndNeedsACamera)
{
	APlayerController* Player = Host->GetPlayerController();
	// The trace ends on the banner's own mesh, which blocks traces but belongs to the owner.
	EXPECT_FALSE(FVisibilityComponentTestAccess::IsPointOccluded(*Banner, FVector(0.0, 10.0, 10.0), Player));
	// Without a player controller there is no camera to trace from, and the point counts as
	// occluded.
	EXPECT_TRUE(FVisibilityComponentTestAccess::IsPointOccluded(*Banner, FVector(0.0, 10.0, 10.0), nullptr));
	Scene->AddWall(FVector(50.0, 0.0, 0.0), FVector(5.0, 200.0, 200.0));
	// A wall between the camera and the point blocks the trace.
	EXPECT_TRUE(FVisibilityComponentTestAccess::IsPointOccluded(*Banner, FVector(0.0, 10.0, 10.0), Player));
}

TEST_F(BannerVisibilityTest, ASampleHoldsTheMeasurementAsTextAndThePlayTime)
{
	Banner->StartTrackingVisibility(TEXT("view-1"));
	TickPeriods(1);
	ASSERT_EQ(Samples(), 1);
	const FTrackAdEngagementInput& Record = Banner->GetAdEngagementInput();
	EXPECT_EQ(Record.viewId, TEXT("view-1"));
	// The angle is stored as text with one decimal. The coverage uses SanitizeFloat with at least
	// one fractional digit, and the time is the world time in milliseconds, truncated.
	EXPECT_EQ(Record.data[0].angleView, TEXT("0.0"));
	EXPECT_EQ(Record.data[0].screenCoveragePercentage,
			  FString::SanitizeFloat(Banner->GetScreenCoveragePercentage(), 1));
	EXPECT_EQ(Record.data[0].timeInMilliseconds, static_cast<int32>(World()->GetTimeSeconds() * 1000.0));
}

TEST_F(BannerVisibilityTest, CoverageAtTheThresholdIsSampledAndBelowItIsNot)
{
	// 960 x 960 pixels: 44.44 %. A threshold of 44 samples it, 45 does not.
	for (const int32 Threshold : {44, 45})
	{
		// The threshold is inclusive: 44.44 % is sampled at 44 but not at 45.
		Config().screenCoverageThreshold = Threshold;
		Banner->StartTrackingVisibility(TEXT("view"));
		const int32 SamplesBefore = Samples();
		TickPeriods(1);
		EXPECT_EQ(Samples() - SamplesBefore, Threshold == 44 ? 1 : 0) << Threshold;
	}
	// Whole-screen coverage equals a threshold of 100.
	Config().screenCoverageThreshold = 100;
	Banner->StartTrackingVisibility(TEXT("view"));
	// At a 10 degree view the banner overflows the screen, so the coverage is clamped to exactly
	// 100, and a threshold of 100 still samples it.
	Scene->PlaceCamera(FVector(100.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 10.f);
	const int32 SamplesBefore = Samples();
	TickPeriods(1);
	EXPECT_EQ(Banner->GetScreenCoveragePercentage(), 100.f);
	EXPECT_EQ(Samples() - SamplesBefore, 1);
}

TEST_F(BannerVisibilityTest, AHiddenBannerOrAZeroSizedViewportIsNotMeasured)
{
	Banner->StartTrackingVisibility(TEXT("view"));
	// Hiding the root component stops both measuring and sampling; making it visible again
	// restores sampling on the next period.
	BannerActor->GetRootComponent()->SetVisibility(false);
	TickPeriods(1);
	EXPECT_FALSE(FVisibilityComponentTestAccess::IsVisible(*Banner));
	EXPECT_EQ(Samples(), 0);

	BannerActor->GetRootComponent()->SetVisibility(true);
	TickPeriods(1);
	EXPECT_EQ(Samples(), 1);

	// A minimised window: no share of a screen without area.
	Host->GetEngine()->GameViewport->SetViewportSize(FIntPoint(1920, 0));
	// With a viewport of zero height, coverage is 0, so no new sample is added on the next tick.
	EXPECT_EQ(Banner->CalculateTrackingData(), 0.f);
	TickPeriods(1);
	EXPECT_EQ(Banner->GetScreenCoveragePercentage(), 0.f);
	EXPECT_EQ(Samples(), 1);
}
