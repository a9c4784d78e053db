/*
 * Checks the debug shapes and text that the banner and branded-object components draw when the
 * Debug.DrawTrackingData console variable is on. The fixture places a 100 x 100 banner quad at the
 * origin and a cube of half-size 10 at (20, 40, 0), and starts tracking both. Tests tick, then
 * inspect the world's recorded debug-draw calls by kind and in order. Every record carries a 0.15
 * s lifetime, so drawings vanish within a few frames once the variable is set back to 0.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "Components/BannerVisibilityComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/TrackingDebugDraw.h"

using namespace VisibilityTest;

namespace
{
/** The banner of the banner tests and a small cube in front of it, both tracked. */
class TrackingDebugDrawingTest : public FVisibilityTest
{
protected:
	TrackingDebugDrawingTest()
	{
		Banner =
			AddComponent<UBannerVisibilityComponent>(SpawnMeshActor(FVector::ZeroVector, QuadVertices(50.0, 50.0)));
		Cube = AddComponent<UBrandedObjectVisibilityComponent>(SpawnMeshActor(CubeCentre, CubeVertices(10.0)));
		Banner->StartTrackingVisibility(TEXT("banner"));
		Cube->StartTrackingVisibility(TEXT("cube"));
	}

	// The 0.15 s non-persistent lifetime is what lets the end of the drawing test see records
	// expire.
	static void ExpectLifeTime(const FDebugDrawRecord& Record)
	{
		EXPECT_FALSE(Record.bPersistentLines);
		EXPECT_FLOAT_EQ(Record.LifeTime, 0.15f);
	}

	// A default member initialiser runs before the constructor body, so the cube spawns at this
	// centre.
	const FVector CubeCentre = FVector(20.0, 40.0, 0.0);
	UBannerVisibilityComponent* Banner = nullptr;
	UBrandedObjectVisibilityComponent* Cube = nullptr;
};
} // namespace

TEST_F(TrackingDebugDrawingTest, TheConsoleVariableIsRegisteredWithTheModule)
{
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("Debug.DrawTrackingData"));
	ASSERT_NE(Variable, nullptr);
	// A default of 0 leaves drawing off unless a test turns it on.
	EXPECT_EQ(Variable->GetInt(), 0);
	EXPECT_STREQ(reinterpret_cast<const char*>(TCHAR_TO_UTF8(Variable->GetHelp())),
				 "Enable or disable the drawing of debug text.\n0: Disabled\n1: Enabled");
}

TEST_F(TrackingDebugDrawingTest, NothingIsDrawnWhileItIsOff)
{
	TickPeriods(2);
	// Two samples while nothing is drawn show that measuring runs independently of drawing.
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 2);
	EXPECT_TRUE(World()->GetDebugDrawRecords().IsEmpty());
}

TEST_F(TrackingDebugDrawingTest, EachMeasurementDrawsWhatItTestedForAMoment)
{
	FDrawTrackingDataScope Drawing(2);
	TickPeriods(1);

	// The banner: a green box on each face corner, its coverage and angle as text.
	const TArray<FDebugDrawRecord> Boxes = DrawnShapes(EDebugDrawKind::Box);
	// One box per corner of the quad, in the YZ plane at x = 0, in the order listed below.
	ASSERT_EQ(Boxes.Num(), 4);
	const TArray<FVector> Corners = {FVector(0.0, -50.0, -50.0), FVector(0.0, -50.0, 50.0), FVector(0.0, 50.0, -50.0),
									 FVector(0.0, 50.0, 50.0)};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_TRUE(Boxes[Index].Location.Equals(Corners[Index], 1e-9)) << Index;
		EXPECT_EQ(Boxes[Index].Extent, FVector(10.0, 10.0, 10.0));
		EXPECT_EQ(Boxes[Index].Color, FColor::Green);
		EXPECT_EQ(Boxes[Index].DepthPriority, 1);
		EXPECT_EQ(Boxes[Index].Thickness, 0.f);
		ExpectLifeTime(Boxes[Index]);
	}

	const TArray<FDebugDrawRecord> Texts = DrawnShapes(EDebugDrawKind::String);
	ASSERT_EQ(Texts.Num(), 3);
	EXPECT_EQ(Texts[0].Text, FString::Printf(TEXT("Viewport Percentage: %f"), Banner->GetScreenCoveragePercentage()));
	EXPECT_EQ(Texts[0].Location, FVector::ZeroVector);
	EXPECT_EQ(Texts[1].Text, TEXT("Angle: 0.000000"));
	// The angle text sits 20 units above the banner's origin, so it does not overlap the coverage
	// text.
	EXPECT_EQ(Texts[1].Location, FVector(0.0, 0.0, 20.0));
	// The cube: its coverage at its centre.
	EXPECT_EQ(Texts[2].Text, FString::Printf(TEXT("Coverage: %f%%"), Cube->GetScreenCoveragePercentage()));
	EXPECT_EQ(Texts[2].Location, CubeCentre);
	for (const FDebugDrawRecord& Text : Texts)
	{
		EXPECT_EQ(Text.TestBaseActor, nullptr);
		EXPECT_EQ(Text.Color, FColor::White);
		EXPECT_FALSE(Text.bDrawShadow);
		EXPECT_EQ(Text.FontScale, 1.f);
		ExpectLifeTime(Text);
	}

	// The cube: the first sample point, seen at once, then a sphere on each of its 8 corners.
	const TArray<FDebugDrawRecord> Spheres = DrawnShapes(EDebugDrawKind::Sphere);
	// Nine spheres: one blue sphere of radius 10 on the first sample point, then green spheres of
	// radius 5 on the cube's 8 corners, in CubeVertices order.
	ASSERT_EQ(Spheres.Num(), 9);
	EXPECT_TRUE(Spheres[0].Location.Equals(CubeCentre + FVector(-10.0, -10.0, -10.0), 1e-9));
	EXPECT_EQ(Spheres[0].Radius, 10.f);
	EXPECT_EQ(Spheres[0].Segments, 8);
	EXPECT_EQ(Spheres[0].Color, FColor::Blue);
	EXPECT_EQ(Spheres[0].DepthPriority, 3);
	EXPECT_EQ(Spheres[0].Thickness, 2.f);
	const TArray<FVector> CubeCorners = CubeVertices(10.0);
	for (int32 Index = 1; Index < 9; ++Index)
	{
		EXPECT_TRUE(Spheres[Index].Location.Equals(CubeCentre + CubeCorners[Index - 1], 1e-9)) << Index;
		EXPECT_EQ(Spheres[Index].Radius, 5.f);
		EXPECT_EQ(Spheres[Index].Segments, 16);
		EXPECT_EQ(Spheres[Index].Color, FColor::Green);
		EXPECT_EQ(Spheres[Index].DepthPriority, 0);
		EXPECT_EQ(Spheres[Index].Thickness, 1.f);
	}
	for (const FDebugDrawRecord& Sphere : Spheres)
	{
		ExpectLifeTime(Sphere);
	}

	// Switched off, the next measurements draw nothing, and what was drawn is gone after 0.15 s.
	FDrawTrackingDataScope::Variable()->Set(0);
	Host->TickFrames(8);
	// 4 boxes + 3 texts + 9 spheres = 16, so the 8 frames after switching off added nothing new.
	EXPECT_EQ(World()->GetDebugDrawRecords().Num(), 16);
	Host->TickFrames(2);
	// The lifetime runs out within the next two frames, clearing every record.
	EXPECT_TRUE(World()->GetDebugDrawRecords().IsEmpty());
}
