/*
 * Tests UAdInteractorComponent's focus and interaction against actors whose class implements the
 * interaction interface in Blueprint. The fixture places a player actor carrying the component at
 * the origin and sets the camera. Ads are spawned as blocking boxes whose Blueprint overrides
 * append to a shared event list. Each test ticks frames, moves the camera and then takes and
 * compares the recorded events. The list is static, so the fixture resets it on construction and
 * destruction to keep one test's events out of the next.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "BlueprintTestKit.h"
#include "Components/AdInteractorComponent.h"
#include "Components/BoxComponent.h"
#include "Components/InteractionInterface.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

namespace InteractorTest
{
/** The interaction events raised, in order, as "<actor label>:<event>" (OnInteract adds ":<interactor label>"). */
TArray<FString>& Events()
{
	// A function-local static, because the Blueprint overrides are plain lambdas with no access to
	// the fixture.
	static TArray<FString> Recorded;
	return Recorded;
}

FString LabelOf(const UObject* Object)
{
	// Writes "null" for a missing object, so an absent interactor parameter still shows in the
	// event text.
	return Object != nullptr ? Object->GetName() : FString(TEXT("null"));
}

/** An actor class that implements the interaction interface in Blueprint and records its events. */
UClass* InteractiveAdClass()
{
	// Built on the first call and reused by every later test.
	static UClass* Class = FBlueprintClassBuilder(AActor::StaticClass(), FName(TEXT("BP_InteractiveAd")))
							   .Implements(UInteractionInterface::StaticClass())
							   .Override(FName(TEXT("OnBeginFocus")), [](UObject* Self, const FBlueprintFrame&)
										 { Events().Add(LabelOf(Self) + TEXT(":BeginFocus")); })
							   .Override(FName(TEXT("OnEndFocus")), [](UObject* Self, const FBlueprintFrame&)
										 { Events().Add(LabelOf(Self) + TEXT(":EndFocus")); })
							   .Override(FName(TEXT("OnInteract")),
										 [](UObject* Self, const FBlueprintFrame& Frame) {
											 // Reads the Interactor parameter passed into
											 // OnInteract, so the event records who interacted.
											 Events().Add(LabelOf(Self) + TEXT(":Interact:") +
														  LabelOf(Frame.Param<AActor*>(FName(TEXT("Interactor")))));
										 })
							   .Build();
	return Class;
}

/**
 * The player at the origin with an interactor component, looking along +X with a 90 degree view; interactive
 * actors and walls are boxes 10 deep and 100 wide.
 */
class AdInteractorTest : public VisibilityTest::FGameSceneTest
{
protected:
	AdInteractorTest()
	{
		Events().Reset();
		StartScene();
		// The player starts with no root component; the interactor is created with the player as
		// its outer and registered on it.
		Player = Scene->SpawnActor<AActor>(FVector::ZeroVector);
		Interactor = NewObject<UAdInteractorComponent>(Player, FName(TEXT("Interactor")));
		Interactor->RegisterComponent();
		Look(FRotator::ZeroRotator);
	}

	~AdInteractorTest() override { Events().Reset(); }

	AActor* SpawnInteractiveAd(const FVector& Location, const TCHAR* Name)
	{
		// A fixed name keeps the event labels predictable.
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(Name);
		AActor* Ad = World()->SpawnActor<AActor>(InteractiveAdClass(), Location, FRotator::ZeroRotator, Parameters);
		UBoxComponent* Box = NewObject<UBoxComponent>(Ad);
		Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
		Box->SetCollisionObjectType(ECC_WorldStatic);
		// Blocks every channel, so whichever trace the interactor uses hits the box.
		Box->SetCollisionResponseToAllChannels(ECR_Block);
		// An extent of 5, 50, 50 gives a box 10 deep along X and 100 wide.
		Box->SetBoxExtent(FVector(5.0, 50.0, 50.0));
		Ad->SetRootComponent(Box);
		Box->RegisterComponent();
		// Applied again now that the box is the root component, which carries the actor's
		// transform.
		Ad->SetActorTransform(FTransform(FRotator::ZeroRotator, Location));
		return Ad;
	}

	void Look(const FRotator& Rotation) { Scene->PlaceCamera(FVector::ZeroVector, Rotation, 90.f); }
	void LookAt(const FVector& Target) { Scene->PlaceCameraLookingAt(FVector::ZeroVector, Target, 90.f); }
	TArray<FString> TakeEvents()
	{
		// Copies and then clears, so each call returns only the events since the previous take.
		TArray<FString> Taken = Events();
		Events().Reset();
		return Taken;
	}

