/*
 * Tests how a visibility component's tracking starts, samples and ends, and how its samples reach
 * the subsystem's engagement batch. Each start reads the subsystem's advertisement configuration
 * for the sampling period, coverage threshold and angle tolerance, and a world timer then takes
 * one sample per period into the component's engagement input. A stop, a start under a different
 * view, or the end of play hands that input to the subsystem, which sends the batch to the service
 * when the game stops. Host frames are 1/60 s, so a 0.1 s period is 6 frames.
 */
#include "Visibility/VisibilityTestSupport.h"

#include "Components/BannerVisibilityComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/DecalVisibilityComponent.h"
#include "Misc/OutputDeviceCapture.h"

using namespace VisibilityTest;

namespace
{
/** A banner and a branded cube in view of the camera, each with its visibility component. */
class TrackingLifecycleTest : public FVisibilityTest
{
protected:
	// The 100 x 100 banner at the origin faces +X, toward the camera at (100, 0, 0). The cube of
	// side 20 sits 60 to the side and is still in view, because a 90 degree field of view at the
	// cube's distance of 90 spans 90 each way.
	TrackingLifecycleTest()
	{
		BannerActor = SpawnMeshActor(FVector::ZeroVector, QuadVertices(50.0, 50.0));
		Banner = AddComponent<UBannerVisibilityComponent>(BannerActor);
		CubeActor = SpawnMeshActor(FVector(0.0, 60.0, 0.0), CubeVertices(10.0));
		Cube = AddComponent<UBrandedObjectVisibilityComponent>(CubeActor);
	}

	// The records handed to the subsystem so far, before any are sent to the service.
	const FTrackEngagementBatchInput& Batch() const { return Subsystem()->GetTrackingBatch(); }

	AActor* BannerActor = nullptr;
	UBannerVisibilityComponent* Banner = nullptr;
	AActor* CubeActor = nullptr;
	UBrandedObjectVisibilityComponent* Cube = nullptr;
};
} // namespace

TEST_F(TrackingLifecycleTest, TakesItsSettingsFromTheConfigurationAndTicksOnePeriodAfterTheStart)
{
	// A 500 ms period and a 5 % threshold. The angle tolerance of 30 comes from TrackingConfig's
	// angleViewThreshold.
	Config() = TrackingConfig(500, 5);
	Banner->StartTrackingVisibility(TEXT("view"));
	EXPECT_EQ(Banner->GetScreenCoverageThreshold(), 5.f);
	EXPECT_EQ(FVisibilityComponentTestAccess::RightAngleTolerance(*Banner), 30.f);
	EXPECT_FLOAT_EQ(FVisibilityComponentTestAccess::VisibilityTimer(*Banner), 0.5f);
	EXPECT_EQ(Banner->GetViewId(), TEXT("view"));
	EXPECT_TRUE(Banner->IsTrackingVisibility());

	// 29 frames are 0.483 s, short of the 0.5 s period. The 30th frame reaches it, and 30 more
	// frames give the second sample.
	Host->TickFrames(29);
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 0);
	Host->TickFrames(1);
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 1);
	Host->TickFrames(30);
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 2);
}

TEST_F(TrackingLifecycleTest, AZeroPeriodTakesTheSettingsButRunsNoTimer)
{
	Config() = TrackingConfig(0, 7);
	FOutputDeviceCapture Log;
	// A period of 0 still sets the coverage threshold and the view, but it sets no timer and logs
	// nothing.
	Banner->StartTrackingVisibility(TEXT("view"));
	EXPECT_EQ(Banner->GetScreenCoverageThreshold(), 7.f);
	EXPECT_EQ(Banner->GetViewId(), TEXT("view"));
	EXPECT_FALSE(Banner->IsTrackingVisibility());
	EXPECT_EQ(Log.GetLines().Num(), 0);

	// Nor does a direct period of 0 change anything.
	Banner->SetVisibilityTimer(0.f);
	EXPECT_EQ(FVisibilityComponentTestAccess::VisibilityTimer(*Banner), 0.f);
	EXPECT_FALSE(Banner->IsTrackingVisibility());
}

TEST_F(TrackingLifecycleTest, ADisabledConfigurationStartsNothing)
{
	// With tracking disabled, the start warns and returns before it sets the view or the
	// threshold, so the threshold keeps 1.5.
	Config().isEnabled = false;
	FOutputDeviceCapture Log;
	Banner->StartTrackingVisibility(TEXT("view"));
	EXPECT_TRUE(
		Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("Game Advertisement is not enabled!")));
	EXPECT_FALSE(Banner->IsTrackingVisibility());
	EXPECT_TRUE(Banner->GetViewId().IsEmpty());
	EXPECT_EQ(Banner->GetScreenCoverageThreshold(), 1.5f);
}

