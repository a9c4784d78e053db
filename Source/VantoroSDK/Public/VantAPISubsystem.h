#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/UserAPIDataStructs.h"
#include "API/Data/VantAPICredentials.h"
#include "API/VantAPIClient.h"
#include "Containers/Ticker.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "VantAPISubsystem.generated.h"

class AAdBase;
class FVantEngagementStore;
class UTexture2D;
class UVantoroSaveGame;

// Each declaration stays on one line: compilers disagree on __LINE__ within a macro call that spans lines, and the
// generated code is keyed by the line.
// clang-format off
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FLoginResponseDelegate, const FLoginUserResponse&, ResponseData, bool, bWasSuccessful);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FGameDataResponseDelegate, const FGameResponse&, ResponseData, bool, bWasSuccessful);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FBatchServeAdDelegate, const FBatchServeAdResponse&, ResponseData, bool, bWasSuccessful);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTextureLoadedDelegate, const UTexture2D*, ResponseData, bool, bWasSuccessful);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FAdServedDelegate, const UTexture2D*, Texture, const FString&, AdId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FAdServeResponseDelegate, const FServeAdResponse&, ResponseData, bool, bWasSuccessful);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnServeBrandedObjectDelegate, const FString&, ObjFilePath, const FString&, TextureFilePath, const FServeBrandedObjectData&, BOPlacementData);
// clang-format on

/**
 * The game instance's hub to the ad service: it owns the service client, the login state, the remembered user,
 * the game's advertisement configuration and the engagement records that the visibility components hand in,
 * which it reports when the game instance ends. Game thread only.
 */