	AActor* Player = nullptr;
	UAdInteractorComponent* Interactor = nullptr;
};
} // namespace InteractorTest

using namespace InteractorTest;
using FEvents = TArray<FString>;

TEST_F(AdInteractorTest, FocusMovesWithTheViewAndEndsBeforeItBegins)
{
	// The wall stands 100 ahead on +X; the ads sit at +100 and -100 on Y, square to the side, so
	// at first only the wall is in line.
	Scene->AddWall(FVector(100.0, 0.0, 0.0), FVector(5.0, 50.0, 50.0));
	SpawnInteractiveAd(FVector(0.0, 100.0, 0.0), TEXT("AdLeft"));
	SpawnInteractiveAd(FVector(0.0, -100.0, 0.0), TEXT("AdRight"));

	Host->TickFrames(2);
	EXPECT_EQ(TakeEvents(), FEvents()) << "a wall gets no events";

	LookAt(FVector(0.0, 100.0, 0.0));
	Host->TickFrames(3);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdLeft:BeginFocus")})) << "staying on it raises nothing more";

	LookAt(FVector(0.0, -100.0, 0.0));
	Host->TickFrames(1);
	// Moving from one ad to the other ends the old focus before the new one begins, within a
	// single frame.
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdLeft:EndFocus"), TEXT("AdRight:BeginFocus")})) << "in one frame";

	Look(FRotator::ZeroRotator);
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdRight:EndFocus")}));
	EXPECT_EQ(Interactor->GetFocusedActor(), nullptr);
}

TEST_F(AdInteractorTest, AnAdBeyondTheRangeGetsNoFocus)
{
	// The ad is 300 ahead, and nothing gets focus until the range is raised to 400, which takes
	// effect on the next tick without any movement.
	AActor* Far = SpawnInteractiveAd(FVector(300.0, 0.0, 0.0), TEXT("AdFar"));
	Host->TickFrames(2);
	EXPECT_EQ(TakeEvents(), FEvents());
	EXPECT_EQ(Interactor->GetFocusedActor(), nullptr);

	Interactor->InteractionRange = 400.f;
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdFar:BeginFocus")}));
	EXPECT_EQ(Interactor->GetFocusedActor(), Far);
}

TEST_F(AdInteractorTest, InteractRaisesOnInteractOnTheFocusedAdOnly)
{
	// With nothing focused, Interact raises no event.
	Interactor->Interact();
	EXPECT_EQ(TakeEvents(), FEvents());

	SpawnInteractiveAd(FVector(100.0, 0.0, 0.0), TEXT("AdAhead"));
	Host->TickFrames(1);
	TakeEvents();
	// Invoked through Blueprint, so the call must be reachable from Blueprint; the player that
	// owns the component is reported as the interactor.
	FBlueprintCall Call(Interactor, FName(TEXT("Interact")));
	ASSERT_TRUE(Call.Invoke());
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdAhead:Interact:") + Player->GetName()}));
}

TEST_F(AdInteractorTest, ADestroyedFocusedAdGetsNoMoreEvents)
{
	AActor* Ad = SpawnInteractiveAd(FVector(100.0, 0.0, 0.0), TEXT("AdDoomed"));
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdDoomed:BeginFocus")}));

	// The focus is cleared right away, before any tick; the destroyed ad gets no EndFocus and a
	// later Interact reaches nothing.
	Ad->Destroy();
	EXPECT_EQ(Interactor->GetFocusedActor(), nullptr);
	Interactor->Interact();
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents());

	// A new ad in its place gets focus as usual.
	SpawnInteractiveAd(FVector(100.0, 0.0, 0.0), TEXT("AdNext"));
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdNext:BeginFocus")}));
}

TEST_F(AdInteractorTest, WithoutAPlayerItTracesAlongItsOwnersFacing)
{
	USceneComponent* Root = NewObject<USceneComponent>(Player);
	Player->SetRootComponent(Root);
	Root->RegisterComponent();
	// A yaw of 90 turns the owner toward +Y while the camera still faces +X, so the two directions
	// pick different ads.
	Player->SetActorTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector::ZeroVector));
	SpawnInteractiveAd(FVector(0.0, 100.0, 0.0), TEXT("AdBesideOwner"));
	SpawnInteractiveAd(FVector(100.0, 0.0, 0.0), TEXT("AdInView"));
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdInView:BeginFocus")}));

	// Once the controller is gone, the owner's facing decides, and focus moves to the ad on +Y.
	Host->GetPlayerController()->Destroy();
	Host->TickFrames(1);
	EXPECT_EQ(TakeEvents(), FEvents({TEXT("AdInView:EndFocus"), TEXT("AdBesideOwner:BeginFocus")}));
}
