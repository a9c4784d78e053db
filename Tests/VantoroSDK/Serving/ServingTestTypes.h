#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Actors/AdBase.h"
#include "Actors/AdSurfaceBase.h"
#include "ServingTestTypes.generated.h"

class UTexture2D;

/** The StopServingAd calls of the test actors, in order, as their placement ids. */
struct FServingStopLog
{
	static TArray<FString>& Calls();
};

/**
 * A banner stand-in that registers like the banners (game and play-in-editor worlds, from its initialization to
 * the end of its play) and records what the subsystem gives it.
 */
UCLASS()
class AServingTestSurface : public AAdSurfaceBase
{
	GENERATED_BODY()

public:
	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void SetAdData(FServeAdData& Data) override;
	virtual void StopServingAd() override;

	/** Every ad given, in order. */
	TArray<FServeAdData> ReceivedAds;
	int32 StopCalls = 0;
	/** Runs inside SetAdData, after the ad was recorded. */
	TFunction<void(AServingTestSurface&)> OnSetAdData;
};

/** An ad actor that is no surface: registered as a surface it must receive no ad. */
UCLASS()
class AServingTestPlainAd : public AAdBase
{
	GENERATED_BODY()

public:
	virtual void StopServingAd() override { ++StopCalls; }

	int32 StopCalls = 0;
};

/** A branded-object stand-in that registers like the placements and counts its stops. */
UCLASS()
class AServingTestPlacement : public AAdBase
{
	GENERATED_BODY()

public:
	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void StopServingAd() override;

	int32 StopCalls = 0;
};

/** One broadcast of OnServeBrandedObjectDelegate. */
struct FServedBrandedObject
{
	FString ObjFilePath;
	FString TextureFilePath;
	FServeBrandedObjectData Data;
};

/** Listens to the subsystem's serving delegates, as the actors do, and records each broadcast. */
UCLASS()
class UServingTestListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful);
	UFUNCTION()
	void OnAdServed(const UTexture2D* Texture, const FString& AdId);
	UFUNCTION()
	void OnBrandedObjectServed(const FString& ObjFilePath, const FString& TextureFilePath,
							   const FServeBrandedObjectData& BOPlacementData);

	TArray<TPair<FServeAdResponse, bool>> ServeResponses;
	TArray<TPair<const UTexture2D*, FString>> ServedTextures;
	TArray<FServedBrandedObject> BrandedObjects;
};