namespace
{
/** The service did not answer the configuration query. */
class TrackingWithoutConfigurationTest : public FVisibilityTest
{
protected:
	// std::nullopt makes the fake service answer the configuration query with status 500, so the
	// subsystem holds no configuration.
	TrackingWithoutConfigurationTest() : FVisibilityTest(std::nullopt) {}
};
} // namespace

TEST_F(TrackingWithoutConfigurationTest, AStartWithoutConfigurationOrSubsystemStartsNothing)
{
	UBannerVisibilityComponent* Banner =
		AddComponent<UBannerVisibilityComponent>(SpawnMeshActor(FVector::ZeroVector, QuadVertices(50.0, 50.0)));
	{
		FOutputDeviceCapture Log;
		Banner->StartTrackingVisibility(TEXT("view"));
		EXPECT_TRUE(
			Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("Game Advertisement Config not found!")));
		EXPECT_FALSE(Banner->IsTrackingVisibility());
		EXPECT_TRUE(Banner->GetViewId().IsEmpty());
	}

	// An editor world has no game instance, so no subsystem.
	UWorld* EditorWorld = UWorld::CreateWorld(EWorldType::Editor, false);
	// Without a game instance, the start reports the missing subsystem as an error and sets no
	// view.
	AActor* EditorActor = EditorWorld->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	UBannerVisibilityComponent* EditorBanner = NewObject<UBannerVisibilityComponent>(EditorActor);
	EditorBanner->RegisterComponent();
	FOutputDeviceCapture Log;
	EditorBanner->StartTrackingVisibility(TEXT("view"));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Error, TEXT("VantAPISubsystem not found!")));
	EXPECT_TRUE(EditorBanner->GetViewId().IsEmpty());
	EditorWorld->DestroyWorld(false);
}

TEST_F(TrackingWithoutConfigurationTest, TrackingAskedForBeforeTheConfigurationStartsWhenItArrives)
{
	UBannerVisibilityComponent* Waiting =
		AddComponent<UBannerVisibilityComponent>(SpawnMeshActor(FVector::ZeroVector, QuadVertices(50.0, 50.0)));
	UBannerVisibilityComponent* Stopped =
		AddComponent<UBannerVisibilityComponent>(SpawnMeshActor(FVector(0.0, 200.0, 0.0), QuadVertices(50.0, 50.0)));
	// Starts made before the configuration arrives wait. The second start replaces the first one's
	// view, and a stop drops the waiting start.
	Waiting->StartTrackingVisibility(TEXT("first"));
	Waiting->StartTrackingVisibility(TEXT("later"));
	Stopped->StartTrackingVisibility(TEXT("stopped"));
	Stopped->StopTrackingVisibility();
	EXPECT_FALSE(Waiting->IsTrackingVisibility());

	// The subsystem asks again after its first failure; this time the service answers.
	Service.ScriptAnswer("GetGameDetails", ConfigAnswer(TrackingConfig()));
	// Await polls until the subsystem holds a configuration, which is when the waiting starts run.
	ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
	EXPECT_TRUE(Waiting->IsTrackingVisibility());
	EXPECT_EQ(Waiting->GetViewId(), TEXT("later")) << "the latest start counts";
	EXPECT_FALSE(Stopped->IsTrackingVisibility()) << "a stop cancels what waited";
	// Three 0.1 s periods are 18 frames and give three samples.
	TickPeriods(3);
	EXPECT_EQ(Waiting->GetAdEngagementInput().data.Num(), 3);
}

TEST_F(TrackingLifecycleTest, ARepeatedStartOfTheSameViewKeepsTheRunningTimer)
{
	// Six frames of 1/60 s make up the 0.1 s period, so one sample after six frames shows that the
	// restarts under the same view left the timer alone.
	Banner->StartTrackingVisibility(TEXT("page"));
	// A page that logs every frame starts the tracking again each time; its first period still ends on time.
	for (int32 Frame = 0; Frame < 6; ++Frame)
	{
		Banner->StartTrackingVisibility(TEXT("page"));
		Host->TickFrames(1);
	}
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 1);

	// Another view restarts the period.
	Host->TickFrames(3);
	// This start comes 3 frames after the sample. The following 5 frames (0.083 s) fall short of
	// the restarted period, and the sixth frame fills it.
	Banner->StartTrackingVisibility(TEXT("other"));
	Host->TickFrames(5);
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 1);
	EXPECT_TRUE(Batch().adEngagements.IsEmpty());
	Host->TickFrames(1);
	// The page's sample went to the subsystem under its own view as the other view's first sample was taken.
	EXPECT_EQ(Banner->GetAdEngagementInput().viewId, TEXT("other"));
	EXPECT_EQ(Banner->GetAdEngagementInput().data.Num(), 1);
	ASSERT_EQ(Batch().adEngagements.Num(), 1);
	EXPECT_EQ(Batch().adEngagements[0].viewId, TEXT("page"));
}

