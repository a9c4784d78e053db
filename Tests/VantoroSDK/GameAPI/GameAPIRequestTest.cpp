/*
 * Checks the exact request body each GameAPI operation sends: the GraphQL document, the variables
 * and the operation name. Each FRequestCase calls one method with chosen arguments and forwards
 * only the callback's success flag. It also names the body expected byte for byte once its LF line
 * ends become CR LF. The cases probe which empty optional values are left out or kept, how
 * signals, batch entries and engagement records are written, and how numbers and enums become
 * text. Every request is answered with an empty data object; the test then checks one report, the
 * body, the operation name and the signature.
 */
#include "GameAPITestSupport.h"

#include <ostream>

using namespace GameAPITest;
using TransportTest::ToStd;

namespace
{
using FDone = TFunction<void(bool)>;

/** One call of an operation, with its arguments, whose callback hands on only the success flag. */
struct FRequestCase
{
	// Case name, used by PrintTo and as the gtest suffix, so it must be a valid gtest name.
	const char* Name;
	// A captureless lambda that issues exactly one call; it may pick any overload of the method.
	void (*Send)(GameAPI& Game, const FDone& Done);
	// The name that must be read back from the operationName field of the sent body.
	const char* OperationName;
	/** The whole body as the service must receive it, with LF for CR LF. */
	const char* ExpectedBody;
};

// Adapts a typed callback to FDone by dropping the decoded structure. The answer is an empty data
// object, so only the flag carries information.
template <typename T> TFunction<void(const T&, bool)> Forward(const FDone& Done)
{
	return [Done](const T&, bool bSuccess) { Done(bSuccess); };
}

// Sets every signal to a distinct value, so each field's presence in a body can be told apart.
// ServeAd writes resolution last in its signals, while BatchServeAds leaves resolution out.
FServeAdSignalsInput FullSignals()
{
	FServeAdSignalsInput Signals;
	Signals.resolution = TEXT("300x250");
	Signals.carrier = TEXT("Telia");
	// Connection and device type are numbers and appear unquoted in the body, as 1 and 3.
	Signals.connectionType = 1;
	Signals.deviceType = 3;
	Signals.ifa = TEXT("ifa-7");
	Signals.language = TEXT("en-US");
	Signals.make = TEXT("Framework");
	Signals.model = TEXT("Laptop 13");
	Signals.os = TEXT("Linux");
	Signals.osv = TEXT("6.8");
	Signals.userAgent = TEXT("NeonDrift/1.2");
	return Signals;
}

// The count is passed through unchanged, so zero and negative counts reach the body as given.
FBatchServeAdInput Entry(const TCHAR* AdSurfaceId, int32 NumberOfAds)
{
	FBatchServeAdInput Input;
	Input.adSurfaceId = AdSurfaceId;
	Input.numberOfAds = NumberOfAds;
	return Input;
}

// Sets extension, name and tier1, but the expected bodies carry only the taxonomyContentId of each
// tag.
FContent Tag(const TCHAR* TaxonomyContentId, const TCHAR* Name)
{
	FContent Content;
	Content.extension = TEXT("iab3");
	Content.name = Name;
	Content.taxonomyContentId = TaxonomyContentId;
	Content.tier1 = TEXT("Sports");
	return Content;
}

// Fills every field. The expected body writes brand, spacesIds, both tag lists and the targeting
// tags in that order, followed by maxWidth and maxHeight. It has no updatedAt, createdAt,
// placeholder or isGlobal entry.
FUpsertAdSurfaceInput FullAdSurface()
{
	FUpsertAdSurfaceInput Input;
	Input.AdSurfaceId = TEXT("s-1");
	Input.AdType = TEXT("BANNER");
	Input.Interactivity = EVantAdInteractivity::INTERACTIVE;
	Input.Brand.brandId = TEXT("b-1");
	Input.Brand.description = TEXT("Drinks");
	Input.Brand.name = TEXT("Volt");
	Input.Brand.website = TEXT("https://volt.example.com");
	Input.ContentTags = {Tag(TEXT("483"), TEXT("Auto Racing"))};
	Input.EmotionalTag = EEmotionalTag::ENHANCED;
	Input.ExcludedContentTags = {Tag(TEXT("PTYBMD"), TEXT("Gambling"))};
	Input.TargetingTags = {TEXT("racing"), TEXT("night"), TEXT("neon")};
	Input.SpacesIds = {TEXT("sp-1"), TEXT("sp-2")};
	Input.ResolutionIab = TEXT("300x250");
	Input.updatedAt = TEXT("2025-06-01T00:00:00.000Z");
	Input.createdAt = TEXT("2025-01-01T00:00:00.000Z");
	Input.maxHeight = TEXT("250");
	Input.placeholder.Extension = TEXT("png");
	Input.maxWidth = TEXT("300");
	Input.isGlobal = true;
	return Input;
}

// Numbers are expected as quoted text: 120.0f as 120.0, 80.5f as 80.5, 0.25f as 0.25 and the
// vertex count -1 as -1. The type goes out in the case given, three_d. Several fields set here,
// such as orgId, theme, categories and textureQuality, have no entry in the expected body.
FUpsertBrandedObjectPlacementInput ThreeDPlacement()
{
	FUpsertBrandedObjectPlacementInput Input;
	Input.animation = TEXT("spin");
	Input.brandedObjectPlacementId = TEXT("bo-1");
	Input.categories = {TEXT("Trophies")};
	Input.color = TEXT("#1E90FF");
	Input.contentTags = {Tag(TEXT("483"), TEXT("Auto Racing"))};
	Input.createdAt = TEXT("2025-01-01T00:00:00.000Z");
	Input.EmotionalTag = EEmotionalTag::ENHANCED;
	Input.SpacesIds = {TEXT("sp-1")};
	Input.gameId = TEXT("g-1");
	Input.height = 120.0f;
	Input.length = 80.5f;
	Input.orgId = TEXT("org-1");
	Input.scale = 1.0f;
	Input.textureQuality = EVantTextureQuality::LOW;
	Input.theme = EVantThemeType::CARTOONISH;
	Input.type = TEXT("three_d");
	Input.updatedAt = TEXT("2025-06-01T00:00:00.000Z");
	Input.verticesCount = -1;
	Input.width = 0.25f;
	Input.resolutionIab = TEXT("v300x250");
	return Input;
}

// A branded sample has no angleView, so its JSON holds only the time and the coverage.
FTrackBrandedObjectEngagementInput BrandedObjectRecord()
{
	FTrackBrandedObjectEngagementInput Record;
	Record.viewId = TEXT("v-9");
	FTrackBrandedObjectEngagementDataInput Sample;
	Sample.screenCoveragePercentage = TEXT("7.5");
	Sample.timeInMilliseconds = 2000;
	Record.data.Add(Sample);
	return Record;
}

// Two ad records, the second left empty, plus one branded record. This shows that
// BatchTrackAdEngagement sends both arrays and writes an empty record as viewId "" with data [].
FTrackEngagementBatchInput EngagementBatch()
{
	FTrackEngagementBatchInput Batch;
	FTrackAdEngagementInput& Seen = Batch.adEngagements.Emplace_GetRef();
	Seen.viewId = TEXT("v-1");
	FTrackAdEngagementDataInput First;
	// Angles and coverage are given as text and sent as text. The time is a number and goes out
	// unquoted.
	First.angleView = TEXT("12.5");
	First.screenCoveragePercentage = TEXT("3.0");
	First.timeInMilliseconds = 1500;
	FTrackAdEngagementDataInput Second;
	Second.angleView = TEXT("45.0");
	Second.screenCoveragePercentage = TEXT("10.25");
	Second.timeInMilliseconds = 1750;
	Seen.data = {First, Second};
	Batch.adEngagements.Emplace();
	Batch.brandedObjectEngagements.Add(BrandedObjectRecord());
	return Batch;
}

const FRequestCase RequestCases[] = {
	{"ServeAdWithSignals",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // The ServeAd document declares only adSurfaceId and signals, yet email, username and
		 // brandId go into the variables. The signals follow in a fixed order ending with
		 // resolution.
		 Game.ServeAd(TEXT("s-1"), TEXT("mara@example.com"), TEXT("mara"), TEXT("b-1"), FullSignals(),
					  Forward<FServeAdResponse>(Done));
	 },
	 "ServeAd",
	 R"({
	"query": "query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: $adSurfaceId, signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}",
	"variables":
	{
		"adSurfaceId": "s-1",
		"email": "mara@example.com",
		"username": "mara",
		"brandId": "b-1",
		"signals":
		{
			"carrier": "Telia",
			"connectionType": 1,
			"deviceType": 3,
			"ifa": "ifa-7",
			"language": "en-US",
			"make": "Framework",
			"model": "Laptop 13",
			"os": "Linux",
			"osv": "6.8",
			"userAgent": "NeonDrift/1.2",
			"resolution": "300x250"
		}
	},
	"operationName": "ServeAd"
})"},
	{"ServeAdLeavesOutEmptyOptionalStrings",
	 [](GameAPI& Game, const FDone& Done) {
		 // With every optional string empty, email, username and brandId are dropped while
		 // adSurfaceId stays as "". Within the default signals, ifa and resolution are dropped,
		 // but the other empty strings and the zero numbers remain.
		 Game.ServeAd(FString(), FString(), FString(), FString(), FServeAdSignalsInput(),
					  Forward<FServeAdResponse>(Done));
	 },
	 "ServeAd",
	 R"({
	"query": "query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: $adSurfaceId, signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}",
	"variables":
	{
		"adSurfaceId": "",
		"signals":
		{
			"carrier": "",
			"connectionType": 0,
			"deviceType": 0,
			"language": "",
			"make": "",
			"model": "",
			"os": "",
			"osv": "",
			"userAgent": ""
		}
	},
	"operationName": "ServeAd"
})"},
	{"ServeAdWithoutSignals",
	 [](GameAPI& Game, const FDone& Done) {
		 // The overload without signals sends no signals key, although the document still declares
		 // $signals.
		 Game.ServeAd(TEXT("s-1"), TEXT("mara@example.com"), TEXT("mara"), TEXT("b-1"),
					  Forward<FServeAdResponse>(Done));
	 },
	 "ServeAd",
	 R"({
	"query": "query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: $adSurfaceId, signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}",
	"variables":
	{
		"adSurfaceId": "s-1",
		"email": "mara@example.com",
		"username": "mara",
		"brandId": "b-1"
	},
	"operationName": "ServeAd"
})"},
	{"BatchServeAdsWithSignalsSendsNoResolution",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Entries keep their order and counts, 3, 0 and -3. The empty username is dropped, and
		 // the signals come without resolution.
		 Game.BatchServeAds({Entry(TEXT("s-1"), 3), Entry(TEXT("s-2"), 0), Entry(TEXT("s-3"), -3)},
							TEXT("mara@example.com"), FString(), TEXT("b-1"), FullSignals(),
							Forward<FBatchServeAdResponse>(Done));
	 },
	 "BatchServeAd",
	 R"({
	"query": "query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: String, $brandId: String, $signals: ServeAdSignalsInput ) {BatchServeAd(batchServeAdInput: $batchServeAdInput, email: $email, username: $username, brandId: $brandId, signals: $signals) { adSurfaceId, ads {adId adSurfaceId adType placeholderUrl url viewId html hasOffer }}}",
	"variables":
	{
		"batchServeAdInput": [
			{
				"adSurfaceId": "s-1",
				"numberOfAds": 3
			},
			{
				"adSurfaceId": "s-2",
				"numberOfAds": 0
			},
			{
				"adSurfaceId": "s-3",
				"numberOfAds": -3
			}
		],
		"email": "mara@example.com",
		"brandId": "b-1",
		"signals":
		{
			"carrier": "Telia",
			"connectionType": 1,
			"deviceType": 3,
			"ifa": "ifa-7",
			"language": "en-US",
			"make": "Framework",
			"model": "Laptop 13",
			"os": "Linux",
			"osv": "6.8",
			"userAgent": "NeonDrift/1.2"
		}
	},
	"operationName": "BatchServeAd"
})"},
	{"BatchServeAdsWithoutSignalsAndEntries",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Without signals the document loses both its $signals declaration and the argument. An
		 // empty entry list is still sent as [].
		 Game.BatchServeAds(TArray<FBatchServeAdInput>(), FString(), TEXT("mara"), FString(),
							Forward<FBatchServeAdResponse>(Done));
	 },
	 "BatchServeAd",
	 R"({
	"query": "query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: String, $brandId: String) {BatchServeAd(batchServeAdInput: $batchServeAdInput, email: $email, username: $username, brandId: $brandId) { adSurfaceId, ads {adId adSurfaceId adType placeholderUrl url viewId html hasOffer }}}",
	"variables":
	{
		"batchServeAdInput": [],
		"username": "mara"
	},
	"operationName": "BatchServeAd"
})"},
	{"ServeBrandedObject",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // The empty username is left out of the variables while the email stays.
		 Game.ServeBrandedObject(TEXT("bo-1"), TEXT("mara@example.com"), FString(),
								 Forward<FServeBrandedObjectResponse>(Done));
	 },
	 "ServeBrandedObject",
	 R"({
	"query": "query ServeBrandedObject($brandedObjectPlacementId: String!, $email: String, $username: String) { ServeBrandedObject (brandedObjectPlacementId: $brandedObjectPlacementId, email: $email, username: $username){ viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}",
	"variables":
	{
		"brandedObjectPlacementId": "bo-1",
		"email": "mara@example.com"
	},
	"operationName": "ServeBrandedObject"
})"},
	{"BatchServeBrandedObjectsCountsIdsWithoutRegardToCase",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Ids are grouped without regard to case, keeping the first spelling and the order of
		 // first sight. Pl-A and PL-a become Pl-A with 2; pl-b and pl-B become pl-b with 2; the
		 // two empty ids become one entry with 2; Pl-Ab stays apart with 1.
		 Game.BatchServeBrandedObjects(
			 {TEXT("Pl-A"), TEXT("pl-b"), TEXT("PL-a"), TEXT(""), TEXT("pl-B"), TEXT(""), TEXT("Pl-Ab")}, FString(),
			 FString(), TEXT("b-1"), Forward<FBatchServeBrandedObjectResponse>(Done));
	 },
	 "BatchServeBrandedObject",
	 R"({
	"query": "query BatchServeBrandedObject($batchServeBrandedObjectInput: [BatchServeBrandedObjectInput!]!, $email: String, $username: String, $brandId: String) { BatchServeBrandedObject(batchServeBrandedObjectInput: $batchServeBrandedObjectInput, email: $email, username: $username, brandId: $brandId) { brandedObjectPlacementId, brandedObjects { viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}}",
	"variables":
	{
		"batchServeBrandedObjectInput": [
			{
				"brandedObjectPlacementId": "Pl-A",
				"numberOfBrandedObjects": 2
			},
			{
				"brandedObjectPlacementId": "pl-b",
				"numberOfBrandedObjects": 2
			},
			{
				"brandedObjectPlacementId": "",
				"numberOfBrandedObjects": 2
			},
			{
				"brandedObjectPlacementId": "Pl-Ab",
				"numberOfBrandedObjects": 1
			}
		],
		"brandId": "b-1"
	},
	"operationName": "BatchServeBrandedObject"
})"},
	{"BatchServeBrandedObjectsWithoutIds",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // No ids give an empty input array, and both email and username are sent.
		 Game.BatchServeBrandedObjects(TArray<FString>(), TEXT("mara@example.com"), TEXT("mara"), FString(),
									   Forward<FBatchServeBrandedObjectResponse>(Done));
	 },
	 "BatchServeBrandedObject",
	 R"({
	"query": "query BatchServeBrandedObject($batchServeBrandedObjectInput: [BatchServeBrandedObjectInput!]!, $email: String, $username: String, $brandId: String) { BatchServeBrandedObject(batchServeBrandedObjectInput: $batchServeBrandedObjectInput, email: $email, username: $username, brandId: $brandId) { brandedObjectPlacementId, brandedObjects { viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}}",
	"variables":
	{
		"batchServeBrandedObjectInput": [],
		"email": "mara@example.com",
		"username": "mara"
	},
	"operationName": "BatchServeBrandedObject"
})"},
	{"GetGameData", [](GameAPI& Game, const FDone& Done) { Game.GetGameData(Forward<FGameResponse>(Done)); },
	 "GetGameDetails",
	 R"({
	"query": "query GetGameDetails { Game { gameId name data { description } genres image { name url extension } brands { items { brandId description image { name url extension } name website } } stats { players } urls { type url } adSurfaces { items { adSurfaceId spaces { gameId name spaceId } adType emotionalTag resolutionIab interactivity targetingTags brand { brandId description name } contentTags { name taxonomyContentId extension tier1 tier2 tier3 tier4 } excludedContentTags { name taxonomyContentId extension } } }spaces { gameId name spaceId }brandedObjectPlacements { items { animation spaces { gameId name spaceId } emotionalTag brandedObjectPlacementId height length width scale type verticesCount color categories contentTags {extension name taxonomyContentId tier1 tier2 tier3 tier4 } excludedContentTags {extension name taxonomyContentId tier1 tier2 tier3 tier4 } resolutionIab}} gameAdvertisementConfig { angleViewEnabled angleViewThreshold impressionsPerAd isEnabled screenCoverageThreshold snippetIntervalMs snippetsPerImpression syncIntervalMs timeNeededForImpressionMs } } }",
	"operationName": "GetGameDetails"
})"},
	{"GetAdvertisementConfig",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.GetAdvertisementConfig([Done](const FGameAdvertisementConfig&, bool bSuccess) { Done(bSuccess); }); },
	 "GetGameDetails",
	 R"({
	"query": "query GetGameDetails { Game { gameAdvertisementConfig { angleViewEnabled angleViewThreshold impressionsPerAd isEnabled screenCoverageThreshold snippetIntervalMs snippetsPerImpression syncIntervalMs timeNeededForImpressionMs } } }",
	"operationName": "GetGameDetails"
})"},
	{"GetBrandedObjectPlacements",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.GetBrandedObjectPlacements(Forward<FBrandedObjectPlacementResponse>(Done)); },
	 "BrandedObjectPlacements",
	 R"({
	"query": "query BrandedObjectPlacements($input: BrandedObjectPlacementInput) {BrandedObjectPlacements(input: $input) { items { brandedObjectPlacementId createdAt updatedAt emotionalTag } } }",
	"operationName": "BrandedObjectPlacements"
})"},
	{"AdOffers",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.AdOffers(TEXT("ad-1"), TEXT("camp-1"), Forward<FAdOfferResponse>(Done)); },
	 "AdOffers",
	 R"({
	"query": "query AdOffers($input: AdOfferInput) { AdOffers(input: $input) { items { adOfferId adId title message buttonUrl buttonText createdAt updatedAt adOfferImage { fileId extension name } brand { brandId name } } nextToken } }",
	"variables":
	{
		"input":
		{
			"adId": "ad-1",
			"adCampaignId": "camp-1"
		}
	},
	"operationName": "AdOffers"
})"},
	{"AdOffersWithEmptyIdsKeepsTheAdId",
	 [](GameAPI& Game, const FDone& Done) { Game.AdOffers(FString(), FString(), Forward<FAdOfferResponse>(Done)); },
	 "AdOffers",
	 R"({
	"query": "query AdOffers($input: AdOfferInput) { AdOffers(input: $input) { items { adOfferId adId title message buttonUrl buttonText createdAt updatedAt adOfferImage { fileId extension name } brand { brandId name } } nextToken } }",
	"variables":
	{
		"input":
		{
			"adId": ""
		}
	},
	"operationName": "AdOffers"
})"},
	{"AdOffersWithoutArguments",
	 [](GameAPI& Game, const FDone& Done) { Game.AdOffers(Forward<FAdOfferResponse>(Done)); }, "AdOffers",
	 R"({
	"query": "query AdOffers($input: AdOfferInput) { AdOffers(input: $input) { items { adOfferId adId title message buttonUrl buttonText createdAt updatedAt adOfferImage { fileId extension name } brand { brandId name } } nextToken } }",
	"operationName": "AdOffers"
})"},
	{"ClaimAdOfferWithEmptyId",
	 [](GameAPI& Game, const FDone& Done) { Game.ClaimAdOffer(FString(), Forward<FClaimAdOfferResponse>(Done)); },
	 "ClaimAdOffer",
	 R"({
	"query": "mutation ClaimAdOffer($input: ClaimAdOfferInput!) { ClaimAdOffer(input: $input) }",
	"variables":
	{
		"input":
		{
			"adOfferId": ""
		}
	},
	"operationName": "ClaimAdOffer"
})"},
	{"AddAdViewSendsTheDurationText",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.AddAdView(TEXT("v-1"), TEXT("4.750"), Forward<FAddAdViewResponse>(Done)); },
	 "AddAdView",
	 R"({
	"query": "mutation AddAdView($viewId: String!, $viewedDurationInSeconds: String!) {AddAdView(input: { viewId: $viewId, viewedDurationInSeconds: $viewedDurationInSeconds}) { viewId viewCount viewedDurationInSeconds impressionRecorded } }",
	"variables":
	{
		"viewId": "v-1",
		"viewedDurationInSeconds": "4.750"
	},
	"operationName": "AddAdView"
})"},
	{"UpsertAdSurface",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.UpsertAdSurface(FullAdSurface(), Forward<FUpsertAdSurfaceResponse>(Done)); },
	 "UpsertAdSurface",
	 R"({
	"query": "mutation UpsertAdSurface($input: UpsertAdSurfaceInput!) { UpsertAdSurface(input: $input) { adSurfaceId adType resolutionIab interactivity targetingTags brand { brandId description name } spaces { gameId name spaceId } emotionalTag contentTags { name taxonomyContentId extension } excludedContentTags { name taxonomyContentId extension } } }",
	"variables":
	{
		"input":
		{
			"adSurfaceId": "s-1",
			"adType": "BANNER",
			"resolutionIab": "300x250",
			"interactivity": "INTERACTIVE",
			"emotionalTag": "ENHANCED",
			"brand":
			{
				"brandId": "b-1",
				"description": "Drinks",
				"name": "Volt",
				"website": "https://volt.example.com"
			},
			"spacesIds": [
				"sp-1",
				"sp-2"
			],
			"contentTags": [
				{
					"taxonomyContentId": "483"
				}
			],
			"excludedContentTags": [
				{
					"taxonomyContentId": "PTYBMD"
				}
			],
			"targetingTags":
			{
				"targetingTags": "neon"
			},
			"maxWidth": "300",
			"maxHeight": "250"
		}
	},
	"operationName": "UpsertAdSurface"
})"},
	{"UpsertAdSurfaceWithoutBrandName",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // Only a brand id is set. The expected input has no brand object and no adSurfaceId, but
		 // keeps adType as "" and writes the default enums by name, STATIC and REGULAR.
		 FUpsertAdSurfaceInput Input;
		 Input.Brand.brandId = TEXT("b-1");
		 Game.UpsertAdSurface(Input, Forward<FUpsertAdSurfaceResponse>(Done));
	 },
	 "UpsertAdSurface",
	 R"({
	"query": "mutation UpsertAdSurface($input: UpsertAdSurfaceInput!) { UpsertAdSurface(input: $input) { adSurfaceId adType resolutionIab interactivity targetingTags brand { brandId description name } spaces { gameId name spaceId } emotionalTag contentTags { name taxonomyContentId extension } excludedContentTags { name taxonomyContentId extension } } }",
	"variables":
	{
		"input":
		{
			"adType": "",
			"interactivity": "STATIC",
			"emotionalTag": "REGULAR"
		}
	},
	"operationName": "UpsertAdSurface"
})"},
	{"UpsertBrandedObjectPlacementThreeD",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.UpsertBrandedObjectPlacement(ThreeDPlacement(), Forward<FUpsertBrandedObjectPlacementResponse>(Done)); },
	 "UpsertBrandedObjectPlacement",
	 R"({
	"query": "mutation UpsertBrandedObjectPlacement($input: UpsertBrandedObjectPlacementInput!) { UpsertBrandedObjectPlacement(input: $input) { animation brandedObjectPlacementId height length width scale type verticesCount color categories spaces { gameId name spaceId } emotionalTag contentTags { extension name taxonomyContentId tier1 tier2 tier3 tier4 } excludedContentTags { extension name taxonomyContentId tier1 tier2 tier3 tier4 } } }",
	"variables":
	{
		"input":
		{
			"animation": "spin",
			"brandedObjectPlacementId": "bo-1",
			"height": "120.0",
			"length": "80.5",
			"width": "0.25",
			"emotionalTag": "ENHANCED",
			"scale": "1.0",
			"type": "three_d",
			"verticesCount": "-1",
			"color": "#1E90FF",
			"spacesIds": [
				"sp-1"
			],
			"contentTags": [
				{
					"taxonomyContentId": "483"
				}
			],
			"gameId": "g-1"
		}
	},
	"operationName": "UpsertBrandedObjectPlacement"
})"},
	{"UpsertBrandedObjectPlacementWithoutType",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // With only height and scale set, the expected input carries an empty resolutionIab,
		 // REGULAR, scale 2.5 and verticesCount 0, and no height entry.
		 FUpsertBrandedObjectPlacementInput Input;
		 Input.height = 3.0f;
		 Input.scale = 2.5f;
		 Game.UpsertBrandedObjectPlacement(Input, Forward<FUpsertBrandedObjectPlacementResponse>(Done));
	 },
	 "UpsertBrandedObjectPlacement",
	 R"({
	"query": "mutation UpsertBrandedObjectPlacement($input: UpsertBrandedObjectPlacementInput!) { UpsertBrandedObjectPlacement(input: $input) { animation brandedObjectPlacementId height length width scale type verticesCount color categories spaces { gameId name spaceId } emotionalTag contentTags { extension name taxonomyContentId tier1 tier2 tier3 tier4 } excludedContentTags { extension name taxonomyContentId tier1 tier2 tier3 tier4 } } }",
	"variables":
	{
		"input":
		{
			"resolutionIab": "",
			"emotionalTag": "REGULAR",
			"scale": "2.5",
			"verticesCount": "0"
		}
	},
	"operationName": "UpsertBrandedObjectPlacement"
})"},
	{"DeleteAdSurface",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.DeleteAdSurface(TEXT("abc"), Forward<FAdSurfaceDeleteResponse>(Done)); },
	 "DeleteAdSurface",
	 R"({
	"query": "mutation DeleteAdSurface($adSurfaceId: String!) { DeleteAdSurface(adSurfaceId: $adSurfaceId) }",
	"variables":
	{
		"adSurfaceId": "abc"
	},
	"operationName": "DeleteAdSurface"
})"},
	{"DeleteBrandedObjectPlacement",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.DeleteBrandedObjectPlacement(TEXT("bo-1"), Forward<FBrandedObjectPlacementDeleteResponse>(Done)); },
	 "DeleteBrandedObjectPlacement",
	 R"({
	"query": "mutation DeleteBrandedObjectPlacement($brandedObjectPlacementId: String!) { DeleteBrandedObjectPlacement(brandedObjectPlacementId: $brandedObjectPlacementId) }",
	"variables":
	{
		"brandedObjectPlacementId": "bo-1"
	},
	"operationName": "DeleteBrandedObjectPlacement"
})"},
	{"CreateGameSpace",
	 [](GameAPI& Game, const FDone& Done)
	 {
		 // All four ids are set and all four are sent. The next case shows that gameId and name
		 // stay when empty while the other two are dropped.
		 FCreateGameSpaceInput Input;
		 Input.gameId = TEXT("g-1");
		 Input.name = TEXT("Pit Lane");
		 Input.adSurfaceId = TEXT("s-1");
		 Input.brandedObjectPlacementId = TEXT("bo-1");
		 Game.CreateGameSpace(Input, Forward<FGameSpaceResponse>(Done));
	 },
	 "CreateGameSpace",
	 R"({
	"query": "mutation CreateGameSpace($input: CreateGameSpaceInput!) { CreateGameSpace(input: $input) { gameId spaceId name } }",
	"variables":
	{
		"input":
		{
			"gameId": "g-1",
			"name": "Pit Lane",
			"adSurfaceId": "s-1",
			"brandedObjectPlacementId": "bo-1"
		}
	},
	"operationName": "CreateGameSpace"
})"},
	{"CreateGameSpaceKeepsEmptyGameIdAndName",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.CreateGameSpace(FCreateGameSpaceInput(), Forward<FGameSpaceResponse>(Done)); },
	 "CreateGameSpace",
	 R"({
	"query": "mutation CreateGameSpace($input: CreateGameSpaceInput!) { CreateGameSpace(input: $input) { gameId spaceId name } }",
	"variables":
	{
		"input":
		{
			"gameId": "",
			"name": ""
		}
	},
	"operationName": "CreateGameSpace"
})"},
	{"DeleteGameSpace",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.DeleteGameSpace(TEXT("sp-1"), Forward<FDeleteGameSpaceResponse>(Done)); },
	 "DeleteGameSpace",
	 R"({
	"query": "mutation DeleteGameSpace($spaceId: String!) { DeleteGameSpace(spaceId: $spaceId) }",
	"variables":
	{
		"spaceId": "sp-1"
	},
	"operationName": "DeleteGameSpace"
})"},
	{"GameSpaceSearch",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.GameSpaceSearch(TEXT("Lob"), TEXT("g-1"), Forward<FGameSpaceSearchResponse>(Done)); },
	 "GameSpaceSearch",
	 R"({
	"query": "query GameSpaceSearch($input: GameSpaceSearchInput!) { GameSpaceSearch(input: $input) { items { gameId spaceId name } nextToken }}",
	"variables":
	{
		"input":
		{
			"gameSpaceSearchTerm": "Lob",
			"gameId": "g-1"
		}
	},
	"operationName": "GameSpaceSearch"
})"},
	{"GameSpaceSearchWithoutGameId",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.GameSpaceSearch(FString(), FString(), Forward<FGameSpaceSearchResponse>(Done)); },
	 "GameSpaceSearch",
	 R"({
	"query": "query GameSpaceSearch($input: GameSpaceSearchInput!) { GameSpaceSearch(input: $input) { items { gameId spaceId name } nextToken }}",
	"variables":
	{
		"input":
		{
			"gameSpaceSearchTerm": ""
		}
	},
	"operationName": "GameSpaceSearch"
})"},
	{"ContentSearchWithEmptyTerm",
	 [](GameAPI& Game, const FDone& Done) { Game.ContentSearch(FString(), Forward<FContentSearchResponse>(Done)); },
	 "ContentSearch",
	 R"({
	"query": "query ContentSearch($input: ContentSearchInput!) { ContentSearch(input: $input){ items { extension name taxonomyContentId tier1 tier2 tier3 tier4 } } }",
	"variables":
	{
		"input":
		{
			"contentSearchTerm": ""
		}
	},
	"operationName": "ContentSearch"
})"},
	{"BatchTrackAdEngagement",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.BatchTrackAdEngagement(EngagementBatch(), Forward<FTrackAdEngagementBatchResponse>(Done)); },
	 "BatchTrackEngagement",
	 R"({
	"query": "mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { BatchTrackEngagement(input: $input)}",
	"variables":
	{
		"input":
		{
			"adEngagements": [
				{
					"viewId": "v-1",
					"data": [
						{
							"angleView": "12.5",
							"timeInMilliseconds": 1500,
							"screenCoveragePercentage": "3.0"
						},
						{
							"angleView": "45.0",
							"timeInMilliseconds": 1750,
							"screenCoveragePercentage": "10.25"
						}
					]
				},
				{
					"viewId": "",
					"data": []
				}
			],
			"brandedObjectEngagements": [
				{
					"viewId": "v-9",
					"data": [
						{
							"timeInMilliseconds": 2000,
							"screenCoveragePercentage": "7.5"
						}
					]
				}
			]
		}
	},
	"operationName": "BatchTrackEngagement"
})"},
	{"BatchTrackAdEngagementWithoutRecords",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.BatchTrackAdEngagement(FTrackEngagementBatchInput(), Forward<FTrackAdEngagementBatchResponse>(Done)); },
	 "BatchTrackEngagement",
	 R"({
	"query": "mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { BatchTrackEngagement(input: $input)}",
	"variables":
	{
		"input":
		{
			"adEngagements": [],
			"brandedObjectEngagements": []
		}
	},
	"operationName": "BatchTrackEngagement"
})"},
	{"BatchTrackBrandedObjectEngagement",
	 [](GameAPI& Game, const FDone& Done)
	 { Game.BatchTrackBrandedObjectEngagement(BrandedObjectRecord(), Forward<FTrackAdEngagementBatchResponse>(Done)); },
	 "BatchTrackEngagement",
	 R"({
	"query": "mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { BatchTrackEngagement(input: $input)}",
	"variables":
	{
		"input":
		{
			"adEngagements": [],
			"brandedObjectEngagements": [
				{
					"viewId": "v-9",
					"data": [
						{
							"timeInMilliseconds": 2000,
							"screenCoveragePercentage": "7.5"
						}
					]
				}
			]
		}
	},
	"operationName": "BatchTrackEngagement"
})"},
};

