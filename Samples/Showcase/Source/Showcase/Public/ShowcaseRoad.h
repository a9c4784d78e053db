#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/UserAPIDataStructs.h"
#include "HttpFwd.h"
#include "UObject/Object.h"
#include "ShowcaseRoad.generated.h"

class FRequestMonitor;
class UVantAPISubsystem;

/** The demo user that logs in on a first run, and how hard the game tries. */
struct FShowcaseRoadSettings
{
	FString DemoEmail;
	FString DemoPassword;
	FString DemoUserName;
	/** Game seconds between stops and re-serves of the ads; 0 stops and re-serves the banners once, half-way. */
	double ReserveEverySeconds = 0.0;
	/** Game seconds to wait for an answer before the game asks again. */
	double RetrySeconds = 1.5;
	int32 MaxAttempts = 5;
};

/** One stretch of game time during which an ad place showed one view. */
struct FShowcaseViewSpan
{
	FString PlaceName;
	FString ViewId;
	int64 FromMs = 0;
	/** -1 while the view is still shown. */
	int64 ToMs = -1;
};

/**
 * The game's side of the road, as a game developer would write it: the remembered user logs in (the demo user on
 * a first run, remembered for the next), then every ad is served in one call and some one by one; half-way (or
 * every ReserveEverySeconds) the ads are stopped and served again, so that new views begin; at the end everything
 * stops and the engagement report goes out. What failed is asked for again, a few times, once its answer is in.
 */
UCLASS()
class UShowcaseRoad : public UObject
{
	GENERATED_BODY()

public:
	/** Begins the road; PlaySeconds is the length of play after loading. */
	void Start(UVantAPISubsystem* InSubsystem, FRequestMonitor* InMonitor, const FShowcaseRoadSettings& InSettings,
			   double InPlaySeconds);
	/**
	 * Serves the ads that get a serve of their own besides the batch: only the banners when asked, only those not
	 * showing anything when asked.
	 */
	TFunction<void(bool bBannersOnly, bool bOnlyIdle)> ServeSingly;
	/**
	 * Whether a measured ad of the kind (banners, or branded objects) shows nothing, among those the batches serve or
	 * among those served one by one.
	 */
	TFunction<bool(bool bBanners, bool bServedSingly)> HasIdleMeasuredAds;
	/** Which kinds the level holds: only those are waited for and asked again. */
	bool bLevelHasBanners = true;
	bool bLevelHasBrandedObjects = true;

	/** One frame of the road: the world's time, and the time since play began (negative while loading). */
	void Tick(double WorldSeconds, double PlaySeconds);

	/**
	 * Whether loading is over: the login and the first serves have been answered, every measured ad shows something
	 * (or the serves were given up) and no request is on its way, so that the walk begins with the ads in place.
	 */
	bool IsLoaded() const;

	/** Stops every ad and sends the report, asking again while it fails; true once the service took it. */
	bool Finish(TFunctionRef<void()> TickFrame);

	bool IsLoggedIn() const { return bLoggedIn; }
	bool WasUserRemembered() const { return bRememberedUser; }
	const FString& GetEmail() const { return Email; }
	const TArray<FString>& GetEvents() const { return Events; }
	/** The view of the last branded object handed to the placement; empty when none was. */
	FString GetLastBrandedView(const FString& PlacementId) const;

private:
	UFUNCTION()
	void HandleLoginResponse(const FLoginUserResponse& Response, bool bWasSuccessful);
	UFUNCTION()
	void HandleBrandedObjectServed(const FString& ObjFilePath, const FString& TextureFilePath,
								   const FServeBrandedObjectData& BOPlacementData);

	void Log(const FString& Event);
	void Login();
	void ServeEverything(bool bBannersOnly);
	void RetryWhatFailed();

	UPROPERTY()
	TObjectPtr<UVantAPISubsystem> Subsystem;

	FRequestMonitor* Monitor = nullptr;
	FShowcaseRoadSettings Settings;
	double PlaySeconds = 0.0;
	double Now = 0.0;
	FString Email;
	FString UserName;
	bool bRememberedUser = false;
	bool bLoggedIn = false;
	/** Logged in, or given up after every attempt. */
	bool bLoginDone = false;
	/** When the last login failed; negative while none has. */
	double LoginFailedAt = -1.0;
	int32 LoginAttempts = 0;
	bool bServing = false;
	double ServedAt = 0.0;
	int32 ServeAttempts = 0;
	double NextReserveAt = 0.0;
	bool bReservedHalfWay = false;
	TArray<FString> Events;
	/** Placement id and view id of each branded object handed to a placement, in order. */
	TArray<TPair<FString, FString>> BrandedServes;
};