TEST_F(TrackingLifecycleTest, WithoutAWorldTheTimerCallsDoNothing)
{
	// A component with no outer actor has no world, so no timer can be set. The period is still
	// stored, as 0.2 for the argument 2, and the stop has nothing to clear.
	UBannerVisibilityComponent* Detached = NewObject<UBannerVisibilityComponent>();
	ASSERT_EQ(Detached->GetWorld(), nullptr);
	Detached->SetVisibilityTimer(2.f);
	EXPECT_FLOAT_EQ(FVisibilityComponentTestAccess::VisibilityTimer(*Detached), 0.2f);
	Detached->StopTrackingVisibility();
	EXPECT_FALSE(Detached->IsTrackingVisibility());
}

TEST_F(TrackingLifecycleTest, EachBannerSampleReachesTheSubsystemOnceUnderItsView)
{
	Banner->StartTrackingVisibility(TEXT("view-a"));
	TickPeriods(2);
	Banner->StopTrackingVisibility();
	EXPECT_FALSE(Banner->IsTrackingVisibility());
	// A stop with nothing new hands nothing over.
	Banner->StopTrackingVisibility();
	Banner->StartTrackingVisibility(TEXT("view-b"));
	TickPeriods(1);
	Banner->StopTrackingVisibility();
	// Destroying the actor ends play for the banner, which adds nothing because the last stop
	// already handed everything over.
	BannerActor->Destroy();

	const TArray<FTrackAdEngagementInput>& Records = Batch().adEngagements;
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records[0].viewId, TEXT("view-a"));
	ASSERT_EQ(Records[0].data.Num(), 2);
	// Consecutive samples are one 0.1 s period apart. The 1 ms tolerance absorbs rounding in the
	// 1/60 s frame steps.
	EXPECT_NEAR(Records[0].data[1].timeInMilliseconds - Records[0].data[0].timeInMilliseconds, 100, 1);
	EXPECT_EQ(Records[1].viewId, TEXT("view-b"));
	ASSERT_EQ(Records[1].data.Num(), 1);
	// The stop and the new start happen in the same frame, so view-b's first sample comes one
	// period after view-a's last.
	EXPECT_NEAR(Records[1].data[0].timeInMilliseconds - Records[0].data[1].timeInMilliseconds, 100, 1);
}

TEST_F(TrackingLifecycleTest, EndOfPlayHandsOverWhatTheLastStopLeft)
{
	Banner->StartTrackingVisibility(TEXT("view-a"));
	TickPeriods(1);
	Cube->StartTrackingVisibility(TEXT("object-a"));
	TickPeriods(1);
	// Neither component was stopped. Destroying the actors ends play, and each hands over what it
	// still holds: two banner samples and one cube sample.
	BannerActor->Destroy();
	CubeActor->Destroy();

	const FTrackEngagementBatchInput& Records = Batch();
	ASSERT_EQ(Records.adEngagements.Num(), 1);
	EXPECT_EQ(Records.adEngagements[0].viewId, TEXT("view-a"));
	EXPECT_EQ(Records.adEngagements[0].data.Num(), 2);
	ASSERT_EQ(Records.brandedObjectEngagements.Num(), 1);
	EXPECT_EQ(Records.brandedObjectEngagements[0].viewId, TEXT("object-a"));
	EXPECT_EQ(Records.brandedObjectEngagements[0].data.Num(), 1);
}

TEST_F(TrackingLifecycleTest, EachBrandedObjectSampleReachesTheSubsystemOnceUnderItsView)
{
	Cube->StartTrackingVisibility(TEXT("object-a"));
	TickPeriods(2);
	Cube->StopTrackingVisibility();
	Cube->StartTrackingVisibility(TEXT("object-b"));
	TickPeriods(1);
	Cube->StopTrackingVisibility();
	CubeActor->Destroy();

	const TArray<FTrackBrandedObjectEngagementInput>& Records = Batch().brandedObjectEngagements;
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records[0].viewId, TEXT("object-a"));
	EXPECT_EQ(Records[0].data.Num(), 2);
	EXPECT_EQ(Records[1].viewId, TEXT("object-b"));
	EXPECT_EQ(Records[1].data.Num(), 1);
	// Branded-object samples go only to their own list, never among the ad engagements.
	EXPECT_TRUE(Batch().adEngagements.IsEmpty());
}

