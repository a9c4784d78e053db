/*
 * Tests the branded-object visibility component on a cube placed in front of a fixed camera. The
 * fixture spawns a mesh actor and attaches the component. Each test starts tracking, advances time
 * with TickPeriods, then reads the coverage percentage and the engagement samples. An access
 * struct reaches the component's private hull and area routines so they can be checked on plain 2D
 * point sets. Other cases cover occlusion, off-screen views, a zero-width viewport, a refitted
 * mesh, and owners lacking a mesh or vertices, including the warnings each logs.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "Components/BrandedObjectVisibilityComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Misc/OutputDeviceCapture.h"

using namespace VisibilityTest;

/** Reaches the branded component's private geometry. */
struct FBrandedObjectVisibilityTestAccess
{
	// The tests compare the hull by count and membership only, so the order of the returned points
	// is never asserted.
	static TArray<FVector2D> Hull(const UBrandedObjectVisibilityComponent& Component, const TArray<FVector2D>& Points)
	{
		return Component.CalculateConvexHull(Points);
	}
	static float Area(const UBrandedObjectVisibilityComponent& Component, const TArray<FVector2D>& Polygon)
	{
		return Component.CalculatePolygonArea(Polygon);
	}
};

namespace
{
/** A cube of side 100 whose centre is 250 in front of a camera at the origin looking along +X. */
class BrandedObjectVisibilityTest : public FVisibilityTest
{
protected:
	BrandedObjectVisibilityTest()
	{
		Scene->PlaceCamera(FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
		// Half-size 50 at x = 250 puts the front face at x = 200, the depth FrontFaceCoverage
		// divides by.
		CubeActor = SpawnMeshActor(FVector(250.0, 0.0, 0.0), CubeVertices(50.0));
		Cube = AddComponent<UBrandedObjectVisibilityComponent>(CubeActor);
	}

	// Counts stored engagement samples; one measured period with the cube in view yields exactly
	// one.
	int32 Samples() const { return Cube->GetBrandedObjectEngagementInput().data.Num(); }

	/** The front face, 200 away, spans 480 x 480 pixels; the back face lies inside it. */
	static float FrontFaceCoverage(double HalfSide, double CentreDistance)
	{
		// 960 is the focal length in pixels for a 90-degree view over 1920 columns (960 / tan
		// 45°), and the front face sits at CentreDistance - HalfSide. For (50, 250): 100 * 960 /
		// 200 = 480 pixels, and 480² / (1920 * 1080) * 100 = 100 / 9 ≈ 11.11.
		const double Side = 2.0 * HalfSide * 960.0 / (CentreDistance - HalfSide);
		return static_cast<float>(Side * Side / (1920.0 * 1080.0) * 100.0);
	}

	AActor* CubeActor = nullptr;
	UBrandedObjectVisibilityComponent* Cube = nullptr;
};

struct FHullCase
{
	const char* Name;
	TArray<FVector2D> Points;
	TArray<FVector2D> ExpectedHull;
	float ExpectedArea;
};
} // namespace

TEST_F(BrandedObjectVisibilityTest, TheHullKeepsTheOutermostPoints)
{
	// The collinear case must drop its middle point, and two points come back unchanged.
	const FHullCase Cases[] = {
		{"square with its centre",
		 {FVector2D(0.0, 0.0), FVector2D(10.0, 0.0), FVector2D(10.0, 10.0), FVector2D(0.0, 10.0), FVector2D(5.0, 5.0)},
		 {FVector2D(0.0, 0.0), FVector2D(10.0, 0.0), FVector2D(10.0, 10.0), FVector2D(0.0, 10.0)},
		 100.f},
		{"three collinear points",
		 {FVector2D(5.0, 0.0), FVector2D(0.0, 0.0), FVector2D(10.0, 0.0)},
		 {FVector2D(0.0, 0.0), FVector2D(10.0, 0.0)},
		 0.f},
		{"two points", {FVector2D(3.0, 4.0), FVector2D(1.0, 2.0)}, {FVector2D(3.0, 4.0), FVector2D(1.0, 2.0)}, 0.f},
		{"a triangle around inner points",
		 {FVector2D(1.0, 1.0), FVector2D(0.0, 0.0), FVector2D(2.0, 1.0), FVector2D(8.0, 0.0), FVector2D(0.0, 6.0)},
		 {FVector2D(0.0, 0.0), FVector2D(8.0, 0.0), FVector2D(0.0, 6.0)},
		 24.f},
	};
	for (const FHullCase& Case : Cases)
	{
		const TArray<FVector2D> Hull = FBrandedObjectVisibilityTestAccess::Hull(*Cube, Case.Points);
		ASSERT_EQ(Hull.Num(), Case.ExpectedHull.Num()) << Case.Name;
		for (const FVector2D& Expected : Case.ExpectedHull)
		{
			EXPECT_TRUE(Hull.Contains(Expected)) << Case.Name << ": " << Expected.X << ", " << Expected.Y;
		}
		// Area is checked only for hulls of three or more points; the degenerate cases enclose
		// nothing.
		if (Hull.Num() >= 3)
		{
			EXPECT_FLOAT_EQ(FBrandedObjectVisibilityTestAccess::Area(*Cube, Hull), Case.ExpectedArea) << Case.Name;
		}
	}
	// An empty polygon must give zero area rather than fail.
	EXPECT_EQ(FBrandedObjectVisibilityTestAccess::Area(*Cube, {}), 0.f);
}

TEST_F(BrandedObjectVisibilityTest, ACubeInFrontCoversItsProjectedHull)
{
	Cube->StartTrackingVisibility(TEXT("object"));
	TickPeriods(1);
	EXPECT_NEAR(Cube->GetScreenCoveragePercentage(), FrontFaceCoverage(50.0, 250.0), 1e-3);
	// Pins the worked value of FrontFaceCoverage(50, 250), so a change to that helper cannot pass
	// silently.
	EXPECT_NEAR(Cube->GetScreenCoveragePercentage(), 100.f / 9.f, 1e-3);
	ASSERT_EQ(Samples(), 1);
	EXPECT_EQ(Cube->GetBrandedObjectEngagementInput().viewId, TEXT("object"));
	// The sample keeps coverage as text via SanitizeFloat with at least one decimal digit,
	// matching the live value.
	EXPECT_EQ(Cube->GetBrandedObjectEngagementInput().data[0].screenCoveragePercentage,
			  FString::SanitizeFloat(Cube->GetScreenCoveragePercentage(), 1));
}

TEST_F(BrandedObjectVisibilityTest, ARefittedModelIsMeasuredWithItsOwnBounds)
{
	Cube->StartTrackingVisibility(TEXT("first"));
	TickPeriods(1);
	Cube->StopTrackingVisibility();

	// Half-size 25 moves the front face to x = 225, so the expected side is 50 * 960 / 225 ≈ 213.3
	// pixels; keeping the old bounds would fail this test.
	SetMeshVertices(FVisibilityComponentTestAccess::ProceduralMesh(*Cube), CubeVertices(25.0));
	Cube->StartTrackingVisibility(TEXT("second"));
	TickPeriods(1);
	EXPECT_NEAR(Cube->GetScreenCoveragePercentage(), FrontFaceCoverage(25.0, 250.0), 1e-3);
}

TEST_F(BrandedObjectVisibilityTest, HiddenBehindAWallItIsNotMeasured)
{
	// The wall spans 1000 x 1000 at x = 100, between camera and cube, so it hides every corner.
	Scene->AddWall(FVector(100.0, 0.0, 0.0), FVector(5.0, 500.0, 500.0));
	Cube->StartTrackingVisibility(TEXT("object"));
	TickPeriods(1);
	EXPECT_EQ(Cube->GetScreenCoveragePercentage(), 0.f);
	EXPECT_EQ(Samples(), 0);
}

TEST_F(BrandedObjectVisibilityTest, BehindTheCameraOrOffScreenItCoversNothing)
{
	Cube->StartTrackingVisibility(TEXT("object"));
	// Yaw 180 looks away. Yaw 60 leaves the cube, which spans at most about 14° off axis, beyond
	// the 45° half view. Pitch 50 exceeds the vertical half view of about 29°.
	const FRotator Views[] = {FRotator(0.0, 180.0, 0.0), FRotator(0.0, 60.0, 0.0), FRotator(50.0, 0.0, 0.0)};
	for (const FRotator& View : Views)
	{
		Scene->PlaceCamera(FVector::ZeroVector, View, 90.f);
		TickPeriods(1);
		EXPECT_EQ(Cube->GetScreenCoveragePercentage(), 0.f) << View.Yaw << ", " << View.Pitch;
	}
	EXPECT_EQ(Samples(), 0);

	// Nor does anything cover a minimised window.
	Scene->PlaceCamera(FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
	// A zero-width viewport must yield no coverage and no sample, not a division by zero.
	Host->GetEngine()->GameViewport->SetViewportSize(FIntPoint(0, 1080));
	TickPeriods(1);
	EXPECT_EQ(Cube->GetScreenCoveragePercentage(), 0.f);
	EXPECT_EQ(Samples(), 0);
}

TEST_F(BrandedObjectVisibilityTest, WithoutAMeshNothingIsSampledOrHandedOver)
{
	AActor* FlatActor = SpawnBoxActor(FVector(250.0, 0.0, 0.0), FVector(50.0, 50.0, 50.0));
	UBrandedObjectVisibilityComponent* Flat = nullptr;
	{
		// The warning is logged when the component is added to an actor with no procedural mesh,
		// before any tick.
		FOutputDeviceCapture Log;
		Flat = AddComponent<UBrandedObjectVisibilityComponent>(FlatActor);
		EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning,
								 TEXT("Procedural Mesh Component not found on the owner!")));
	}
	FOutputDeviceCapture Log;
	Flat->StartTrackingVisibility(TEXT("flat"));
	TickPeriods(2);
	EXPECT_EQ(Flat->GetBrandedObjectEngagementInput().data.Num(), 0);
	// A second capture shows that ticking without a mesh logs nothing further.
	EXPECT_EQ(Log.GetLines().Num(), 0);
	FlatActor->Destroy();
	// Destroying the owner must hand nothing to the subsystem's batch.
	EXPECT_TRUE(Subsystem()->GetTrackingBatch().brandedObjectEngagements.IsEmpty());
}

TEST_F(BrandedObjectVisibilityTest, AMeshWithoutVerticesHasNoSamplePoints)
{
	AActor* EmptyActor = SpawnMeshActor(FVector(250.0, 0.0, 0.0), {});
	UBrandedObjectVisibilityComponent* Empty = AddComponent<UBrandedObjectVisibilityComponent>(EmptyActor);
	Empty->StartTrackingVisibility(TEXT("empty"));
	// The capture starts after StartTrackingVisibility, so the warning checked here is one logged
	// while ticking.
	FOutputDeviceCapture Log;
	TickPeriods(1);
	EXPECT_TRUE(
		Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("No precomputed mesh sample points")));
}
