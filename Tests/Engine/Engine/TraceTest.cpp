/*
 * Checks single line traces on the visibility channel, and the bounds of box components, against
 * geometry placed by hand. The TraceTest fixture builds its whole scene in its constructor and
 * ends with BeginPlay. Each test therefore starts from the same layout, and only then moves,
 * rotates or disables actors. Trace forwards to the world's single-hit channel query, so every hit
 * field asserted here comes straight from the world. The bounds test uses its own host and checks
 * that a child's world bounds follow the actor's scale and location, the child's own extent and
 * its relative transform.
 */
#include "EngineHost.h"
#include "EngineTestTypes.h"
#include "HostScene.h"

#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

namespace
{
/** A scene on the X axis: a triangle at x 150, walls at x 200 and 400, and a default box at x 100. */
class TraceTest : public testing::Test
{
protected:
	TraceTest() : Host(EWorldType::Game), Scene(Host)
	{
		// Each wall is a box centred 10 past its front face, with a half-thickness of 10 along X.
		// So the near wall's front face is at x 200 and the far wall's is at x 400.
		NearWall = Scene.AddWall(FVector(210.0, 0.0, 0.0), FVector(10.0, 100.0, 100.0));
		FarWall = Scene.AddWall(FVector(410.0, 0.0, 0.0), FVector(10.0, 100.0, 100.0));

		// The box spans x 80 to 120. The first test expects traces through it to pass, so it must
		// never block the visibility channel.
		OverlapBoxActor = Scene.SpawnActor<AActor>(FVector(100.0, 0.0, 0.0));
		UBoxComponent* Box = NewObject<UBoxComponent>(OverlapBoxActor);
		Box->SetBoxExtent(FVector(20.0, 50.0, 50.0));
		OverlapBoxActor->SetRootComponent(Box);
		Box->RegisterComponent();
		Box->SetWorldLocation(FVector(100.0, 0.0, 0.0));

		// The triangle lies in the actor's YZ plane, with its base at z -50 and its tip at z 50. A
		// trace along X at z -20 or z 0 hits it at x 150, while one at z 80 passes above it.
		MeshActor = Scene.SpawnActor<AActor>(FVector(150.0, 0.0, 0.0));
		Triangle = NewObject<UTriangleTestComponent>(MeshActor);
		Triangle->Corners[0] = FVector(0.0, -50.0, -50.0);
		Triangle->Corners[1] = FVector(0.0, 50.0, -50.0);
		Triangle->Corners[2] = FVector(0.0, 0.0, 50.0);
		MeshActor->SetRootComponent(Triangle);
		Triangle->RegisterComponent();
		Triangle->SetWorldLocation(FVector(150.0, 0.0, 0.0));
		// BeginPlay runs only after every component is registered and placed.
		Host.BeginPlay();
	}

	// Returns whether a blocking hit was found, and Hit holds the nearest one.
	bool Trace(FHitResult& Hit, const FVector& Start, const FVector& End,
			   const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam)
	{
		return Host.GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params);
	}

	FEngineHost Host;
	FHostScene Scene;
	AActor* NearWall = nullptr;
	AActor* FarWall = nullptr;
	AActor* OverlapBoxActor = nullptr;
	AActor* MeshActor = nullptr;
	UTriangleTestComponent* Triangle = nullptr;
};
} // namespace

TEST_F(TraceTest, FindsTheNearestBlockingHitAndSkipsOverlapOnlyBoxes)
{
	FHitResult Hit;
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, -20.0), FVector(1000.0, 0.0, -20.0)));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetActor(), MeshActor) << "the overlap-only box at x 100 does not block the visibility channel";
	EXPECT_EQ(Hit.GetComponent(), Triangle);
	// Time is the hit's fraction of the segment: 150 along a trace 1000 long gives 0.15.
	EXPECT_NEAR(Hit.Distance, 150.0, 1e-3);
	EXPECT_NEAR(Hit.Location.X, 150.0, 1e-6);
	EXPECT_NEAR(Hit.Time, 0.15, 1e-6);
	EXPECT_EQ(Hit.FaceIndex, 0);

	// Above the triangle's tip the trace reaches the near wall's front face.
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, 80.0), FVector(1000.0, 0.0, 80.0)));
	EXPECT_EQ(Hit.GetActor(), NearWall);
	EXPECT_NEAR(Hit.Location.X, 200.0, 1e-6);
	EXPECT_NEAR(Hit.Normal.X, -1.0, 1e-9);
	EXPECT_EQ(Hit.TraceStart, FVector(0.0, 0.0, 80.0));
	EXPECT_EQ(Hit.TraceEnd, FVector(1000.0, 0.0, 80.0));
}

TEST_F(TraceTest, SkipsIgnoredActors)
{
	// The third constructor argument is an actor to ignore, so the triangle is skipped from the
	// start. Ignoring the near wall as well leaves the far wall's face at x 400 as the first
	// block.
	FCollisionQueryParams Params(NAME_None, true, MeshActor);
	Params.AddIgnoredActor(NearWall);
	FHitResult Hit;
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0), Params));
	EXPECT_EQ(Hit.GetActor(), FarWall);
	EXPECT_NEAR(Hit.Distance, 400.0, 1e-3);

	Params.AddIgnoredActor(FarWall);
	// With every blocking actor ignored, the trace misses and Hit comes back with no blocking hit
	// and no actor.
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0), Params));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetActor(), nullptr);
}

