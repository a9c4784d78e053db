#include "Visibility/VisibilityTestSupport.h"

#include "Components/BannerVisibilityComponent.h"
#include "Components/BoxComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/DecalVisibilityComponent.h"

#include <string>

using namespace VisibilityTest;

namespace
{
constexpr int32 ViewportWidth = 1920;
constexpr int32 ViewportHeight = 1080;
/** Nothing nearer to the camera than the engine's near clipping plane is drawn. */
constexpr double NearPlane = 10.0;

/** A camera with a horizontal field of view over the test viewport. */
struct FTestCamera
{
	FVector Location;
	FRotator Rotation;
	float FieldOfView = 90.f;
};

/**
 * The true share of the viewport, in percent, that a shape covers: one ray through the centre of every pixel,
 * counted when DepthOfHit finds the shape along it no nearer than the near plane. A ray's direction has a depth
 * of 1 along the camera's view, so its parameter is the depth.
 */
template <typename THit> double SampledCoverage(const FTestCamera& Camera, THit IsHit)
{
	const FQuat Rotation = Camera.Rotation.Quaternion();
	const FVector Forward = Rotation.RotateVector(FVector(1.0, 0.0, 0.0));
	const FVector RightAxis = Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
	const FVector UpAxis = Rotation.RotateVector(FVector(0.0, 0.0, 1.0));
	const double TanHalf = FMath::Tan(FMath::DegreesToRadians(static_cast<double>(Camera.FieldOfView)) * 0.5);
	const double Aspect = static_cast<double>(ViewportWidth) / ViewportHeight;
	int64 Covered = 0;
	for (int32 Row = 0; Row < ViewportHeight; ++Row)
	{
		const FVector RowDirection = Forward + UpAxis * ((1.0 - 2.0 * (Row + 0.5) / ViewportHeight) * TanHalf / Aspect);
		for (int32 Column = 0; Column < ViewportWidth; ++Column)
		{
			const double Right = (2.0 * (Column + 0.5) / ViewportWidth - 1.0) * TanHalf;
			if (IsHit(Camera.Location, RowDirection + RightAxis * Right))
			{
				++Covered;
			}
		}
	}
	return 100.0 * static_cast<double>(Covered) / (static_cast<double>(ViewportWidth) * ViewportHeight);
}

/** A flat rectangle: its centre, its turn (the face looks along the turned +X) and its half-sizes across. */
struct FFace
{
	FVector Centre;
	FRotator Rotation;
	double HalfWidth;
	double HalfHeight;
};

/** Whether a ray from Origin along Direction meets the face no nearer than the near plane. */
bool RayHitsFace(const FFace& Face, const FVector& Origin, const FVector& Direction)
{
	const FQuat Turn = Face.Rotation.Quaternion();
	const FVector Normal = Turn.RotateVector(FVector(1.0, 0.0, 0.0));
	const double Along = FVector::DotProduct(Normal, Direction);
	if (FMath::Abs(Along) < 1e-12)
	{
		return false;
	}
	const double Depth = FVector::DotProduct(Normal, Face.Centre - Origin) / Along;
	if (Depth < NearPlane)
	{
		return false;
	}
	const FVector Offset = Origin + Direction * Depth - Face.Centre;
	return FMath::Abs(FVector::DotProduct(Offset, Turn.RotateVector(FVector(0.0, 1.0, 0.0)))) <= Face.HalfWidth &&
		   FMath::Abs(FVector::DotProduct(Offset, Turn.RotateVector(FVector(0.0, 0.0, 1.0)))) <= Face.HalfHeight;
}

/** An oriented box: centre, turn and half-size along its own axes. */
struct FTestBox
{
	FVector Centre;
	FRotator Rotation;
	FVector HalfSize;
};

/** Whether a ray meets some of the box no nearer than the near plane (slab test in the box's own space). */
bool RayHitsBox(const FTestBox& Box, const FVector& Origin, const FVector& Direction)
{
	const FQuat Turn = Box.Rotation.Quaternion();
	const FVector LocalOrigin = Turn.UnrotateVector(Origin - Box.Centre);
	const FVector LocalDirection = Turn.UnrotateVector(Direction);
	const double Starts[] = {LocalOrigin.X, LocalOrigin.Y, LocalOrigin.Z};
	const double Steps[] = {LocalDirection.X, LocalDirection.Y, LocalDirection.Z};
	const double Halves[] = {Box.HalfSize.X, Box.HalfSize.Y, Box.HalfSize.Z};
	double Enter = -1e300;
	double Leave = 1e300;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double Start = Starts[Axis];
		const double Step = Steps[Axis];
		const double Half = Halves[Axis];
		if (FMath::Abs(Step) < 1e-12)
		{
			if (FMath::Abs(Start) > Half)
			{
				return false;
			}
			continue;
		}
		const double Near = (-Half - Start) / Step;
		const double Far = (Half - Start) / Step;
		Enter = FMath::Max(Enter, FMath::Min(Near, Far));
		Leave = FMath::Min(Leave, FMath::Max(Near, Far));
	}
	return Enter <= Leave && Leave >= NearPlane;
}