TEST_F(TrackingLifecycleTest, TheEndOfTheGameReportsEachSampleOnce)
{
	Banner->StartTrackingVisibility(TEXT("view-a"));
	Cube->StartTrackingVisibility(TEXT("object-a"));
	TickPeriods(2);
	Banner->StopTrackingVisibility();
	Banner->StartTrackingVisibility(TEXT("view-b"));
	TickPeriods(1);
	// StopGame makes the subsystem send its batch, and exactly one such request is expected.
	StopGame();

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	const std::string& Body = Reports[0].Body;
	// Counts every occurrence of Text. Each search resumes one character past the last match, so
	// overlapping matches are counted too.
	const auto Count = [&Body](const std::string& Text)
	{
		size_t Found = 0;
		for (size_t At = Body.find(Text); At != std::string::npos; At = Body.find(Text, At + 1))
		{
			++Found;
		}
		return Found;
	};
	// The quotes make each view id match only as a whole JSON string, so a count of one means one
	// record per view.
	EXPECT_EQ(Count("\"view-a\""), 1u);
	EXPECT_EQ(Count("\"view-b\""), 1u);
	EXPECT_EQ(Count("\"object-a\""), 1u);
	// Two banner samples under view-a, one under view-b, three of the cube.
	EXPECT_EQ(Count("\"angleView\""), 3u);
	EXPECT_EQ(Count("\"timeInMilliseconds\""), 6u);
}

TEST_F(TrackingLifecycleTest, ANewViewWithoutAStopFilesEachSampleUnderTheViewShownWhenItWasTaken)
{
	// A decal banner beside the plane banner, facing the camera.
	UDecalVisibilityComponent* Decal =
		AddComponent<UDecalVisibilityComponent>(SpawnBoxActor(FVector(0.0, -75.0, 0.0), FVector(1.0, 20.0, 20.0)));
	// bAd picks which list of the batch holds the component's records: ad engagements for the
	// banner and the decal, branded objects for the cube.
	struct FCase
	{
		UVisibilityComponentBase* Component;
		const TCHAR* Before;
		const TCHAR* After;
		bool bAd;
	};
	const FCase Cases[] = {{Banner, TEXT("banner-a"), TEXT("banner-b"), true},
						   {Decal, TEXT("decal-a"), TEXT("decal-b"), true},
						   {Cube, TEXT("object-a"), TEXT("object-b"), false}};
	for (const FCase& Case : Cases)
	{
		Case.Component->StartTrackingVisibility(Case.Before);
	}
	TickPeriods(2);
	// The value is truncated to whole milliseconds, so a sample taken in the frame of the change
	// still counts as before it.
	const int32 ChangedAtMs = static_cast<int32>(Host->GetWorld()->GetTimeSeconds() * 1000.0);
	// Another ad arrives while the old one is still tracked: the tracking starts again under its view.
	for (const FCase& Case : Cases)
	{
		Case.Component->StartTrackingVisibility(Case.After);
	}
	// Three periods under the new view. Each stop then hands over that view's three samples.
	TickPeriods(3);
	for (const FCase& Case : Cases)
	{
		Case.Component->StopTrackingVisibility();
	}

	// A generic lambda lets one check serve both record types. Each view must have exactly one
	// record: the earlier one with 2 samples no later than the change, and the later one with 3
	// samples after it.
	const auto Check = [ChangedAtMs](const auto& Records, const TCHAR* Before, const TCHAR* After)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Before));
		const auto Under = [&Records](const TCHAR* ViewId)
		{ return Records.FilterByPredicate([ViewId](const auto& Record) { return Record.viewId == ViewId; }); };
		const auto Earlier = Under(Before);
		ASSERT_EQ(Earlier.Num(), 1);
		ASSERT_EQ(Earlier[0].data.Num(), 2);
		for (const auto& Sample : Earlier[0].data)
		{
			EXPECT_LE(Sample.timeInMilliseconds, ChangedAtMs);
		}
		const auto Later = Under(After);
		ASSERT_EQ(Later.Num(), 1);
		ASSERT_EQ(Later[0].data.Num(), 3);
		for (const auto& Sample : Later[0].data)
		{
			EXPECT_GT(Sample.timeInMilliseconds, ChangedAtMs);
		}
	};
	for (const FCase& Case : Cases)
	{
		if (Case.bAd)
		{
			Check(Batch().adEngagements, Case.Before, Case.After);
		}
		else
		{
			Check(Batch().brandedObjectEngagements, Case.Before, Case.After);
		}
	}
	// Two records for each ad component (banner and decal), and two for the cube.
	EXPECT_EQ(Batch().adEngagements.Num(), 4);
	EXPECT_EQ(Batch().brandedObjectEngagements.Num(), 2);
}
