/*
 * Holds the GraphQL documents for reading game details, advertisement config, branded-object
 * placements and ad offers, and for claiming an offer and recording an ad view. Each method packs
 * its arguments into variables and passes the document and operation name to the API's GraphQL
 * request. The parsed response and a success flag then go to the caller's callback. Only
 * GetAdvertisementConfig wraps the callback, reusing the game response type for a narrower query.
 */
#include "API/GameAPI.h"

#include "API/API.h"
#include "RequestVariables.h"

using namespace RequestVariables;

namespace
{
// Asks for the whole game record in one query: details, brands, ad surfaces, spaces,
// branded-object placements and the advertisement config. FGameResponse is parsed from the answer.
const TCHAR* const GetGameDetailsDocument =
	TEXT("query GetGameDetails { Game { gameId name data { description } genres image { name url "
		 "extension } brands { items { brandId description image { name url extension } name website } } "
		 "stats { players } urls { type url } adSurfaces { items { adSurfaceId spaces { gameId name "
		 "spaceId } adType emotionalTag resolutionIab interactivity targetingTags brand { brandId "
		 "description name } contentTags { name taxonomyContentId extension tier1 tier2 tier3 tier4 } "
		 "excludedContentTags { name taxonomyContentId extension } } }spaces { gameId name spaceId "
		 "}brandedObjectPlacements { items { animation spaces { gameId name spaceId } emotionalTag "
		 "brandedObjectPlacementId height length width scale type verticesCount color categories "
		 "contentTags {extension name taxonomyContentId tier1 tier2 tier3 tier4 } excludedContentTags "
		 "{extension name taxonomyContentId tier1 tier2 tier3 tier4 } resolutionIab}} "
		 "gameAdvertisementConfig { angleViewEnabled angleViewThreshold impressionsPerAd isEnabled "
		 "screenCoverageThreshold snippetIntervalMs snippetsPerImpression syncIntervalMs "
		 "timeNeededForImpressionMs } } }");

// Keeps the operation name GetGameDetails and the Game root, so the same FGameResponse type parses
// it, but selects only the advertisement config block.
const TCHAR* const GetAdvertisementConfigDocument =
	TEXT("query GetGameDetails { Game { gameAdvertisementConfig { angleViewEnabled angleViewThreshold "
		 "impressionsPerAd isEnabled screenCoverageThreshold snippetIntervalMs snippetsPerImpression "
		 "syncIntervalMs timeNeededForImpressionMs } } }");

const TCHAR* const BrandedObjectPlacementsDocument =
	TEXT("query BrandedObjectPlacements($input: BrandedObjectPlacementInput) "
		 "{BrandedObjectPlacements(input: $input) { items { brandedObjectPlacementId createdAt updatedAt "
		 "emotionalTag } } }");

// $input is nullable, so both AdOffers overloads share this document; nextToken is selected along
// with the items.
const TCHAR* const AdOffersDocument =
	TEXT("query AdOffers($input: AdOfferInput) { AdOffers(input: $input) { items { adOfferId adId title "
		 "message buttonUrl buttonText createdAt updatedAt adOfferImage { fileId extension name } brand { "
		 "brandId name } } nextToken } }");

const TCHAR* const ClaimAdOfferDocument =
	TEXT("mutation ClaimAdOffer($input: ClaimAdOfferInput!) { ClaimAdOffer(input: $input) }");

// Takes its two values as top-level variables and builds the input object inside the document,
// both typed as strings.
const TCHAR* const AddAdViewDocument =
	TEXT("mutation AddAdView($viewId: String!, $viewedDurationInSeconds: String!) {AddAdView(input: { "
		 "viewId: $viewId, viewedDurationInSeconds: $viewedDurationInSeconds}) { viewId viewCount "
		 "viewedDurationInSeconds impressionRecorded } }");
} // namespace

void GameAPI::GetGameData(const TFunction<void(const FGameResponse&, bool)>& Callback)
{
	Api->SendGraphQLRequest<FGameResponse>(GetGameDetailsDocument, FGraphQLVariables(), TEXT("GetGameDetails"),
										   Callback);
}

void GameAPI::GetAdvertisementConfig(const TFunction<void(const FGameAdvertisementConfig&, bool)>& Callback)
{
	// Unwraps the config from the game response. On failure the caller gets a default-constructed
	// config with false, so the flag must be checked before the values are used.
	const TFunction<void(const FGameResponse&, bool)> HandOnConfig =
		[Callback](const FGameResponse& Response, bool bSuccess)
	{
		if (bSuccess)
		{
			Callback(Response.Game.gameAdvertisementConfig, true);
		}
		else
		{
			Callback(FGameAdvertisementConfig(), false);
		}
	};
	Api->SendGraphQLRequest<FGameResponse>(GetAdvertisementConfigDocument, FGraphQLVariables(), TEXT("GetGameDetails"),
										   HandOnConfig);
}

void GameAPI::GetBrandedObjectPlacements(TFunction<void(const FBrandedObjectPlacementResponse&, bool)> Callback)
{
	Api->SendGraphQLRequest<FBrandedObjectPlacementResponse>(BrandedObjectPlacementsDocument, FGraphQLVariables(),
															 TEXT("BrandedObjectPlacements"), Callback);
}

void GameAPI::AdOffers(const FString& AdId, const FString& AdCampaignId,
					   TFunction<void(const FAdOfferResponse&, bool)> Callback)
{
	TSharedRef<FJsonObject> Input = MakeShared<FJsonObject>();
	Input->SetStringField(TEXT("adId"), AdId);
	// adId is always set, even when empty, while adCampaignId is left out when empty.
	SetStringFieldIfNotEmpty(*Input, TEXT("adCampaignId"), AdCampaignId);
	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), Input);
	Api->SendGraphQLRequest<FAdOfferResponse>(AdOffersDocument, Variables, TEXT("AdOffers"), Callback);
}

void GameAPI::AdOffers(TFunction<void(const FAdOfferResponse&, bool)> Callback)
{
	// Sends no input variable at all, which the nullable $input declaration allows.
	Api->SendGraphQLRequest<FAdOfferResponse>(AdOffersDocument, FGraphQLVariables(), TEXT("AdOffers"), Callback);
}

void GameAPI::ClaimAdOffer(const FString& AdOfferId, TFunction<void(const FClaimAdOfferResponse&, bool)> Callback)
{
	TSharedRef<FJsonObject> Input = MakeShared<FJsonObject>();
	Input->SetStringField(TEXT("adOfferId"), AdOfferId);
	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), Input);
	Api->SendGraphQLRequest<FClaimAdOfferResponse>(ClaimAdOfferDocument, Variables, TEXT("ClaimAdOffer"), Callback);
}

void GameAPI::AddAdView(FString ViewId, FString ViewedDurationInSeconds,
						TFunction<void(const FAddAdViewResponse&, bool)> Callback)
{
	// The duration arrives already formatted as a string and is sent unchanged.
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("viewId"), ViewId);
	Variables.AddString(TEXT("viewedDurationInSeconds"), ViewedDurationInSeconds);
	Api->SendGraphQLRequest<FAddAdViewResponse>(AddAdViewDocument, Variables, TEXT("AddAdView"), Callback);
}