/** The 8 corners of a box of the given half-size around the mesh's origin, X varying fastest. */
TArray<FVector> BoxVertices(const FVector& HalfSize)
{
	TArray<FVector> Vertices;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Vertices.Add(FVector((Corner & 1) ? HalfSize.X : -HalfSize.X, (Corner & 2) ? HalfSize.Y : -HalfSize.Y,
							 (Corner & 4) ? HalfSize.Z : -HalfSize.Z));
	}
	return Vertices;
}

struct FFaceCase
{
	const char* Name;
	FFace Face;
	/** The camera looks along +X from the origin unless the case moves it. */
	FTestCamera Camera = {FVector::ZeroVector, FRotator::ZeroRotator, 90.f};
};

/**
 * The ads of the coverage table. The camera looks along +X; a face turned by yaw 180 looks back at it. The screen
 * spans 1 unit across per unit of depth, and 0.5625 up and down.
 */
const TArray<FFaceCase>& FaceCases()
{
	static const TArray<FFaceCase> Cases = {
		{"head on, near", {FVector(100.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"head on, mid", {FVector(500.0, 20.0, -30.0), FRotator(0.0, 180.0, 0.0), 100.0, 50.0}},
		{"head on, far", {FVector(5000.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"half past the right edge", {FVector(100.0, 100.0, 0.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		// A long wall to the right, turned a little towards the player, its near end behind the player.
		{"wall, centre beside the camera", {FVector(0.0, 200.0, 0.0), FRotator(0.0, -95.0, 0.0), 1000.0, 100.0}},
		{"wall, centre 300 ahead", {FVector(300.0, 200.0, 0.0), FRotator(0.0, -95.0, 0.0), 1000.0, 100.0}},
		{"wall, centre 800 ahead", {FVector(800.0, 150.0, 0.0), FRotator(0.0, -95.0, 0.0), 1000.0, 150.0}},
		{"wall close by, tall", {FVector(200.0, 60.0, 0.0), FRotator(0.0, -95.0, 0.0), 600.0, 400.0}},
		{"off screen, right", {FVector(500.0, 1000.0, 0.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, left", {FVector(500.0, -1000.0, 0.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, above", {FVector(500.0, 0.0, 600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, below", {FVector(500.0, 0.0, -600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, above right", {FVector(500.0, 1000.0, 600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, above left", {FVector(500.0, -1000.0, 600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, below right", {FVector(500.0, 1000.0, -600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		{"off screen, below left", {FVector(500.0, -1000.0, -600.0), FRotator(0.0, 180.0, 0.0), 50.0, 50.0}},
		// A diamond whose bounds reach over the top right corner of the screen (500, 281.25) while it does not.
		{"rotated, beyond a corner", {FVector(500.0, 600.0, 381.25), FRotator(0.0, 180.0, 45.0), 100.0, 100.0}},
		{"rolled 45 degrees", {FVector(200.0, 0.0, 0.0), FRotator(0.0, 180.0, 45.0), 50.0, 50.0}},
		{"turned and rolled 45 degrees", {FVector(200.0, 0.0, 0.0), FRotator(0.0, 225.0, 45.0), 50.0, 50.0}},
		{"400 x 50 turned 70 degrees", {FVector(300.0, 0.0, 0.0), FRotator(0.0, 250.0, 0.0), 200.0, 25.0}},
		{"seen from the side and above",
		 {FVector(0.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0), 80.0, 60.0},
		 {FVector(150.0, -90.0, 70.0), FRotator(-25.0, 150.0, 0.0), 75.f}},
	};
	return Cases;
}

/** Tolerance of the coverage tables, in percentage points. */
constexpr double CoverageTolerance = 0.1;

class ScreenCoverageTest : public FVisibilityTest
{
protected:
	double TrueCoverage(const FFaceCase& Case) const
	{
		return SampledCoverage(Case.Camera, [&Case](const FVector& Origin, const FVector& Direction)
							   { return RayHitsFace(Case.Face, Origin, Direction); });
	}

	void PlaceCamera(const FTestCamera& Camera)
	{
		Scene->PlaceCamera(Camera.Location, Camera.Rotation, Camera.FieldOfView);
	}

	/** Measures the face as a banner: a quad in the mesh's YZ plane. */
	float BannerCoverage(const FFaceCase& Case)
	{
		AActor* Actor = SpawnMeshActor(Case.Face.Centre, QuadVertices(Case.Face.HalfWidth, Case.Face.HalfHeight),
									   Case.Face.Rotation);
		UBannerVisibilityComponent* Banner = AddComponent<UBannerVisibilityComponent>(Actor);
		PlaceCamera(Case.Camera);
		Banner->CalculateVisibility();
		const float Coverage = Banner->GetScreenCoveragePercentage();
		Actor->Destroy();
		return Coverage;
	}

	/** Measures the face as a decal: the minus-X face of a box 40 deep facing the camera. */
	float DecalCoverage(const FFaceCase& Case)
	{
		const double HalfDepth = 20.0;
		const FVector BoxCentre =
			Case.Face.Centre + Case.Face.Rotation.Quaternion().RotateVector(FVector(HalfDepth, 0.0, 0.0));
		AActor* Actor = Scene->SpawnActor<AActor>(BoxCentre, Case.Face.Rotation);
		UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
		Box->SetBoxExtent(FVector(HalfDepth, Case.Face.HalfWidth, Case.Face.HalfHeight));
		Actor->SetRootComponent(Box);
		Box->RegisterComponent();
		Actor->SetActorTransform(FTransform(Case.Face.Rotation, BoxCentre));
		UDecalVisibilityComponent* Decal = AddComponent<UDecalVisibilityComponent>(Actor);
		PlaceCamera(Case.Camera);
		Decal->CalculateVisibility();
		const float Coverage = Decal->GetScreenCoveragePercentage();
		Actor->Destroy();
		return Coverage;
	}
};

struct FBoxCase
{
	const char* Name;
	FTestBox Box;
};
} // namespace

TEST_F(ScreenCoverageTest, BannersAndDecalsCoverTheShareOfTheScreenTheirFaceFills)
{
	for (const FFaceCase& Case : FaceCases())
	{
		const double Truth = TrueCoverage(Case);
		EXPECT_NEAR(BannerCoverage(Case), Truth, CoverageTolerance) << "banner, " << Case.Name;
		EXPECT_NEAR(DecalCoverage(Case), Truth, CoverageTolerance) << "decal, " << Case.Name;
	}
}

TEST_F(ScreenCoverageTest, OffScreenFacesCoverNothingAndHeadOnOnesKeepTheirExactShare)
{
	for (const FFaceCase& Case : FaceCases())
	{
		const std::string Name = Case.Name;
		if (Name.rfind("off screen", 0) == 0 || Name.rfind("rotated", 0) == 0)
		{
			EXPECT_EQ(BannerCoverage(Case), 0.f) << Case.Name;
			EXPECT_EQ(DecalCoverage(Case), 0.f) << Case.Name;
		}
	}
	// 100 x 100 at 100 spans 960 x 960 pixels.
	EXPECT_NEAR(BannerCoverage(FaceCases()[0]), 100.0 * 960.0 * 960.0 / (1920.0 * 1080.0), 1e-3);
}

TEST_F(ScreenCoverageTest, ABrandedObjectCoversTheShareOfTheScreenItsBoxFills)
{
	const FBoxCase Cases[] = {
		{"in front", {FVector(300.0, -40.0, 20.0), FRotator(10.0, 30.0, 0.0), FVector(50.0, 50.0, 50.0)}},
		{"in front, flat and turned",
		 {FVector(400.0, 60.0, 0.0), FRotator(0.0, 60.0, 20.0), FVector(5.0, 150.0, 80.0)}},
		{"partly behind", {FVector(300.0, 150.0, 0.0), FRotator::ZeroRotator, FVector(1000.0, 50.0, 50.0)}},
		{"partly behind, low", {FVector(100.0, 0.0, -80.0), FRotator::ZeroRotator, FVector(400.0, 300.0, 20.0)}},
		{"a plate beyond the bottom right corner",
		 {FVector(500.0, 600.0, -400.0), FRotator::ZeroRotator, FVector(1.0, 50.0, 50.0)}},
	};
	const FTestCamera Camera = {FVector::ZeroVector, FRotator::ZeroRotator, 90.f};
	PlaceCamera(Camera);
	for (const FBoxCase& Case : Cases)
	{
		AActor* Actor = SpawnMeshActor(Case.Box.Centre, BoxVertices(Case.Box.HalfSize), Case.Box.Rotation);
		UBrandedObjectVisibilityComponent* Object = AddComponent<UBrandedObjectVisibilityComponent>(Actor);
		Object->StartTrackingVisibility(TEXT("object"));
		TickPeriods(1);
		const double Truth = SampledCoverage(Camera, [&Case](const FVector& Origin, const FVector& Direction)
											 { return RayHitsBox(Case.Box, Origin, Direction); });
		EXPECT_NEAR(Object->GetScreenCoveragePercentage(), Truth, CoverageTolerance) << Case.Name;
		if (Truth == 0.0)
		{
			EXPECT_EQ(Object->GetScreenCoveragePercentage(), 0.f) << Case.Name;
			EXPECT_EQ(Object->GetBrandedObjectEngagementInput().data.Num(), 0) << Case.Name;
		}
		Actor->Destroy();
	}
}
