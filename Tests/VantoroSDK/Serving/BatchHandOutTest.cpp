/*
 * Tests how the serving subsystem hands the ads in a batch answer out to registered surfaces,
 * using the fake service and test host from the serving support header. Each table case scripts
 * the BatchServeAd answer, spawns its surfaces, serves and settles the pending work. It then
 * compares each surface's received ad ids and the LogTemp warnings captured during serving.
 * Further tests cover the served flags after failed answers, actors that are not surfaces,
 * surfaces destroyed before or during the hand-out, and answers that arrive after shutdown.
 */
#include "Serving/ServingTestSupport.h"

#include "Misc/OutputDeviceCapture.h"

#include <utility>

using namespace ServingTest;

namespace
{
// One surface to spawn: its placement id, and whether it gets a data table row. A surface without
// a row is skipped with a warning.
struct FSurfaceSetup
{
	std::string Id;
	bool bWithRow = true;
};

/** Registered surfaces, the service's answer, and what each surface must be given (its ads' ids, in order). */
struct FHandOutCase
{
	const char* Name;
	std::vector<FSurfaceSetup> Surfaces;
	/** A 200 answer body; empty for a failed answer. */
	std::string Answer;
	// One list of ad ids per surface, in the order of Surfaces.
	std::vector<std::vector<std::string>> ExpectedAdIds;
	std::vector<std::string> ExpectedWarnings;
	bool bExpectServed;
};

// Builds an ad whose filled fields all derive from Id, so received data can be traced back by the
// id alone.
FAd Ad(const std::string& Id)
{
	return {Id, "view-" + Id, "", "<div>" + Id + "</div>"};
}

std::vector<std::string> AdIdsOf(const AServingTestSurface& Surface)
{
	std::vector<std::string> Ids;
	for (const FServeAdData& Data : Surface.ReceivedAds)
	{
		Ids.push_back(ToStd(Data.AdId));
	}
	return Ids;
}

// Keeps only LogTemp warnings, so other log output during serving does not affect the comparison.
std::vector<std::string> WarningsOf(const FOutputDeviceCapture& Log)
{
	std::vector<std::string> Lines;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == ELogVerbosity::Warning)
		{
			Lines.push_back(ToStd(Line.Message));
		}
	}
	return Lines;
}

class BatchHandOutTest : public FServingTest
{
};

TEST_F(BatchHandOutTest, EachSurfaceOfAnIdGetsItsOwnAdAndOneOddSurfaceOrIdStopsNothing)
{
	// In the first case Hall and hall share the answer's HALL entry, so ids match regardless of
	// letter case and the two ads go one to each surface. In the second, three surfaces and two
	// ads give a, b, a.
	const std::vector<FHandOutCase> Cases = {
		{"two ads for two surfaces of one id: one each",
		 {{"Hall"}, {"hall"}},
		 BatchServeAnswer({{"HALL", {Ad("a"), Ad("b")}}}),
		 {{"a"}, {"b"}},
		 {},
		 true},
		{"fewer ads than surfaces: handed out in turn",
		 {{"Hall"}, {"Hall"}, {"Hall"}},
		 BatchServeAnswer({{"Hall", {Ad("a"), Ad("b")}}}),
		 {{"a"}, {"b"}, {"a"}},
		 {},
		 true},
		{"an unknown id warns and the next entry is served",
		 {{"Door"}},
		 BatchServeAnswer({{"Ghost", {Ad("g")}}, {"Door", {Ad("d")}}}),
		 {{"d"}},
		 {"No ad surfaces found for ad surface id: Ghost"},
		 true},
		{"a surface without a row is skipped, the rest served",
		 {{"Hall", false}, {"Hall"}, {"Door"}},
		 BatchServeAnswer({{"Hall", {Ad("a"), Ad("b")}}, {"Door", {Ad("d")}}}),
		 {{}, {"a"}, {"d"}},
		 {"Ad surface Hall has no data table row; it is not served"},
		 true},
		{"an entry without ads is passed over",
		 {{"Hall"}, {"Door"}},
		 BatchServeAnswer({{"Hall", {}}, {"Door", {Ad("d")}}}),
		 {{}, {"d"}},
		 {},
		 true},
		{"a failed answer gives nothing", {{"Hall"}}, "", {{}}, {}, false},
	};
	// Play begins once for all cases, and each case spawns and destroys its own surfaces.
	Host->BeginPlay();
	for (const FHandOutCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.Answer.empty())
		{
			// A case with no answer body gets a 500 status instead.
			Service.ScriptResponse("BatchServeAd", FFakeAdService::Status(500));
		}
		else
		{
			Service.ScriptAnswer("BatchServeAd", Case.Answer);
		}
		std::vector<AServingTestSurface*> Surfaces;
		for (const FSurfaceSetup& Setup : Case.Surfaces)
		{
			Surfaces.push_back(SpawnSurface(ToF(Setup.Id), Setup.bWithRow));
		}
		// Stops any serving left over from the previous case before this case serves.
		Subsystem()->StopServingAllAdSurfaces();

		// Capture starts just before serving, so warnings from spawning are not collected.
		FOutputDeviceCapture Log;
		Subsystem()->ServeAdSurfaces();
		Settle();

		for (size_t Index = 0; Index < Surfaces.size(); ++Index)
		{
			EXPECT_EQ(AdIdsOf(*Surfaces[Index]), Case.ExpectedAdIds[Index]) << "surface " << Index;
		}
		EXPECT_EQ(WarningsOf(Log), Case.ExpectedWarnings);
		EXPECT_EQ(Subsystem()->AreAdSurfacesServed(), Case.bExpectServed);
		// Destroying the surfaces keeps them out of the next case's hand-out.
		for (AServingTestSurface* Surface : Surfaces)
		{
			Surface->Destroy();
		}
	}
}