UCLASS()
class VANTOROSDK_API UVantAPISubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the game instance that runs the context object's world; null when there is none. */
	static UVantAPISubsystem* Get(const UObject* WorldContextObject);

	/** Always true: every game instance gets one. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
	/**
	 * Loads the credentials, makes the client, asks for the advertisement configuration and logs the remembered
	 * user in again.
	 */
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	/**
	 * Reports the engagement records collected so far; those not confirmed delivered are kept in the saved folder
	 * and go out, under no player, when a later game instance starts. The report's answer settles what is kept even
	 * when it comes after this subsystem is gone. Nothing else is asked of the service from here on.
	 */
	virtual void Deinitialize() override;

	/**
	 * Logs the user in; once the service accepts the login, the user becomes the current one and, with
	 * bRememberUser, is remembered for the next start, the password sealed. Only the answer to the latest call
	 * counts; an answer without a token is a failure. An empty e-mail or password is refused with an error. A login
	 * accepted while another player is logged in first reports the buffer under the leaving player's token, as
	 * LogOut does.
	 */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void Login(const FString& Email, const FString& Password, const FString& Username, bool bRememberUser);

	/**
	 * Reports the buffered records under the leaving user, then forgets the user, the login token and the
	 * remembered user; login answers still on their way are ignored. Records of the leaving user that the service
	 * does not confirm never go out under another one.
	 */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void LogOut();

	/** True while the client's requests carry a login token. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	bool IsLoggedIn();

	/** The remembered user as saved (its password sealed), or null. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	UVantoroSaveGame* GetUserCredentials();

	/** Asks for the game's data; a successful answer replaces GetLastGameData. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void GetGameData();

	/** The last successful answer of GetGameData. */
	const FGameResponse& GetLastGameData() const { return GameData; }

	/** Kept for Blueprints that call it; it loads nothing. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void LoadTextureFromURL(const FString& URL);

	/**
	 * Whether requests may still be made: the client exists and the game instance has not ended. Actors check it
	 * before they ask the client themselves.
	 */
	bool IsRunning() const;

	/** The client; null before Initialize. */
	TSharedPtr<VantAPIClient, ESPMode::ThreadSafe> GetApiClient() const;

	/** The game's exposure settings from the service; null until their answer arrived. */
	TSharedPtr<FGameAdvertisementConfig, ESPMode::ThreadSafe> GetGameAdvertisementConfig();

	/**
	 * Calls Callback once, when the advertisement configuration arrives; never when it has already arrived or the
	 * subsystem ends first. The callback must check that whatever it refers to still exists.
	 */
	void WhenAdvertisementConfigArrives(TFunction<void()> Callback);

	/** The credentials asset, loaded now when it was not yet. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	UVantAPICredentials* GetVantAPICredentials();

	/** The brands of the loaded credentials asset; empty without one. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	TArray<FBrand> GetBrands();

	/** The value of SetAuthToken; requests carry the login token instead. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	FString GetAuthToken();

	/** These store their value for Blueprints; no request uses them. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void SetAPIKey(const FString& ApiKey);
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void SetAuthToken(const FString& AuthToken);
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void SetPrivateKey(const FString& PrivateKey);
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void SetURL(const FString& URL);
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void SetEnv(EAPIEnv Env);

	/** Buffers a copy of an ad's engagement record for the next report. */
	void AddAdEngagementInput(const FTrackAdEngagementInput& Input);
	/** Buffers a copy of a branded object's engagement record for the next report. */
	void AddBOEngagementInput(const FTrackBrandedObjectEngagementInput& Input);
	/**
	 * Reports the buffered records in one request, ad records merged by view id, when there is any record. Records
	 * the service took are then dropped from the buffer; after a failure they go out again with the next report,
	 * unless they were gathered for a player who has left since.
	 */
	void SendTrackingData();
	/** The records not yet confirmed delivered, those on their way included. */
	const FTrackEngagementBatchInput& GetTrackingBatch() const;

	/** Lists a banner for the ad batches; an actor registered twice is counted and served twice. */
	void RegisterAdSurface(AAdBase* Actor);
	/** Removes every entry of the actor. */
	void UnregisterAdSurface(AAdBase* Actor);
	/** Lists a branded-object placement once. */
	void RegisterBOPlacement(AAdBase* Actor);
	void UnregisterBOPlacement(AAdBase* Actor);

	/**
	 * Asks one batch for every registered surface: per placement id (letter case aside) one ad per surface, at most
	 * 7. Each surface of an id then gets its own ad, in registration order.
	 */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void ServeAdSurfaces(FString email = TEXT(""), FString username = TEXT(""), FString brandId = TEXT(""));

	/** Asks one batch for the entries as given; the answer is handed out as ServeAdSurfaces's is. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void BatchServeAds(const TArray<FBatchServeAdInput>& batchServeAdInputs, const FString& email,
					   const FString& username, const FString& brandId);

	/** Asks one ad for one surface; every answer is broadcast on OnAdServeResponseDelegate. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void ServeAd(const FString& AdSurfaceId, const FString& email, const FString& username, const FString& brandId,
				 FString resolution = TEXT(""));

	/** Downloads the ad's image; a texture made of it is broadcast on OnAdServedDelegate with the ad's id. */
	void RequestTextureForAd(const FString& Unused, const FServeAdData& AdData);

	/** Asks one batch for every registered placement id, each once; objects with a model are fetched and broadcast. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void ServeBrandedObjects(FString email = TEXT(""), FString username = TEXT(""), FString brandId = TEXT(""));

	/** Asks one object for one placement; it is broadcast once the file it needs is in the cache. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void ServeBrandedObject(const FString& brandedObjectPlacementId, const FString& email, const FString& username);

	/** ServeAdSurfaces, then ServeBrandedObjects, with the same user and brand. */
	UFUNCTION(BlueprintCallable, Category = "vantAPI")
	void ServeAllAds(FString email = TEXT(""), FString username = TEXT(""), FString brandId = TEXT(""));

	/** Serves everything for the brand, with no user. */
	UFUNCTION(BlueprintCallable, Category = "vantAPI")
	void ServeAllAdsForBrand(FString brandId);

	/** Stops every registered actor, which stays registered. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void StopServingAllAdSurfaces();
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void StopServingAllBrandedObjects();
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	void StopServingAllAds();

	// Not const: a const function would be a pure node, and these two are called with execution pins.
	/** Whether the last ad batch was handed out to its end. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	bool AreAdSurfacesServed() { return bAdSurfacesServed; }
	/** Whether the last branded-object batch was answered. */
	UFUNCTION(BlueprintCallable, Category = "VantAPI")
	bool AreBrandedObjectsServed() { return bBrandedObjectsServed; }

	/**
	 * Fetches Url and answers once, later: whether its page holds an iframe. Failures answer false; an empty Url, or
	 * a game instance that has ended, answers false at once.
	 */
	void UrlContentHasIframe(const FString& Url, const TFunction<void(bool)>& Callback);

