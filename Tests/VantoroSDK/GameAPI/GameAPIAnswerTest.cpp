/*
 * Checks that each GameAPI operation decodes a recorded service answer into its response structure
 * and reports exactly once with success. Each FAnswerCase ties a fixture file to the operation
 * name the fake service answers under. Its Send lambda issues the call, checks the decoded fields
 * inside the callback, then hands the success flag to Done. The parameterized test scripts the
 * answer, drives the call through Run and counts the reports. The advertisement configuration
 * tests cover three outcomes: an answer that carries the configuration, failures that must give
 * the default configuration with false, and an answer with no game that gives the default with
 * true.
 */
#include "GameAPITestSupport.h"

#include <ostream>

using namespace GameAPITest;
using TransportTest::ReadFixture;

namespace
{
using FDone = TFunction<void(bool)>;

/** A service answer from the fixtures, and the operation that must decode it; Send checks what arrives. */
struct FAnswerCase
{
	// Case name, printed by PrintTo and used as the test's suffix, so it must stay a valid gtest
	// name of letters, digits and underscores.
	const char* Name;
	// Fixture file read by ReadFixture and scripted as the answer body for this case.
	const char* Fixture;
	// Operation name under which the fake service returns the fixture. It can differ from the
	// method name: GetGameData answers under GetGameDetails.
	const char* OperationName;
	// A plain function pointer, so every case is a captureless lambda. It must call Done exactly
	// once with the success flag its callback received, because the test expects one report.
	void (*Send)(GameAPI& Game, const FDone& Done);
};

// One case per operation. The values checked inside each Send are the ones its fixture carries, so
// changing a fixture means changing the matching expectations here.
const FAnswerCase AnswerCases[] = {
	{"ServeAd", "ServeAd.json", "ServeAd",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // The fixture carries the same surface id as the one requested. The checks also pin that
		 // html stays empty when the answer gives none and that the viewed duration decodes as
		 // zero.
		 Game.ServeAd(TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"), FString(), FString(), FString(),
					  FServeAdSignalsInput(),
					  [Done](const FServeAdResponse& Response, bool bSuccess)
					  {
						  const FServeAdData& Ad = Response.ServeAd;
						  EXPECT_EQ(Ad.AdId, TEXT("81e4c6a2-9f3b-4d7e-a1c5-0b8d2f4e6a93"));
						  EXPECT_EQ(Ad.AdType, EVantAdType::BANNER);
						  EXPECT_EQ(Ad.Url, TEXT("https://cdn.example.com/creatives/volt/summer-300x250.png"));
						  EXPECT_EQ(Ad.adSurfaceId, TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"));
						  EXPECT_TRUE(Ad.html.IsEmpty());
						  EXPECT_TRUE(Ad.hasOffer);
						  EXPECT_EQ(Ad.viewId, TEXT("v-2f9d7b5a-3c1e-4a8f-b6d4-9e2c0a7f5b18"));
						  EXPECT_EQ(Ad.viewedDurationInSeconds, 0.0f);
						  Done(bSuccess);
					  });
	 }},
	{"BatchServeAd", "BatchServeAd.json", "BatchServeAd",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // An empty input list is enough because the answer is scripted and does not depend on the
		 // request; only the decoded surfaces are checked.
		 Game.BatchServeAds(TArray<FBatchServeAdInput>(), FString(), FString(), FString(), FServeAdSignalsInput(),
							[Done](const FBatchServeAdResponse& Response, bool bSuccess)
							{
								const TArray<FBatchServeAdData>& Surfaces = Response.BatchServeAd;
								EXPECT_EQ(Surfaces.Num(), 3);
								// Indexing only after the count matches turns a wrong count into a
								// failed expectation instead of an out-of-range access. The same
								// guard recurs in the later list cases.
								if (Surfaces.Num() == 3)
								{
									EXPECT_EQ(Surfaces[0].AdSurfaceId, TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"));
									EXPECT_EQ(Surfaces[0].Ads.Num(), 2);
									EXPECT_EQ(Surfaces[0].Ads[1].AdId, TEXT("93a1e5c7-2b4d-4f6a-8c0e-7d9b1f3a5c26"));
									EXPECT_TRUE(Surfaces[0].Ads[1].html.StartsWith(TEXT("<div class=\"promo\">")));
									EXPECT_EQ(Surfaces[1].Ads.Num(), 1);
									EXPECT_EQ(Surfaces[1].Ads[0].AdType, EVantAdType::VIDEO);
									EXPECT_EQ(Surfaces[2].AdSurfaceId, TEXT("e1c3a5f7-9b2d-4e6a-8c4f-0a2e4c6b8d13"));
									EXPECT_EQ(Surfaces[2].Ads.Num(), 0);
								}
								Done(bSuccess);
							});
	 }},
	{"ServeBrandedObject", "ServeBrandedObject.json", "ServeBrandedObject",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Only the placement id is given; email and username stay empty. The decoded placement id
		 // must equal the requested one, as the fixture carries it.
		 Game.ServeBrandedObject(
			 TEXT("d4a8c2e6-5f1b-4d93-b7e0-8a2c4e6f1b35"), FString(), FString(),
			 [Done](const FServeBrandedObjectResponse& Response, bool bSuccess)
			 {
				 const FServeBrandedObjectData& Object = Response.ServeBrandedObject;
				 EXPECT_EQ(Object.brandedObjectId, TEXT("2d4f6a8c-0e1b-4c3d-9f5a-7b9d1e3f5a80"));
				 EXPECT_EQ(Object.brandedObjectPlacementId, TEXT("d4a8c2e6-5f1b-4d93-b7e0-8a2c4e6f1b35"));
				 EXPECT_EQ(Object.ModelUrl, TEXT("https://cdn.example.com/objects/volt-can/volt-can.obj"));
				 EXPECT_EQ(Object.TextureUrl, TEXT("https://cdn.example.com/objects/volt-can/volt-can-albedo.png"));
				 EXPECT_EQ(Object.viewId, TEXT("v-4c2a0e8f-6d3b-4a9c-b1e5-7f3d1b9e5a27"));
				 Done(bSuccess);
			 });
	 }},
	{"BatchServeBrandedObject", "BatchServeBrandedObject.json", "BatchServeBrandedObject",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.BatchServeBrandedObjects(
			 {TEXT("d4a8c2e6-5f1b-4d93-b7e0-8a2c4e6f1b35")}, FString(), FString(), FString(),
			 [Done](const FBatchServeBrandedObjectResponse& Response, bool bSuccess)
			 {
				 const TArray<FBatchServeBrandedObjectData>& Placements = Response.BatchServeBrandedObject;
				 EXPECT_EQ(Placements.Num(), 2);
				 // The second placement has an empty model URL but a texture URL, so decoding must
				 // accept an object with only one of the two.
				 if (Placements.Num() == 2)
				 {
					 EXPECT_EQ(Placements[1].brandedObjectPlacementId, TEXT("f2b6d0a4-3e9c-47a1-85d3-9b1e7c5a3f08"));
					 EXPECT_EQ(Placements[1].BrandedObjects.Num(), 1);
					 EXPECT_TRUE(Placements[1].BrandedObjects[0].ModelUrl.IsEmpty());
					 EXPECT_EQ(Placements[1].BrandedObjects[0].TextureUrl,
							   TEXT("https://cdn.example.com/objects/gripline-poster/poster.jpg"));
				 }
				 Done(bSuccess);
			 });
	 }},
	{"GetGameData", "GetGameDetails.json", "GetGameDetails",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // GetGameData runs the GetGameDetails operation, which is why this case's fixture and
		 // operation name differ from its name.
		 Game.GetGameData(
			 [Done](const FGameResponse& Response, bool bSuccess)
			 {
				 const FGameData& Data = Response.Game;
				 EXPECT_EQ(Data.gameId, TEXT("4b8f2c1e-7d3a-4e59-9a61-2f0c8d5b7e13"));
				 // Only the description inside "data" is selected.
				 EXPECT_TRUE(Data.description.IsEmpty());
				 EXPECT_EQ(Data.data.Description, TEXT("Arcade street racing through a harbour city at night."));
				 EXPECT_EQ(Data.genres.Num(), 2);
				 EXPECT_EQ(Data.brands.items.Num(), 2);
				 // Players is decoded as text, here the string 12840, not as a number.
				 EXPECT_EQ(Data.stats.Players, TEXT("12840"));
				 EXPECT_EQ(Data.adSurfaces.Items.Num(), 2);
				 if (Data.adSurfaces.Items.Num() == 2)
				 {
					 // Enum fields decode to their enumerators, here INTERACTIVE and VIDEO for the
					 // second surface.
					 EXPECT_EQ(Data.adSurfaces.Items[1].Interactivity, EVantAdInteractivity::INTERACTIVE);
					 EXPECT_EQ(Data.adSurfaces.Items[1].AdType, EVantAdType::VIDEO);
				 }
				 EXPECT_EQ(Data.brandedObjectPlacements.items.Num(), 2);
				 if (Data.brandedObjectPlacements.items.Num() == 2)
				 {
					 // The resolution enumerator carries a v prefix, v728x90, because a C++
					 // identifier cannot start with a digit.
					 EXPECT_EQ(Data.brandedObjectPlacements.items[1].resolutionIab, EAdResolutionIab::v728x90);
				 }
				 // The nested advertisement configuration is decoded together with the rest of the
				 // game.
				 EXPECT_EQ(Data.gameAdvertisementConfig.syncIntervalMs, 30000);
				 Done(bSuccess);
			 });
	 }},
	{"GetBrandedObjectPlacements", "BrandedObjectPlacements.json", "BrandedObjectPlacements",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.GetBrandedObjectPlacements(
			 [Done](const FBrandedObjectPlacementResponse& Response, bool bSuccess)
			 {
				 // The placements sit under the items list of the BrandedObjectPlacements
				 // property.
				 const TArray<FBrandedObjectPlacementData>& Items = Response.BrandedObjectPlacements.items;
				 EXPECT_EQ(Items.Num(), 2);
				 if (Items.Num() == 2)
				 {
					 EXPECT_EQ(Items[1].brandedObjectPlacementId, TEXT("f2b6d0a4-3e9c-47a1-85d3-9b1e7c5a3f08"));
					 EXPECT_EQ(Items[1].createdAt, TEXT("2025-03-02T14:25:51.004Z"));
					 // The emotional tag decodes to ENHANCED and the scale to exactly 1.0.
					 EXPECT_EQ(Items[1].emotionalTag, EEmotionalTag::ENHANCED);
					 EXPECT_EQ(Items[1].scale, 1.0f);
				 }
				 Done(bSuccess);
			 });
	 }},
	{"AdOffers", "AdOffers.json", "AdOffers",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.AdOffers(TEXT("81e4c6a2-9f3b-4d7e-a1c5-0b8d2f4e6a93"), FString(),
					   [Done](const FAdOfferResponse& Response, bool bSuccess)
					   {
						   const FAdOfferListData& Offers = Response.AdOffers;
						   // The paging token is kept as the answer gives it, and limit stays 0.
						   EXPECT_EQ(Offers.nextToken, TEXT("eyJwayI6IkFkT2ZmZXIjMGYyZDRiNmUifQ=="));
						   EXPECT_EQ(Offers.limit, 0);
						   EXPECT_EQ(Offers.items.Num(), 1);
						   if (Offers.items.Num() == 1)
						   {
							   const FAdOffer& Offer = Offers.items[0];
							   EXPECT_EQ(Offer.adOfferId, TEXT("0f2d4b6e-8a1c-4f3e-b5d7-9c1a3e5f7b08"));
							   EXPECT_EQ(Offer.buttonText, TEXT("Claim offer"));
							   // The offer image has an extension but no URL, so Url must stay
							   // empty rather than fail the decode.
							   EXPECT_EQ(Offer.adOfferImage.Extension, TEXT("jpg"));
							   EXPECT_TRUE(Offer.adOfferImage.Url.IsEmpty());
							   EXPECT_EQ(Offer.brand.name, TEXT("Volt Energy"));
						   }
						   Done(bSuccess);
					   });
	 }},
	{"ClaimAdOffer", "ClaimAdOffer.json", "ClaimAdOffer",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.ClaimAdOffer(TEXT("0f2d4b6e-8a1c-4f3e-b5d7-9c1a3e5f7b08"),
						   [Done](const FClaimAdOfferResponse& Response, bool bSuccess)
						   {
							   // A boolean root field decodes straight into the response's bool.
							   EXPECT_TRUE(Response.ClaimAdOffer);
							   Done(bSuccess);
						   });
	 }},
	{"AddAdView", "AddAdView.json", "AddAdView",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.AddAdView(TEXT("v-2f9d7b5a-3c1e-4a8f-b6d4-9e2c0a7f5b18"), TEXT("4.75"),
						[Done](const FAddAdViewResponse& Response, bool bSuccess)
						{
							EXPECT_EQ(Response.AddAdView.viewId, TEXT("v-2f9d7b5a-3c1e-4a8f-b6d4-9e2c0a7f5b18"));
							EXPECT_EQ(Response.AddAdView.viewCount, 3);
							// The duration is compared with EXPECT_FLOAT_EQ, which allows a few
							// units of float rounding around 4.75.
							EXPECT_FLOAT_EQ(Response.AddAdView.viewedDurationInSeconds, 4.75f);
							EXPECT_TRUE(Response.AddAdView.impressionRecorded);
							Done(bSuccess);
						});
	 }},
	{"DeleteGameSpace", "DeleteGameSpace.json", "DeleteGameSpace",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.DeleteGameSpace(TEXT("3b5d7f9a-1c4e-4a6c-8e2b-0d4f6a8c2e19"),
							  [Done](const FDeleteGameSpaceResponse& Response, bool bSuccess)
							  {
								  EXPECT_TRUE(Response.DeleteGameSpace);
								  Done(bSuccess);
							  });
	 }},
	{"GameSpaceSearch", "GameSpaceSearch.json", "GameSpaceSearch",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // A one-letter term is enough since the answer is scripted; the checks look at the
		 // decoded list and its paging fields.
		 Game.GameSpaceSearch(TEXT("a"), FString(),
							  [Done](const FGameSpaceSearchResponse& Response, bool bSuccess)
							  {
								  const FGameSpaceList& Spaces = Response.GameSpaceSearch;
								  EXPECT_EQ(Spaces.items.Num(), 2);
								  if (Spaces.items.Num() == 2)
								  {
									  EXPECT_EQ(Spaces.items[1].name, TEXT("Harbour Circuit"));
								  }
								  EXPECT_EQ(Spaces.nextToken, TEXT("eyJwayI6IkdhbWVTcGFjZSM3YTFmOWUzYiJ9"));
								  EXPECT_EQ(Spaces.limit, 0);
								  Done(bSuccess);
							  });
	 }},
	{"ContentSearch", "ContentSearch.json", "ContentSearch",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.ContentSearch(TEXT("racing"),
							[Done](const FContentSearchResponse& Response, bool bSuccess)
							{
								const TArray<FContent>& Items = Response.ContentSearch.items;
								EXPECT_EQ(Items.Num(), 2);
								if (Items.Num() == 2)
								{
									// The taxonomy id is text, here 484, and the tiers decode as
									// strings.
									EXPECT_EQ(Items[1].taxonomyContentId, TEXT("484"));
									EXPECT_EQ(Items[1].tier3, TEXT("Motorcycles"));
								}
								Done(bSuccess);
							});
	 }},
	// The fixed root fields: each structure names its property unlike the field its document selects.
	{"UpsertAdSurface", "UpsertAdSurface.json", "UpsertAdSurface",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.UpsertAdSurface(FUpsertAdSurfaceInput(),
							  [Done](const FUpsertAdSurfaceResponse& Response, bool bSuccess)
							  {
								  // ResolutionIab here stays a plain string, 300x250, unlike the
								  // enum used on placements.
								  const FAdSurface& Surface = Response.AdSurface;
								  EXPECT_EQ(Surface.AdSurfaceId, TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"));
								  EXPECT_EQ(Surface.ResolutionIab, TEXT("300x250"));
								  EXPECT_EQ(Surface.EmotionalTag, EEmotionalTag::ENHANCED);
								  EXPECT_EQ(Surface.Brand.name, TEXT("Volt Energy"));
								  EXPECT_EQ(Surface.TargetingTags.Num(), 1);
								  // Reading the first tag only when one exists keeps a missing tag
								  // a failed expectation instead of an out-of-range index.
								  EXPECT_EQ(Surface.TargetingTags.Num() > 0 ? Surface.TargetingTags[0] : FString(),
											TEXT("racing"));
								  EXPECT_EQ(Surface.Spaces.Num(), 1);
								  EXPECT_EQ(Surface.ExcludedContentTags.Num(), 1);
								  Done(bSuccess);
							  });
	 }},
	{"UpsertBrandedObjectPlacement", "UpsertBrandedObjectPlacement.json", "UpsertBrandedObjectPlacement",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.UpsertBrandedObjectPlacement(
			 FUpsertBrandedObjectPlacementInput(),
			 [Done](const FUpsertBrandedObjectPlacementResponse& Response, bool bSuccess)
			 {
				 const FBrandedObjectPlacementData& Placement = Response.BrandedObjectPlacement;
				 EXPECT_EQ(Placement.brandedObjectPlacementId, TEXT("d4a8c2e6-5f1b-4d93-b7e0-8a2c4e6f1b35"));
				 // The type comes back as text in upper case, THREE_D, whatever case the request
				 // used.
				 EXPECT_EQ(Placement.type, TEXT("THREE_D"));
				 EXPECT_FLOAT_EQ(Placement.length, 80.5f);
				 EXPECT_FLOAT_EQ(Placement.scale, 1.5f);
				 EXPECT_EQ(Placement.verticesCount, 2048);
				 EXPECT_EQ(Placement.categories.Num(), 2);
				 EXPECT_EQ(Placement.contentTags.Num(), 1);
				 Done(bSuccess);
			 });
	 }},
	{"DeleteAdSurface", "DeleteAdSurface.json", "DeleteAdSurface",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.DeleteAdSurface(TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"),
							  [Done](const FAdSurfaceDeleteResponse& Response, bool bSuccess)
							  {
								  // The delete answer decodes to a single bool that must be true.
								  EXPECT_TRUE(Response.AdSurfaceDeleted);
								  Done(bSuccess);
							  });
	 }},
	{"DeleteBrandedObjectPlacement", "DeleteBrandedObjectPlacement.json", "DeleteBrandedObjectPlacement",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.DeleteBrandedObjectPlacement(TEXT("d4a8c2e6-5f1b-4d93-b7e0-8a2c4e6f1b35"),
										   [Done](const FBrandedObjectPlacementDeleteResponse& Response, bool bSuccess)
										   {
											   EXPECT_TRUE(Response.BrandedObjectPlacementDeleted);
											   Done(bSuccess);
										   });
	 }},
	{"CreateGameSpace", "CreateGameSpace.json", "CreateGameSpace",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.CreateGameSpace(FCreateGameSpaceInput(),
							  [Done](const FGameSpaceResponse& Response, bool bSuccess)
							  {
								  EXPECT_EQ(Response.GameSpace.gameId, TEXT("4b8f2c1e-7d3a-4e59-9a61-2f0c8d5b7e13"));
								  EXPECT_EQ(Response.GameSpace.spaceId, TEXT("3b5d7f9a-1c4e-4a6c-8e2b-0d4f6a8c2e19"));
								  EXPECT_EQ(Response.GameSpace.name, TEXT("Pit Lane"));
								  Done(bSuccess);
							  });
	 }},
	{"BatchTrackAdEngagement", "BatchTrackEngagement.json", "BatchTrackEngagement",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Both engagement cases use one fixture and one response type, since both methods send
		 // the BatchTrackEngagement operation.
		 Game.BatchTrackAdEngagement(FTrackEngagementBatchInput(),
									 [Done](const FTrackAdEngagementBatchResponse& Response, bool bSuccess)
									 {
										 EXPECT_TRUE(Response.BatchTrackAdEngagement);
										 Done(bSuccess);
									 });
	 }},
	{"BatchTrackBrandedObjectEngagement", "BatchTrackEngagement.json", "BatchTrackEngagement",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 Game.BatchTrackBrandedObjectEngagement(FTrackBrandedObjectEngagementInput(),
												[Done](const FTrackAdEngagementBatchResponse& Response, bool bSuccess)
												{
													EXPECT_TRUE(Response.BatchTrackAdEngagement);
													Done(bSuccess);
												});
	 }},
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const FAnswerCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class GameAPIAnswerTest : public FGameAPITest, public ::testing::WithParamInterface<FAnswerCase>
{
};