TEST_F(BatchHandOutTest, ServedFlagsFollowTheLastAnswers)
{
	Host->BeginPlay();
	SpawnSurface(TEXT("Hall"));
	SpawnPlacement(TEXT("Crate"));
	Service.ScriptAnswer("BatchServeAd", BatchServeAnswer({{"Hall", {Ad("a")}}}));
	Service.ScriptAnswer("BatchServeBrandedObject", BatchBrandedAnswer({{"Crate", {}}}));
	Subsystem()->ServeAllAds();
	Settle();
	ASSERT_TRUE(Subsystem()->AreAdSurfacesServed());
	ASSERT_TRUE(Subsystem()->AreBrandedObjectsServed());

	Service.ScriptResponse("BatchServeAd", FFakeAdService::Status(500));
	Service.ScriptResponse("BatchServeBrandedObject", FFakeAdService::Status(500));
	Subsystem()->ServeAllAds();
	Settle();

	// A failed ad batch leaves its flag as it was; a failed branded batch clears its own.
	EXPECT_TRUE(Subsystem()->AreAdSurfacesServed());
	EXPECT_FALSE(Subsystem()->AreBrandedObjectsServed());
}

TEST_F(BatchHandOutTest, AnActorThatIsNoSurfaceGetsNoAd)
{
	Service.ScriptAnswer("BatchServeAd", BatchServeAnswer({{"Hall", {Ad("a"), Ad("b")}}}));
	Host->BeginPlay();
	// The plain ad is registered as a surface by hand but is not an AServingTestSurface, so it
	// must be passed over without using up an ad.
	AServingTestPlainAd* Plain = Scene->SpawnActor<AServingTestPlainAd>(FTransform(), [](AServingTestPlainAd& Actor)
																		{ Actor.AdPlacementId = TEXT("Hall"); });
	Subsystem()->RegisterAdSurface(Plain);
	AServingTestSurface* Surface = SpawnSurface(TEXT("Hall"));

	Subsystem()->ServeAdSurfaces();
	Settle();

	// The surface is the first one served, so it shows the first ad.
	EXPECT_EQ(AdIdsOf(*Surface), (std::vector<std::string>{"a"}));
	EXPECT_TRUE(Subsystem()->AreAdSurfacesServed());
}