private:
	UVantoroSaveGame* LoadUserCredentials();
	/** Remembers the user in the save-game slot, the password sealed for that slot. */
	void SaveUserCredentials(FString InEmail, FString InUsername, FString InPassword);
	/** Restores the remembered user, if any, and logs it in again. */
	void RestoreRememberedUser();
	void HandleLoginResponse(const FLoginUserResponse& Response, bool bWasSuccessful);
	void OnGameDataResponse(const FGameResponse& Response, bool bWasSuccessful);
	/** Asks for the advertisement configuration; a failure asks again later, ever less often, while this lives. */
	void RequestAdvertisementConfig();
	void HandleAdvertisementConfigResponse(const FGameAdvertisementConfig& Config, bool bWasSuccessful);
	void HandleBatchServeAdResponse(const FBatchServeAdResponse& Response, bool bWasSuccessful);
	void HandleBatchServeBrandedObjectResponse(const FBatchServeBrandedObjectResponse& Response, bool bWasSuccessful);
	void HandleServeBrandedObjectResponse(const FServeBrandedObjectResponse& Response, bool bWasSuccessful);
	/** One record per view id (compared without case) in first-seen order, samples joined; no view id, no record. */
	TArray<FTrackAdEngagementInput> MergeObjectsByViewId(const TArray<FTrackAdEngagementInput>& Records);
	/** Reports what earlier game instances kept, before anyone logs in, so that it goes out under no player. */
	void SendKeptRecords();
	/** Sends a report of the game's own records, or of those earlier games kept, when there is any. */
	void SendRecords(bool bKeptByEarlierGames);
	/** This subsystem while it runs; null once it has ended or is gone, so that late answers start nothing. */
	static UVantAPISubsystem* Running(const TWeakObjectPtr<UVantAPISubsystem>& Subsystem);

	FString APIKey;
	FString PrivateKey;
	FString AuthToken;
	FString URL;
	EAPIEnv Env = EAPIEnv::PROD;
	TSharedPtr<VantAPIClient, ESPMode::ThreadSafe> ApiClient;
	FGameResponse GameData;
	/** The engagement records; the reports on their way hold it too. */
	TSharedPtr<FVantEngagementStore> TrackingBatch;
	/** Held weakly: an actor destroyed before it began play never unregisters. */
	TArray<TWeakObjectPtr<AAdBase>> RegisteredAdSurfaces;
	TArray<TWeakObjectPtr<AAdBase>> RegisteredBOPlacements;

	UPROPERTY()
	TObjectPtr<UVantAPICredentials> VantAPICredentials;

	FString Username;
	FString Email;
	FString Password;
	FString SaveSlotName = TEXT("UserCredentials");
	bool bAdSurfacesServed = false;
	bool bBrandedObjectsServed = false;
	TSharedPtr<FGameAdvertisementConfig, ESPMode::ThreadSafe> GameAdvertisementConfig;

public:
	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FLoginResponseDelegate OnLoginResponse;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FGameDataResponseDelegate OnGameDataResponseDelegate;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FBatchServeAdDelegate OnBatchServeAdResponseDelegate;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FTextureLoadedDelegate OnTextureLoadedDelegate;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FAdServedDelegate OnAdServedDelegate;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FAdServeResponseDelegate OnAdServeResponseDelegate;

	UPROPERTY(BlueprintAssignable, Category = "VantAPI")
	FOnServeBrandedObjectDelegate OnServeBrandedObjectDelegate;

private:
	/** Counts LogOut and Login calls: only the answer to the latest login, with no log-out since, counts. */
	uint64 LoginGeneration = 0;

	/** Seconds before the configuration is asked again after the next failure. */
	float ConfigRetryDelaySeconds = 1.f;
	FTSTicker::FDelegateHandle ConfigRetryHandle;
	TArray<TFunction<void()>> ConfigWaiters;

	/** Deinitialize has run: no answer that still arrives starts anything. */
	bool bEnded = false;
};