// Decoded field checks run inside Send; this body only requires that the call reported once and
// with success.
TEST_P(GameAPIAnswerTest, DecodesTheServiceAnswerOnce)
{
	const FAnswerCase& Case = GetParam();
	// Scripts the fixture as the answer for the case's operation name before any request is sent.
	Service.ScriptAnswer(Case.OperationName, ReadFixture(Case.Fixture));

	// Report receives the success flag both as the value and as the flag, so Outcome.bSuccess is
	// what the callback was given.
	const FOutcome<bool> Outcome =
		Run<bool>([this, &Case](const TFunction<void(const bool&, bool)>& Report)
				  { Case.Send(Game, [Report](bool bSuccess) { Report(bSuccess, bSuccess); }); });

	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
}

// The name generator makes each case's Name the test's suffix.
INSTANTIATE_TEST_SUITE_P(Answers, GameAPIAnswerTest, ::testing::ValuesIn(AnswerCases),
						 [](const ::testing::TestParamInfo<FAnswerCase>& Info)
						 { return std::string(Info.param.Name); });

class GameAPIAdvertisementConfigTest : public FGameAPITest
{
protected:
	// Runs GetAdvertisementConfig and gathers its call count, success flag and last configuration
	// into an FOutcome.
	FOutcome<FGameAdvertisementConfig> RequestConfig()
	{
		return Run<FGameAdvertisementConfig>(
			[this](const TFunction<void(const FGameAdvertisementConfig&, bool)>& Callback)
			{ Game.GetAdvertisementConfig(Callback); });
	}