TEST_F(BatchHandOutTest, ASurfaceDestroyedBeforePlayIsNeitherAskedForNorCalled)
{
	Service.ScriptAnswer("BatchServeAd", BatchServeAnswer({{"Hall", {Ad("a"), Ad("b")}}}));
	// Level actors: they register when they initialize, before play begins.
	AServingTestSurface* Gone = SpawnSurface(TEXT("Hall"));
	AServingTestSurface* Kept = SpawnSurface(TEXT("Hall"));
	Gone->Destroy();
	// Garbage collection runs before play begins, so the destroyed surface is gone first. The
	// request then asks for one ad for Hall, and only Kept is given an ad and stopped once.
	Host->CollectGarbage();
	Host->BeginPlay();

	Subsystem()->ServeAdSurfaces();
	Settle();
	Subsystem()->StopServingAllAds();

	ASSERT_EQ(RequestsOf("BatchServeAd").size(), 1u);
	EXPECT_EQ(EntriesOf(RequestsOf("BatchServeAd").front(), false),
			  (std::vector<std::pair<std::string, int32>>{{"Hall", 1}}));
	EXPECT_EQ(AdIdsOf(*Kept), (std::vector<std::string>{"a"}));
	EXPECT_EQ(Kept->StopCalls, 1);
}

TEST_F(BatchHandOutTest, ASurfaceThatDestroysAnotherWhileServedLeavesTheRestServed)
{
	Service.ScriptAnswer("BatchServeAd", BatchServeAnswer({{"Hall", {Ad("a"), Ad("b"), Ad("c")}}}));
	Host->BeginPlay();
	AServingTestSurface* First = SpawnSurface(TEXT("Hall"));
	AServingTestSurface* Second = SpawnSurface(TEXT("Hall"));
	AServingTestSurface* Third = SpawnSurface(TEXT("Hall"));
	// Destroying ends play, which unregisters the actor while the hand-out runs.
	First->OnSetAdData = [Second](AServingTestSurface&) { Second->Destroy(); };
	// The third surface destroys itself during its own hand-out. It still records the ad it
	// received, b, because Second was removed before its turn.
	Third->OnSetAdData = [](AServingTestSurface& Self) { Self.Destroy(); };

	Subsystem()->ServeAdSurfaces();
	Settle();

	EXPECT_EQ(AdIdsOf(*First), (std::vector<std::string>{"a"}));
	EXPECT_TRUE(Second->ReceivedAds.IsEmpty());
	EXPECT_EQ(AdIdsOf(*Third), (std::vector<std::string>{"b"}));
	EXPECT_TRUE(Subsystem()->AreAdSurfacesServed());
}

TEST_F(BatchHandOutTest, AnswersThatArriveAfterTheGameEndedTouchNothing)
{
	// Each answer is delayed long enough to arrive only after the shutdown below.
	const std::chrono::milliseconds Delay(300);
	Service.ScriptResponse(
		"BatchServeAd",
		FFakeAdService::Delayed(FHttpTestResponse::Text(200, BatchServeAnswer({{"Hall", {Ad("a")}}})), Delay));
	Service.ScriptResponse(
		"ServeAd", FFakeAdService::Delayed(FHttpTestResponse::Text(200, ServeAdAnswer("Hall", Ad("a"))), Delay));
	Service.ScriptResponse(
		"BatchServeBrandedObject",
		FFakeAdService::Delayed(FHttpTestResponse::Text(200, BatchBrandedAnswer({{"Crate", {}}})), Delay));
	Service.ScriptResponse(
		"ServeBrandedObject",
		FFakeAdService::Delayed(FHttpTestResponse::Text(200, ServeBrandedObjectAnswer({"Crate", "", "", "view"})),
								Delay));
	Host->BeginPlay();
	SpawnSurface(TEXT("Hall"));
	SpawnPlacement(TEXT("Crate"));
	UServingTestListener* Listener = Listen();
	Subsystem()->ServeAllAds();
	Subsystem()->ServeAd(TEXT("Hall"), TEXT(""), TEXT(""), TEXT(""));
	Subsystem()->ServeBrandedObject(TEXT("Crate"), TEXT(""), TEXT(""));

	// Shutting down ends play, ends the game instance and collects the world, then delivers the answers.
	Host->Shutdown();

	// Each request still went out once. The late answers must simply reach no listener.
	for (const char* Operation : {"BatchServeAd", "ServeAd", "BatchServeBrandedObject", "ServeBrandedObject"})
	{
		EXPECT_EQ(RequestsOf(Operation).size(), 1u) << Operation;
	}
	EXPECT_TRUE(Listener->ServeResponses.IsEmpty());
	EXPECT_TRUE(Listener->BrandedObjects.IsEmpty());
}
} // namespace