TEST_F(TraceTest, MissesOutsideTheSegmentAndFollowsRotatedAndMovedShapes)
{
	FHitResult Hit;
	// The overlap box at x 80 to 120 lies on this segment too, but it does not block.
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(140.0, 0.0, 0.0)))
		<< "the segment ends before the triangle";
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 0.0, 500.0), FVector(1000.0, 0.0, 500.0))) << "above everything";

	// Turned 90 degrees about Z, the near wall is 200 wide along X and 20 thick along Y.
	NearWall->SetActorRotation(FRotator(0.0, 90.0, 0.0));
	// Yaw 90 turns the wall's 10 by 100 extent into 100 along X and 10 along Y. A trace along Y at
	// x 210 therefore enters its face at y -10 with normal -Y, and at x 210 it crosses neither the
	// triangle nor the box.
	ASSERT_TRUE(Trace(Hit, FVector(210.0, -500.0, 80.0), FVector(210.0, 500.0, 80.0)));
	EXPECT_EQ(Hit.GetActor(), NearWall);
	EXPECT_NEAR(Hit.Location.Y, -10.0, 1e-6);
	EXPECT_NEAR(Hit.Normal.Y, -1.0, 1e-9);

	// Collision switched off, the wall no longer blocks.
	Cast<UPrimitiveComponent>(NearWall->GetRootComponent())->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Trace(Hit, FVector(210.0, -500.0, 80.0), FVector(210.0, 500.0, 80.0)));
}

TEST(BoundsTest, FollowTheTransformAndTheGeometry)
{
	// Root stays at the actor's origin, and Child sits 100 above it with a half-extent of 50.
	FEngineHost Host(EWorldType::Game);
	AActor* Actor = Host.GetWorld()->SpawnActor<AActor>();
	UBoxComponent* Root = NewObject<UBoxComponent>(Actor);
	UBoxComponent* Child = NewObject<UBoxComponent>(Actor);
	Child->SetupAttachment(Root);
	Actor->SetRootComponent(Root);
	Root->RegisterComponent();
	Child->RegisterComponent();
	Child->SetBoxExtent(FVector(50.0, 50.0, 50.0));
	Child->SetRelativeLocation(FVector(0.0, 0.0, 100.0));

	const FBoxSphereBounds Local = Child->GetLocalBounds();
	EXPECT_EQ(Local.Origin, FVector::ZeroVector);
	EXPECT_EQ(Local.BoxExtent, FVector(50.0, 50.0, 50.0));
	EXPECT_EQ(Child->Bounds.Origin, FVector(0.0, 0.0, 100.0));

	// Scale (2, 1, 1) doubles the child's X extent to 100. The move shifts its origin to (10, 0,
	// 100); the Z offset is unchanged because the scale's Z is 1.
	Actor->SetActorScale3D(FVector(2.0, 1.0, 1.0));
	Actor->SetActorLocation(FVector(10.0, 0.0, 0.0));
	EXPECT_TRUE(Child->Bounds.Origin.Equals(FVector(10.0, 0.0, 100.0), 1e-9));
	EXPECT_TRUE(Child->Bounds.BoxExtent.Equals(FVector(100.0, 50.0, 50.0), 1e-9));
	EXPECT_TRUE(Child->GetScaledBoxExtent().Equals(FVector(100.0, 50.0, 50.0), 1e-9));
	EXPECT_EQ(Child->GetUnscaledBoxExtent(), FVector(50.0, 50.0, 50.0));

	Child->SetBoxExtent(FVector(20.0, 20.0, 20.0));
	// Bounds use the scaled extent: 20 times the actor scale (2, 1, 1) gives (40, 20, 20). Local
	// bounds stay unscaled.
	EXPECT_TRUE(Child->Bounds.BoxExtent.Equals(FVector(40.0, 20.0, 20.0), 1e-9));
	EXPECT_EQ(Child->GetLocalBounds().BoxExtent, FVector(20.0, 20.0, 20.0));

	const FTransform Moved(FRotator(0.0, 0.0, 0.0), FVector(0.0, 30.0, 0.0), FVector(1.0, 1.0, 3.0));
	Child->SetRelativeTransform(Moved, false, nullptr, ETeleportType::None);
	// The relative offset (0, 30, 0) is scaled by the parent's (2, 1, 1) and added to the actor at
	// x 10, giving (10, 30, 0). The extent of 20 times the combined scale (2, 1, 3) gives (40, 20,
	// 60).
	EXPECT_TRUE(Child->Bounds.Origin.Equals(FVector(10.0, 30.0, 0.0), 1e-9));
	EXPECT_TRUE(Child->Bounds.BoxExtent.Equals(FVector(40.0, 20.0, 60.0), 1e-9));
	EXPECT_TRUE(Child->GetForwardVector().Equals(FVector(1.0, 0.0, 0.0), 1e-9));
}
