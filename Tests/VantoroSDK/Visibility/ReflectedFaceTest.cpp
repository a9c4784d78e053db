/*
 * Calls the visibility components through reflection, as a Blueprint would, and checks the class
 * defaults of the visibility and interaction components. The Blueprint calls must reach the
 * branded component's own start and stop. Starting must therefore gather sample points, and
 * stopping must hand the sample to the subsystem's tracking batch. An editor-path property edit
 * checks that the angle tolerance is clamped.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "BlueprintTestKit.h"
#include "Components/AdInteractorComponent.h"
#include "Components/BannerVisibilityComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/InteractionComponent.h"

using namespace VisibilityTest;

namespace
{
/** The cube of the branded tests in front of the camera. */
class VisibilityReflectedFaceTest : public FVisibilityTest
{
};
} // namespace

TEST_F(VisibilityReflectedFaceTest, BlueprintCallsRunTheMostDerivedTracking)
{
	Scene->PlaceCamera(FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
	UBrandedObjectVisibilityComponent* Cube =
		AddComponent<UBrandedObjectVisibilityComponent>(SpawnMeshActor(FVector(250.0, 0.0, 0.0), CubeVertices(50.0)));

	// The branded start also takes the sample points, without which no sample could be taken.
	FBlueprintCall Start(Cube, FName(TEXT("StartTrackingVisibility")));
	Start.Arg(FName(TEXT("ViewId")), FString(TEXT("from-blueprint")));
	ASSERT_TRUE(Start.Invoke());
	TickPeriods(1);
	// One sample after one period proves the reflected start also took the sample points.
	EXPECT_EQ(Cube->GetBrandedObjectEngagementInput().data.Num(), 1);

	// The branded stop hands the sample over.
	ASSERT_TRUE(FBlueprintCall(Cube, FName(TEXT("StopTrackingVisibility"))).Invoke());
	// Exactly one engagement in the batch shows the reflected stop handed over the sample.
	ASSERT_EQ(Subsystem()->GetTrackingBatch().brandedObjectEngagements.Num(), 1);
	EXPECT_EQ(Subsystem()->GetTrackingBatch().brandedObjectEngagements[0].viewId, TEXT("from-blueprint"));

	FBlueprintCall SetTimer(Cube, FName(TEXT("SetVisibilityTimer")));
	SetTimer.Arg(FName(TEXT("Duration")), 0.5f);
	ASSERT_TRUE(SetTimer.Invoke());
	// Tracking was stopped above, yet setting the timer through reflection leaves the component
	// tracking again.
	EXPECT_TRUE(Cube->IsTrackingVisibility());
}

TEST_F(VisibilityReflectedFaceTest, NewComponentsHaveTheirDefaultSettings)
{
	const UBannerVisibilityComponent* Banner = GetDefault<UBannerVisibilityComponent>();
	EXPECT_FLOAT_EQ(FVisibilityComponentTestAccess::VisibilityTimer(*Banner), 0.2f);
	EXPECT_EQ(FVisibilityComponentTestAccess::RightAngleTolerance(*Banner), 15.f);
	// The branded component defaults to no angle tolerance, while the banner allows 15°.
	EXPECT_EQ(FVisibilityComponentTestAccess::RightAngleTolerance(*GetDefault<UBrandedObjectVisibilityComponent>()),
			  0.f);
	EXPECT_EQ(Banner->GetScreenCoverageThreshold(), 1.5f);
	// The banner does not tick each frame, while the interactor does.
	EXPECT_FALSE(Banner->PrimaryComponentTick.bCanEverTick);

	const UAdInteractorComponent* Interactor = GetDefault<UAdInteractorComponent>();
	EXPECT_EQ(Interactor->InteractionRange, 200.f);
	EXPECT_EQ(Interactor->InteractionSphereRadius, 30.f);
	EXPECT_EQ(Interactor->InteractionTraceChannel, ECC_Visibility);
	EXPECT_TRUE(Interactor->PrimaryComponentTick.bCanEverTick);
	const UInteractionComponent* Settings = GetDefault<UInteractionComponent>();
	EXPECT_EQ(Settings->InteractionRange, 200.f);
	EXPECT_EQ(Settings->InteractionTraceChannel, ECC_Visibility);
	EXPECT_FALSE(Settings->PrimaryComponentTick.bCanEverTick);

	// The editor keeps the angle tolerance within 0 to 90 degrees.
	UBannerVisibilityComponent* Edited = NewObject<UBannerVisibilityComponent>();
	// A typed 120 is clamped to the 90° upper bound.
	ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Edited, TEXT("RightAngleTolerance"), TEXT("120")));
	EXPECT_EQ(FVisibilityComponentTestAccess::RightAngleTolerance(*Edited), 90.f);
}
