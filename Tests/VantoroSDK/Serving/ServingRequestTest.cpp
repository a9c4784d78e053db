/*
 * Tests what the serving subsystem sends. It covers how registered surfaces and placements become
 * batch request entries, how unregistering and repeated registration change them, which user and
 * brand variables each call passes, and how stopping reaches every registered actor. The fake
 * service records requests and they are read back by operation name, with EntriesOf turning a
 * batch request into id and count pairs. The last test calls the functions as Blueprint nodes with
 * their arguments left unset.
 */
#include "Serving/ServingTestSupport.h"

#include "BlueprintTestKit.h"

#include <utility>

using namespace ServingTest;

namespace
{
/** Registered actors (in order) and the entries the batch request must carry; none means no request. */
struct FGroupingCase
{
	const char* Name;
	// Selects placements and the branded batch instead of surfaces and the ad batch.
	bool bBrandedObjects;
	std::vector<std::string> Ids;
	/** Indices of actors registered a second time. */
	std::vector<size_t> RegisteredAgain;
	std::vector<std::pair<std::string, int32>> Expected;
};

class ServingRequestTest : public FServingTest
{
};

TEST_F(ServingRequestTest, BatchRequestsGroupPlacementIdsWithoutLetterCase)
{
	// Surface ids group regardless of letter case under their first spelling and ask one ad per
	// registration, capped at seven, so nine Lobby surfaces ask for 7. Empty surface ids ask for
	// nothing, while an empty placement id is still asked once. Each placement id is listed once
	// however often it is registered.
	const std::vector<FGroupingCase> Cases = {
		{"ids told apart without letter case", false, {"Hall", "hall", "Door"}, {}, {{"Hall", 2}, {"Door", 1}}},
		{"at most seven ads for one id",
		 false,
		 {"Lobby", "Lobby", "Lobby", "Lobby", "LOBBY", "Lobby", "Lobby", "lobby", "Lobby"},
		 {},
		 {{"Lobby", 7}}},
		{"surfaces without an id ask nothing", false, {"", ""}, {}, {}},
		{"a surface without an id beside one with", false, {"", "Gate"}, {}, {{"Gate", 1}}},
		{"a surface registered twice counts twice", false, {"Hall"}, {0}, {{"Hall", 2}}},
		{"placement ids once, as first spelled", true, {"Crate", "CRATE", "Barrel"}, {}, {{"Crate", 1}, {"Barrel", 1}}},
		{"a placement registered twice is listed once", true, {"Crate"}, {0}, {{"Crate", 1}}},
		{"an empty placement id is asked once", true, {"", "", "Crate"}, {}, {{"", 1}, {"Crate", 1}}},
	};
	Host->BeginPlay();
	for (const FGroupingCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::vector<AAdBase*> Actors;
		for (const std::string& Id : Case.Ids)
		{
			Actors.push_back(Case.bBrandedObjects ? static_cast<AAdBase*>(SpawnPlacement(ToF(Id)))
												  : static_cast<AAdBase*>(SpawnSurface(ToF(Id))));
		}
		for (const size_t Index : Case.RegisteredAgain)
		{
			if (Case.bBrandedObjects)
			{
				Subsystem()->RegisterBOPlacement(Actors[Index]);
			}
			else
			{
				Subsystem()->RegisterAdSurface(Actors[Index]);
			}
		}
		// Clearing the recorded requests leaves only those made by this case's serve call.
		Service.ClearRequests();

		if (Case.bBrandedObjects)
		{
			Subsystem()->ServeBrandedObjects();
		}
		else
		{
			Subsystem()->ServeAdSurfaces();
		}
		Settle();

		const std::vector<FRecordedHttpRequest> Requests =
			RequestsOf(Case.bBrandedObjects ? "BatchServeBrandedObject" : "BatchServeAd");
		// An empty expectation means that no request may be sent at all.
		if (Case.Expected.empty())
		{
			EXPECT_TRUE(Requests.empty());
		}
		else if (Requests.size() != 1u)
		{
			ADD_FAILURE() << Requests.size() << " batch requests";
		}
		else
		{
			EXPECT_EQ(EntriesOf(Requests.front(), Case.bBrandedObjects), Case.Expected);
		}

		for (AAdBase* Actor : Actors)
		{
			Actor->Destroy();
		}
	}
}

TEST_F(ServingRequestTest, UnregisterRemovesEveryEntryOfTheActorAndKeepsTheOthers)
{
	Host->BeginPlay();
	AServingTestSurface* Twice = SpawnSurface(TEXT("Hall"));
	SpawnSurface(TEXT("Door"));
	Subsystem()->RegisterAdSurface(Twice);
	AServingTestPlacement* Placement = SpawnPlacement(TEXT("Crate"));
	SpawnPlacement(TEXT("Barrel"));

	// One unregister call removes both of Twice's entries, so only Door is asked for.
	Subsystem()->UnregisterAdSurface(Twice);
	Subsystem()->UnregisterBOPlacement(Placement);
	Subsystem()->ServeAllAds();
	Settle();

	ASSERT_EQ(RequestsOf("BatchServeAd").size(), 1u);
	EXPECT_EQ(EntriesOf(RequestsOf("BatchServeAd").front(), false),
			  (std::vector<std::pair<std::string, int32>>{{"Door", 1}}));
	ASSERT_EQ(RequestsOf("BatchServeBrandedObject").size(), 1u);
	EXPECT_EQ(EntriesOf(RequestsOf("BatchServeBrandedObject").front(), true),
			  (std::vector<std::pair<std::string, int32>>{{"Barrel", 1}}));
}

TEST_F(ServingRequestTest, ServeAllPassesItsUserAndBrandToBothBatches)
{
	Host->BeginPlay();
	SpawnSurface(TEXT("Hall"));
	SpawnPlacement(TEXT("Crate"));

	// The first call sends all three values. ServeAllAdsForBrand sends only brandId, with email
	// and username left out rather than sent empty.
	Subsystem()->ServeAllAds(TEXT("player@example.com"), TEXT("player"), TEXT("brand-1"));
	Settle();
	Subsystem()->ServeAllAdsForBrand(TEXT("brand-2"));
	Settle();

	for (const char* Operation : {"BatchServeAd", "BatchServeBrandedObject"})
	{
		SCOPED_TRACE(Operation);
		const std::vector<FRecordedHttpRequest> Requests = RequestsOf(Operation);
		ASSERT_EQ(Requests.size(), 2u);
		const TSharedPtr<FJsonObject> First = VariablesOf(Requests[0]);
		EXPECT_EQ(First->GetStringField(TEXT("email")), TEXT("player@example.com"));
		EXPECT_EQ(First->GetStringField(TEXT("username")), TEXT("player"));
		EXPECT_EQ(First->GetStringField(TEXT("brandId")), TEXT("brand-1"));
		const TSharedPtr<FJsonObject> Second = VariablesOf(Requests[1]);
		EXPECT_FALSE(Second->HasField(TEXT("email")));
		EXPECT_FALSE(Second->HasField(TEXT("username")));
		EXPECT_EQ(Second->GetStringField(TEXT("brandId")), TEXT("brand-2"));
	}
	// Only the ad batch carries device signals.
	EXPECT_TRUE(VariablesOf(RequestsOf("BatchServeAd")[0])->HasField(TEXT("signals")));
	EXPECT_FALSE(VariablesOf(RequestsOf("BatchServeBrandedObject")[0])->HasField(TEXT("signals")));
}

TEST_F(ServingRequestTest, BatchServeAdsSendsItsEntriesAsGiven)
{
	TArray<FBatchServeAdInput> Entries;
	// The entries go out unchanged: a count above seven, a count of zero and ids differing only in
	// case are neither grouped nor capped.
	for (const auto& [Id, Count] : std::vector<std::pair<const TCHAR*, int32>>{{TEXT("Hall"), 9}, {TEXT("hall"), 0}})
	{
		FBatchServeAdInput& Entry = Entries.Emplace_GetRef();
		Entry.adSurfaceId = Id;
		Entry.numberOfAds = Count;
	}
	Subsystem()->BatchServeAds(Entries, TEXT(""), TEXT(""), TEXT(""));
	Settle();

	ASSERT_EQ(RequestsOf("BatchServeAd").size(), 1u);
	EXPECT_EQ(EntriesOf(RequestsOf("BatchServeAd").front(), false),
			  (std::vector<std::pair<std::string, int32>>{{"Hall", 9}, {"hall", 0}}));
}

TEST_F(ServingRequestTest, StopServingAllAdsStopsEveryRegisteredActorAndClearsBothFlags)
{
	Service.ScriptAnswer("BatchServeAd", BatchServeAnswer({{"Hall", {{"ad-1", "view-1", "", "<div></div>"}}}}));
	// An empty branded answer still sets its served flag.
	Service.ScriptAnswer("BatchServeBrandedObject", BatchBrandedAnswer({}));
	Host->BeginPlay();
	SpawnSurface(TEXT("Hall"));
	AServingTestSurface* Twice = SpawnSurface(TEXT("Door"));
	Subsystem()->RegisterAdSurface(Twice);
	SpawnPlacement(TEXT("Crate"));
	Subsystem()->ServeAllAds();
	Settle();
	ASSERT_TRUE(Subsystem()->AreAdSurfacesServed());
	ASSERT_TRUE(Subsystem()->AreBrandedObjectsServed());

	FServingStopLog::Calls().Empty();

	Subsystem()->StopServingAllAds();

	// Stop is called once per registration, in registration order, so Door, registered twice, is
	// stopped twice before the placement.
	EXPECT_EQ(FServingStopLog::Calls(), (TArray<FString>{TEXT("Hall"), TEXT("Door"), TEXT("Door"), TEXT("Crate")}));
	EXPECT_FALSE(Subsystem()->AreAdSurfacesServed());
	EXPECT_FALSE(Subsystem()->AreBrandedObjectsServed());

	// The actors stay registered.
	Service.ClearRequests();
	Subsystem()->ServeAllAds();
	Settle();
	EXPECT_EQ(RequestsOf("BatchServeAd").size(), 1u);
	EXPECT_EQ(RequestsOf("BatchServeBrandedObject").size(), 1u);
}

TEST_F(ServingRequestTest, BlueprintCallsLeftWithoutArgumentsSendEmptyValues)
{
	Host->BeginPlay();
	SpawnSurface(TEXT("Hall"));

	// Invoking without Arg leaves every parameter at its default, and those fields must then be
	// absent from the request.
	FBlueprintCall ServeAdSurfaces(Subsystem(), TEXT("ServeAdSurfaces"));
	ASSERT_TRUE(ServeAdSurfaces.Invoke());
	FBlueprintCall ServeAd(Subsystem(), TEXT("ServeAd"));
	ServeAd.Arg(TEXT("AdSurfaceId"), FString(TEXT("Hall")));
	ASSERT_TRUE(ServeAd.Invoke());
	Settle();

	ASSERT_EQ(RequestsOf("BatchServeAd").size(), 1u);
	const TSharedPtr<FJsonObject> Batch = VariablesOf(RequestsOf("BatchServeAd").front());
	for (const TCHAR* Name : {TEXT("email"), TEXT("username"), TEXT("brandId")})
	{
		EXPECT_FALSE(Batch->HasField(Name)) << ToStd(Name);
	}
	ASSERT_EQ(RequestsOf("ServeAd").size(), 1u);
	const TSharedPtr<FJsonObject> Single = VariablesOf(RequestsOf("ServeAd").front());
	EXPECT_EQ(Single->GetStringField(TEXT("adSurfaceId")), TEXT("Hall"));
	// An unset resolution is left out of the single request's signals.
	EXPECT_FALSE(Single->GetObjectField(TEXT("signals"))->HasField(TEXT("resolution")));
}
} // namespace
