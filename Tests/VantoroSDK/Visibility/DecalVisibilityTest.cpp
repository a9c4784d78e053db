#include "Visibility/VisibilityTestSupport.h"

#include "Components/DecalVisibilityComponent.h"
#include "Misc/OutputDeviceCapture.h"

using namespace VisibilityTest;

namespace
{
/** A decal volume 2 deep and 100 x 100 wide at the origin, facing +X, in view of the camera at (101, 0, 0). */
class DecalVisibilityTest : public FVisibilityTest
{
protected:
	DecalVisibilityTest()
	{
		Scene->PlaceCamera(FVector(101.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 90.f);
		DecalActor = SpawnBoxActor(FVector::ZeroVector, FVector(1.0, 50.0, 50.0));
		Decal = AddComponent<UDecalVisibilityComponent>(DecalActor);
		Decal->StartTrackingVisibility(TEXT("decal"));
	}

	int32 Samples() const { return Decal->GetAdEngagementInput().data.Num(); }

	AActor* DecalActor = nullptr;
	UDecalVisibilityComponent* Decal = nullptr;
};
} // namespace

TEST_F(DecalVisibilityTest, MeasuresTheFrontFaceFacingTheCamera)
{
	TickPeriods(1);
	// The measured face is the box's minus-X one, 102 away: 100 units across span 960 * 100 / 102 pixels.
	const double Side = 960.0 * 100.0 / 102.0;
	EXPECT_NEAR(Decal->GetScreenCoveragePercentage(), 100.0 * Side * Side / (1920.0 * 1080.0), 1e-3);
	EXPECT_NEAR(Decal->GetViewingAngle(), 0.f, 1e-3);
	ASSERT_EQ(Samples(), 1);
	EXPECT_EQ(Decal->GetAdEngagementInput().viewId, TEXT("decal"));

	// From behind (the owner's forward points away from the camera) nothing is measured.
	Scene->PlaceCamera(FVector(-101.0, 0.0, 0.0), FRotator::ZeroRotator, 90.f);
	TickPeriods(1);
	EXPECT_EQ(Decal->GetScreenCoveragePercentage(), 0.f);
	EXPECT_EQ(Samples(), 1);
}

TEST_F(DecalVisibilityTest, AHiddenOwnerCoversNothing)
{
	DecalActor->SetActorHiddenInGame(true);
	TickPeriods(1);
	EXPECT_EQ(Decal->GetScreenCoveragePercentage(), 0.f);
	EXPECT_FALSE(FVisibilityComponentTestAccess::IsVisible(*Decal));
	EXPECT_EQ(Samples(), 0);
}

TEST_F(DecalVisibilityTest, WithoutABoxNothingIsMeasuredOrLoggedPerTick)
{
	AActor* Bare = Scene->SpawnActor<AActor>(FVector::ZeroVector);
	UDecalVisibilityComponent* Component = AddComponent<UDecalVisibilityComponent>(Bare);
	Component->StartTrackingVisibility(TEXT("bare"));
	FOutputDeviceCapture Log;
	TickPeriods(2);
	EXPECT_EQ(Component->GetAdEngagementInput().data.Num(), 0);
	EXPECT_TRUE(Log.GetLines().IsEmpty());
	EXPECT_TRUE(Component->IsCameraBehindPlane(Host->GetPlayerController()));
	EXPECT_EQ(Component->CalculateTrackingData(), 0.f);
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("BoundsComponent is null")));
}
