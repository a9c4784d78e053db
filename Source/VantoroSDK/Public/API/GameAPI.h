#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Templates/Function.h"

class API;
class UTexture2D;

/**
 * The game's operations on the service. Each call builds one GraphQL request and hands it to the API it points to;
 * the answer reaches the callback exactly once, later, on the game thread. Nothing is kept between calls.
 */
class VANTOROSDK_API GameAPI
{
public:
	explicit GameAPI(API& InApi);
	GameAPI(const GameAPI& Other) = default;
	~GameAPI();
	GameAPI& operator=(const GameAPI& Other);

	/** Later operations go through InApi. */
	void SetAPI(API& InApi);

	void ServeAd(const FString& AdSurfaceId, const FString& Email, const FString& UserName, const FString& BrandId,
				 const FServeAdSignalsInput& Signals, const TFunction<void(const FServeAdResponse&, bool)>& Callback);
	void ServeAd(const FString& AdSurfaceId, const FString& Email, const FString& UserName, const FString& BrandId,
				 const TFunction<void(const FServeAdResponse&, bool)>& Callback);
	void BatchServeAds(const TArray<FBatchServeAdInput>& Entries, const FString& Email, const FString& UserName,
					   const FString& BrandId, const FServeAdSignalsInput& Signals,
					   const TFunction<void(const FBatchServeAdResponse&, bool)>& Callback);
	void BatchServeAds(const TArray<FBatchServeAdInput>& Entries, const FString& Email, const FString& UserName,
					   const FString& BrandId, const TFunction<void(const FBatchServeAdResponse&, bool)>& Callback);
	void ServeBrandedObject(const FString& BrandedObjectPlacementId, const FString& Email, const FString& UserName,
							TFunction<void(const FServeBrandedObjectResponse&, bool)> Callback);
	/** Ids equal without regard to case are asked for once, with their count, in the order of first occurrence. */
	void BatchServeBrandedObjects(const TArray<FString>& BrandedObjectPlacementIds, const FString& Email,
								  const FString& UserName, const FString& BrandId,
								  const TFunction<void(const FBatchServeBrandedObjectResponse&, bool)>& Callback);

	void GetGameData(const TFunction<void(const FGameResponse&, bool)>& Callback);
	/** Hands on only the game's advertisement configuration; a default one on failure. */
	void GetAdvertisementConfig(const TFunction<void(const FGameAdvertisementConfig&, bool)>& Callback);
	void GetBrandedObjectPlacements(TFunction<void(const FBrandedObjectPlacementResponse&, bool)> Callback);
	void AdOffers(const FString& AdId, const FString& AdCampaignId,
				  TFunction<void(const FAdOfferResponse&, bool)> Callback);
	void AdOffers(TFunction<void(const FAdOfferResponse&, bool)> Callback);
	void ClaimAdOffer(const FString& AdOfferId, TFunction<void(const FClaimAdOfferResponse&, bool)> Callback);
	void AddAdView(FString ViewId, FString ViewedDurationInSeconds,
				   TFunction<void(const FAddAdViewResponse&, bool)> Callback);

	void UpsertAdSurface(const FUpsertAdSurfaceInput& Input,
						 const TFunction<void(const FUpsertAdSurfaceResponse&, bool)>& Callback);
	void UpsertBrandedObjectPlacement(
		const FUpsertBrandedObjectPlacementInput& Input,
		const TFunction<void(const FUpsertBrandedObjectPlacementResponse&, bool)>& Callback);
	void DeleteAdSurface(const FString& AdSurfaceId,
						 const TFunction<void(const FAdSurfaceDeleteResponse&, bool)>& Callback);
	void DeleteBrandedObjectPlacement(
		const FString& BrandedObjectPlacementId,
		const TFunction<void(const FBrandedObjectPlacementDeleteResponse&, bool)>& Callback);
	void CreateGameSpace(const FCreateGameSpaceInput& Input,
						 const TFunction<void(const FGameSpaceResponse&, bool)>& Callback);
	void DeleteGameSpace(const FString& SpaceId,
						 const TFunction<void(const FDeleteGameSpaceResponse&, bool)>& Callback);
	void GameSpaceSearch(const FString& SearchTerm, const FString& GameId,
						 const TFunction<void(const FGameSpaceSearchResponse&, bool)>& Callback);
	void ContentSearch(const FString& SearchTerm, TFunction<void(const FContentSearchResponse&, bool)> Callback);

	void BatchTrackAdEngagement(const FTrackEngagementBatchInput& Batch,
								TFunction<void(const FTrackAdEngagementBatchResponse&, bool)> Callback);
	/** Reports one branded-object record through the batch mutation, with no ad records beside it. */
	void BatchTrackBrandedObjectEngagement(const FTrackBrandedObjectEngagementInput& Record,
										   TFunction<void(const FTrackAdEngagementBatchResponse&, bool)> Callback);

	/**
	 * A plain GET of an image, without the download cache; a failure on the way is tried again a few times, 1 second
	 * apart and then ever longer. Callback gets the texture and Identifier.
	 */
	void DownloadTexture(const FString& URL, const FString& Identifier,
						 TFunction<void(UTexture2D*, const FString&)> Callback);
	void OnTextureDownloaded(FHttpRequestPtr Request, const FHttpResponsePtr& Response, const FString& Identifier,
							 bool bWasSuccessful, TFunction<void(UTexture2D*, const FString&)> Callback);

private:
	API* Api;
};