	// The default configuration has both flags false and every number zero; the failure tests
	// compare against this.
	static void ExpectDefault(const FGameAdvertisementConfig& Config)
	{
		EXPECT_FALSE(Config.angleViewEnabled);
		EXPECT_FALSE(Config.isEnabled);
		EXPECT_EQ(Config.angleViewThreshold, 0);
		EXPECT_EQ(Config.impressionsPerAd, 0);
		EXPECT_EQ(Config.screenCoverageThreshold, 0);
		EXPECT_EQ(Config.snippetIntervalMs, 0);
		EXPECT_EQ(Config.snippetsPerImpression, 0);
		EXPECT_EQ(Config.syncIntervalMs, 0);
		EXPECT_EQ(Config.timeNeededForImpressionMs, 0);
	}
};

TEST_F(GameAPIAdvertisementConfigTest, HandsOnOnlyTheConfigurationOfASuccessfulAnswer)
{
	// The configuration is fetched with the GetGameDetails operation, so the answer is scripted
	// under that name.
	Service.ScriptAnswer("GetGameDetails", ReadFixture("GetAdvertisementConfig.json"));
	const FOutcome<FGameAdvertisementConfig> Outcome = RequestConfig();
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	EXPECT_TRUE(Outcome.Value.angleViewEnabled);
	// These numbers come from the GetAdvertisementConfig fixture, for example 60 for the angle
	// threshold and 30000 ms for the sync interval.
	EXPECT_EQ(Outcome.Value.angleViewThreshold, 60);
	EXPECT_EQ(Outcome.Value.impressionsPerAd, 1);
	EXPECT_TRUE(Outcome.Value.isEnabled);
	EXPECT_EQ(Outcome.Value.screenCoverageThreshold, 2);
	EXPECT_EQ(Outcome.Value.snippetIntervalMs, 250);
	EXPECT_EQ(Outcome.Value.snippetsPerImpression, 4);
	EXPECT_EQ(Outcome.Value.syncIntervalMs, 30000);
	EXPECT_EQ(Outcome.Value.timeNeededForImpressionMs, 1000);
}