// Prints the case by its name in gtest messages.
void PrintTo(const FRequestCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

// Gives the shared fixture's Game and Service a request case as the test parameter.
class GameAPIRequestTest : public FGameAPITest, public ::testing::WithParamInterface<FRequestCase>
{
};

TEST_P(GameAPIRequestTest, SendsTheDocumentAndVariablesAndReportsOnce)
{
	const FRequestCase& Case = GetParam();
	// Every operation gets the same empty data answer, so the test looks at the request and not at
	// decoding.
	Service.SetDefaultResponse(FHttpTestResponse::Text(200, "{\"data\": {}}"));

	const FOutcome<bool> Outcome =
		Run<bool>([this, &Case](const TFunction<void(const bool&, bool)>& Report)
				  { Case.Send(Game, [Report](bool bSuccess) { Report(bSuccess, bSuccess); }); });

	// Exactly one report is required, even for operations whose answer decodes to nothing.
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	// The body is compared whole, after Crlf turns the expected LF line ends into CR LF.
	const FRecordedHttpRequest Request = OnlyRequest();
	EXPECT_EQ(Request.Body, Crlf(Case.ExpectedBody));
	// The operation name is parsed back from the sent body and must match the name the answer
	// tests script under.
	EXPECT_EQ(FFakeAdService::ReadOperationName(Request.Body), Case.OperationName);
	// Variables that the document does not declare are signed all the same.
	EXPECT_TRUE(Service.VerifyAuthorization(Request).bSignatureValid);
}

// Each case becomes a test named after its Name.
INSTANTIATE_TEST_SUITE_P(Operations, GameAPIRequestTest, ::testing::ValuesIn(RequestCases),
						 [](const ::testing::TestParamInfo<FRequestCase>& Info)
						 { return std::string(Info.param.Name); });
} // namespace
