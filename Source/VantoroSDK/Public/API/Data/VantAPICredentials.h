/*
 * Configuration types for the service client: the target environment, data-table row types for ad
 * surfaces and branded object placements, and a data asset holding keys and service data.
 * VantAPIClient's default constructor reads the key pair and environment from the credentials
 * asset and holds the asset only weakly. The row types derive from FTableRowBase, so they can
 * describe the rows of a data table.
 */
#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Engine/DataAsset.h"
#include "Engine/DataTable.h"
#include "VantAPICredentials.generated.h"

/* PROD is numbered 0. It is the default both in the credentials asset and in VantAPIClient when no
   asset is found. */
UENUM(BlueprintType)
enum class EAPIEnv : uint8
{
	PROD,
	DEV,
	STAGE,
};

/* Row type for a data table of ad surfaces. Each field becomes a column named after it, so
   renaming a field changes what an import must supply. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdSurfaceDataRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdSurfaceId;

	/* By default a row describes a banner with static interactivity. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdType AdType = EVantAdType::BANNER;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdInteractivity Interactivity = EVantAdInteractivity::STATIC;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrand Brand;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ExcludedContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> TargetingTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ResolutionIab;

	/* Both timestamps are plain strings, and this type does no date parsing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool isGlobal = false;
};

/* Row type for branded object placements, on the same data-table pattern. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectPlacementDataRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString animation;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> categories;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString color;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> contentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;
};

/* The client reads this asset through a weak pointer, so it must be loaded by other means while
   the credentials are read. */
UCLASS(BlueprintType)
class VANTOROSDK_API UVantAPICredentials : public UDataAsset
{
	GENERATED_BODY()

public:
	/* The client's default constructor takes the key pair and Env from these fields. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	FString APIKey;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	FString PrivateKey;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	FString AuthToken;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	FString GameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	FString URL;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API Keys", meta = (HideInEditor))
	EAPIEnv Env = EAPIEnv::PROD;

	/* Service data stored in the asset beside the keys, using types from GameAPIDataStructs.h. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	FAdSurfacesData AdSurfacesData;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	FBrandedObjectPlacementListData BrandedObjectSurfacesData;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	FGameAdvertisementConfig GameAdvertisementConfig;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	TArray<FContent> ContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	TArray<FBrand> Brands;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "API", meta = (HideInEditor))
	TArray<FGameSpace> GameSpaces;
};