// Two failing answers are tried. One is a status 500 whose body is otherwise a valid
// configuration; the other is a 200 answer carrying GraphQL errors. Neither may hand on the
// configuration.
TEST_F(GameAPIAdvertisementConfigTest, FailuresHandOnTheDefaultConfigurationAndFalse)
{
	// Each response is copied out of the initializer list and scripted before its own request.
	for (FHttpTestResponse Response : {FFakeAdService::Status(500, ReadFixture("GetAdvertisementConfig.json")),
									   FHttpTestResponse::Text(200, ReadFixture("GraphQLErrors.json"))})
	{
		Service.ScriptResponse("GetGameDetails", Response);
		const FOutcome<FGameAdvertisementConfig> Outcome = RequestConfig();
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_FALSE(Outcome.bSuccess);
		ExpectDefault(Outcome.Value);
	}
}

// A data object without Game still counts as success; the callback receives the default
// configuration and true.
TEST_F(GameAPIAdvertisementConfigTest, AnAnswerWithoutTheGameGivesTheDefaultConfigurationAndTrue)
{
	Service.ScriptAnswer("GetGameDetails", "{\"data\": {}}");
	const FOutcome<FGameAdvertisementConfig> Outcome = RequestConfig();
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	ExpectDefault(Outcome.Value);
}
} // namespace
