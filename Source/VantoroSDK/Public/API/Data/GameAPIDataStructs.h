/*
 * Declares the reflected enums and structs that the service client decodes its GraphQL answers
 * into, and the input structs that carry operation arguments. Each answer type is a wrapper whose
 * one property stands for one root field of "data", such as Game, AdSurfaces or ServeAd. Below it
 * hang record, list and page structs, several of them shared between answers.
 * API::HandleGraphQLResponse fills a wrapper by property name, or through SelectedRootField when
 * the property is named unlike the root field. A member an answer leaves out keeps the default
 * written here, and a failed request hands its callback a wholly default-built wrapper, so these
 * defaults are also what callers see on failure.
 */
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "Engine/DataTable.h"
#include "GameAPIDataStructs.generated.h"

// Only texture pointers appear in this header, so a forward declaration is enough and the texture
// header stays out of every includer.
class UTexture2D;

// Each enumerator is a size written as two numbers joined by x. A C++ name cannot start with a
// digit, so each carries a leading v, and DisplayName shows the size without it.
UENUM(BlueprintType)
enum class EAdResolutionIab : uint8
{
	// The order is by the first number, then by the second, so 120x20, 120x60 and 120x600 come
	// first and 1920x1080 comes last.
	v120x20 UMETA(DisplayName = "120x20"),
	v120x60 UMETA(DisplayName = "120x60"),
	v120x600 UMETA(DisplayName = "120x600"),
	v160x600 UMETA(DisplayName = "160x600"),
	v168x28 UMETA(DisplayName = "168x28"),
	v216x36 UMETA(DisplayName = "216x36"),
	v250x250 UMETA(DisplayName = "250x250"),
	v300x50 UMETA(DisplayName = "300x50"),
	v300x250 UMETA(DisplayName = "300x250"),
	v300x1050 UMETA(DisplayName = "300x1050"),
	v320x50 UMETA(DisplayName = "320x50"),
	v336x280 UMETA(DisplayName = "336x280"),
	v640x1136 UMETA(DisplayName = "640x1136"),
	v728x90 UMETA(DisplayName = "728x90"),
	v750x1134 UMETA(DisplayName = "750x1134"),
	v750x1334 UMETA(DisplayName = "750x1334"),
	v970x90 UMETA(DisplayName = "970x90"),
	v970x250 UMETA(DisplayName = "970x250"),
	v1080x1920 UMETA(DisplayName = "1080x1920"),
	v1920x1080 UMETA(DisplayName = "1920x1080"),
};

// Two-valued mood tag; REGULAR is the default of every struct below that holds one.
UENUM(BlueprintType)
enum class EEmotionalTag : uint8
{
	ENHANCED UMETA(DisplayName = "ENHANCED"),
	REGULAR UMETA(DisplayName = "REGULAR"),
};

// STATIC is the default of both structs that carry an interactivity, FAdSurface and
// FUpsertAdSurfaceInput.
UENUM(BlueprintType)
enum class EVantAdInteractivity : uint8
{
	INTERACTIVE UMETA(DisplayName = "INTERACTIVE"),
	STATIC UMETA(DisplayName = "STATIC"),
};

// BANNER is the default for FAdSurface and FServeAdData; FUpsertAdSurfaceInput carries its ad type
// as a plain string instead.
UENUM(BlueprintType)
enum class EVantAdType : uint8
{
	BANNER UMETA(DisplayName = "BANNER"),
	VIDEO UMETA(DisplayName = "VIDEO"),
};

UENUM(BlueprintType)
enum class EVantAdVideoAspectRatio : uint8
{
	FOUR_BY_THREE UMETA(DisplayName = "FOUR_BY_THREE"),
	SIXTEEN_BY_NINE UMETA(DisplayName = "SIXTEEN_BY_NINE"),
};

UENUM(BlueprintType)
enum class EVantAdVideoResolution : uint8
{
	EIGHT_K UMETA(DisplayName = "EIGHT_K"),
	FOUR_EIGHTY UMETA(DisplayName = "FOUR_EIGHTY"),
	FOUR_K UMETA(DisplayName = "FOUR_K"),
	FULL_HD UMETA(DisplayName = "FULL_HD"),
	HD UMETA(DisplayName = "HD"),
	THREE_SIXTY UMETA(DisplayName = "THREE_SIXTY"),
	TWO_FORTY UMETA(DisplayName = "TWO_FORTY"),
	TWO_K UMETA(DisplayName = "TWO_K"),
};

UENUM(BlueprintType)
enum class EVantDisplayTypes : uint8
{
	boost_number UMETA(DisplayName = "boost_number"),
	boost_percentage UMETA(DisplayName = "boost_percentage"),
	date UMETA(DisplayName = "date"),
	number UMETA(DisplayName = "number"),
	STRING UMETA(DisplayName = "STRING"),
};

// A connect record whose answer omits the status reads as REGISTRATION_REQUESTED, the first
// enumerator and the default of both structs that hold one.
UENUM(BlueprintType)
enum class EVantGameConnectStatus : uint8
{
	REGISTRATION_REQUESTED UMETA(DisplayName = "REGISTRATION_REQUESTED"),
	AUTHORIZATION_REQUESTED UMETA(DisplayName = "AUTHORIZATION_REQUESTED"),
	CONNECT_UNCONFIRMED UMETA(DisplayName = "CONNECT_UNCONFIRMED"),
	CONNECT_CONFIRMED UMETA(DisplayName = "CONNECT_CONFIRMED"),
	DISCONNECTED UMETA(DisplayName = "DISCONNECTED"),
	USER_NOT_FOUND UMETA(DisplayName = "USER_NOT_FOUND"),
};

// The values a delegated token can list in FDelegatedTokenData::scopes; the lower-case spelling is
// the enumerator name itself.
UENUM(BlueprintType)
enum class EVantScope : uint8
{
	jwt_get_token UMETA(DisplayName = "jwt_get_token"),
	jwt_refresh_token UMETA(DisplayName = "jwt_refresh_token"),
	org_all UMETA(DisplayName = "org_all"),
	user_all UMETA(DisplayName = "user_all"),
	user_verify_email UMETA(DisplayName = "user_verify_email"),
};

// Listed alphabetically, not by level: HIGH has underlying value 0, LOW 1 and MEDIUM 2, so the
// numbers do not rank quality and must not be compared as such.
UENUM(BlueprintType)
enum class EVantTextureQuality : uint8
{
	HIGH UMETA(DisplayName = "HIGH"),
	LOW UMETA(DisplayName = "LOW"),
	MEDIUM UMETA(DisplayName = "MEDIUM"),
};

// Also alphabetical; REALISTIC, the last enumerator, is the default of both placement structs.
UENUM(BlueprintType)
enum class EVantThemeType : uint8
{
	CARTOONISH UMETA(DisplayName = "CARTOONISH"),
	LOW_POLY UMETA(DisplayName = "LOW_POLY"),
	PIXELATED UMETA(DisplayName = "PIXELATED"),
	REALISTIC UMETA(DisplayName = "REALISTIC"),
};

// Read into FGameData::data; its description is a second one, apart from FGameData::description.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameDataa
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Description;
};

// Players is a string, so any arithmetic on it needs a parse first, and an empty string is what a
// game without stats yields.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameStats
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Players;
};

// One typed link of a game; FGameData::urls holds a list of them.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameUrl
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Type;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Url;
};

// A named space inside a game. Games, ad surfaces, placements, the space search list and the
// create-space answer all carry this same shape, so a change here reaches every one of them.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameSpace
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString spaceId;
};

// A file reference by URL and extension, used for game images, offer images and ad surface
// placeholders; IsIpfs defaults to false.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FS3File
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Extension;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool IsIpfs = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Url;
};

// The brand record shared by games, ad surfaces, upsert inputs and ad offers.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrand
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString description;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString website;
};

// The items, limit and nextToken trio recurs in every list struct here. FAdOfferInput and
// FGameSpaceSearchInput carry the same limit and nextToken, so a list can be requested piece by
// piece by passing nextToken back.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandList
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBrand> items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

// A content tag with up to four tier strings. Ad surfaces and placements list these as wanted or
// excluded tags, and content search returns them; tiers an answer leaves out stay empty.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FContent
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString extension;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString taxonomyContentId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString tier1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString tier2;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString tier3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString tier4;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;
};

// Derives FTableRowBase, so each row of a data table can describe one surface; UAdSurfaceData
// holds a single one as an asset.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdSurface : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdSurfaceId;

	// A surface whose answer omits its type reads as a static banner, from this default and the
	// Interactivity one below.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdType AdType = EVantAdType::BANNER;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdInteractivity Interactivity = EVantAdInteractivity::STATIC;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrand Brand;

	// ContentTags and ExcludedContentTags share FContent, so the same tag can sit in either list;
	// nothing here keeps the two apart.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EEmotionalTag EmotionalTag = EEmotionalTag::REGULAR;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ExcludedContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> TargetingTags;

	// Full FGameSpace records here, where FUpsertAdSurfaceInput sends only their ids in SpacesIds.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FGameSpace> Spaces;

	// A string here, while FBrandedObjectPlacementData types its resolution as EAdResolutionIab,
	// so any text an answer carries is kept as is.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ResolutionIab;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;

	// maxWidth and maxHeight are strings too; a caller that needs sizes must parse them, and an
	// empty string means the answer gave none.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString maxWidth;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString maxHeight;

	// Defaults to false, so a surface is treated as not global unless the answer says otherwise.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool isGlobal = false;
};

// The page of surfaces inside FAdSurfacesResponse and FGameData::adSurfaces, with capitalised
// member names unlike the other list structs.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdSurfacesData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FAdSurface> Items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 Limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString NextToken;
};

// A table row like FAdSurface, so placements can also be kept in a data table.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectPlacementData : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString animation;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;

	// Free strings, unlike the FContent records of contentTags below.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> categories;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString color;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> contentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FGameSpace> spaces;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EEmotionalTag emotionalTag = EEmotionalTag::REGULAR;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> excludedContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	// Dimensions default to 0 while scale defaults to 1, so a placement whose answer omits scale
	// keeps unit scale instead of collapsing to nothing.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float height = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float length = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString orgId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float scale = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantTextureQuality textureQuality = EVantTextureQuality::HIGH;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantThemeType theme = EVantThemeType::REALISTIC;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString type;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;

	// A count held as int32, so it reaches 2,147,483,647 at most.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 verticesCount = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float width = 0.0f;

	// Typed as the enum, unlike FAdSurface::ResolutionIab; a placement whose answer omits it reads
	// as v300x250.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EAdResolutionIab resolutionIab = EAdResolutionIab::v300x250;
};

// The page of placements inside FBrandedObjectPlacementResponse and
// FGameData::brandedObjectPlacements.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectPlacementListData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBrandedObjectPlacementData> items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

// Thresholds and timings for ads in one game. Every number defaults to 0 and both switches to
// false, so a game whose answer lacks this object reads with isEnabled false.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameAdvertisementConfig
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool angleViewEnabled = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 angleViewThreshold = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 impressionsPerAd = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool isEnabled = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 screenCoverageThreshold = 0;

	// The Ms fields are int32 milliseconds, which tops out at 2,147,483,647 ms, about 24.8 days,
	// before overflow.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 snippetIntervalMs = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 snippetsPerImpression = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 syncIntervalMs = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 timeNeededForImpressionMs = 0;
};

// Everything the game query can return. Its nested lists of brands, surfaces and placements use
// the page structs above, and any part the query does not select stays at its default.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString description;

	// The nested FGameDataa object, holding its own description.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameDataa data;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> genres;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrandList brands;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FS3File image;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameStats stats;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FGameUrl> urls;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FGameSpace> spaces;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FAdSurfacesData adSurfaces;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrandedObjectPlacementListData brandedObjectPlacements;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameAdvertisementConfig gameAdvertisementConfig;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> contentTags;
};

// Wrapper for the Game root field; its one property receives "data" when the names match.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameData Game;
};

// Wrapper for the BrandedObjectPlacements root field, holding one page of placements.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectPlacementResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrandedObjectPlacementListData BrandedObjectPlacements;
};

// Same shape as FGameResponse: one FGameData under Game, so the two decode the same answer alike.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameResponseCheck
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameData Game;
};

// Wrapper for the AdSurfaces root field, holding one page of surfaces.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdSurfacesResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FAdSurfacesData AdSurfaces;
};

// Selects placements by game; gameId is its only field.
USTRUCT(BlueprintType, meta = (ToolTip = "Branded Objects"))
struct VANTOROSDK_API FBrandedObjectPlacementInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;
};

// One served ad. The same viewId field appears on FAddAdViewData and on both engagement inputs
// below.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FServeAdData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdType AdType = EVantAdType::BANNER;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Url;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adSurfaceId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString html;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool hasOffer = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString viewId;

	// Seconds as a float, while the engagement inputs count int32 milliseconds: 1.5 here is 1500
	// there.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float viewedDurationInSeconds = 0.0f;
};

// Wrapper for the ServeAd root field.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FServeAdResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FServeAdData ServeAd;
};

// Ads grouped under one AdSurfaceId; FBatchServeAdResponse holds a list of these groups.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeAdData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdSurfaceId;

	// An empty Ads list is also what a failed batch request yields, so the callback's success flag
	// is what tells no ads apart from no answer.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FServeAdData> Ads;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeAdResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBatchServeAdData> BatchServeAd;
};

// One surface and how many ads to ask for it; numberOfAds defaults to 0.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeAdInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adSurfaceId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 numberOfAds = 0;
};

// The list of per-surface asks sent in one batch.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeAdInputs
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBatchServeAdInput> batchServeAdInput;
};

// Device and connection details, each a string that stays empty unless set, apart from the two
// int32 codes.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FServeAdSignalsInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString resolution;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString carrier;

	// The default 0 is the Unknown code; nothing here limits the field to the listed codes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant",
			  meta = (ToolTip = "0: Unknown, 1: Connected, 2: Disconnected"))
	int32 connectionType = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant",
			  meta = (ToolTip = "0: Unknown, 1: Mobile, 2: Console, 3: Desktop"))
	int32 deviceType = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ifa;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString language;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString make;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString model;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString os;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString osv;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString userAgent;
};

// One served branded object with its model and texture URLs, and the viewId of its view.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FServeBrandedObjectData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ModelUrl;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString TextureUrl;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString viewId;
};

// Wrapper for the ServeBrandedObject root field.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FServeBrandedObjectResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FServeBrandedObjectData ServeBrandedObject;
};

// Branded objects grouped under one placement id; FBatchServeBrandedObjectResponse holds a list of
// these groups.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeBrandedObjectData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FServeBrandedObjectData> BrandedObjects;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeBrandedObjectResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBatchServeBrandedObjectData> BatchServeBrandedObject;
};

// One placement and how many branded objects to ask for it; the count defaults to 0.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeBrandedObjectInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 numberOfBrandedObjects = 0;
};

// The list of per-placement asks sent in one batch.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBatchServeBrandedObjectInputData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FBatchServeBrandedObjectInput> batchServeBrandedObjectInput;
};

// One ad offer with its image, brand, button text and button URL.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdOffer
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adOfferId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FS3File adOfferImage;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrand brand;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString buttonText;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString buttonUrl;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString message;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString title;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;
};

// One page of offers, inside FAdOfferResponse under AdOffers.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdOfferListData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FAdOffer> items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdOfferResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FAdOfferListData AdOffers;
};

// Filters offers by ad, offer or campaign id, and pages through them with limit and nextToken.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdOfferInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adOfferId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adCampaignId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

// Names the one offer to claim.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FClaimAdOfferInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adOfferId;
};

// ClaimAdOffer defaults to false, and a failed request also hands the callback a false one, so
// only the callback's success flag tells a refused claim from a failed request.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FClaimAdOfferResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool ClaimAdOffer = false;
};

// The result of recording a view: whether an impression was counted, the view count and the
// duration so far.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAddAdViewData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool impressionRecorded = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 viewCount = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString viewId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float viewedDurationInSeconds = 0.0f;
};

// Wrapper for the AddAdView root field.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAddAdViewResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FAddAdViewData AddAdView;
};

// The interaction result comes back as a string, not a record.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FMarkAdInteractionResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString MarkAdInteraction;
};

// One engagement sample; angle and coverage are strings, and the time is int32 milliseconds.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackAdEngagementDataInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString angleView;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString screenCoveragePercentage;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 timeInMilliseconds = 0;
};

// Ties a list of samples to one viewId; an empty data list is allowed by the type.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackAdEngagementInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FTrackAdEngagementDataInput> data;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString viewId;
};

// The branded object sample has no angle, only coverage and time.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackBrandedObjectEngagementDataInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString screenCoveragePercentage;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 timeInMilliseconds = 0;
};

// Ties branded object samples to one viewId.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackBrandedObjectEngagementInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FTrackBrandedObjectEngagementDataInput> data;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString viewId;
};

// Sends ad and branded object engagements together, each in its own list.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackEngagementBatchInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FTrackAdEngagementInput> adEngagements;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FTrackBrandedObjectEngagementInput> brandedObjectEngagements;
};

// The batch result is a single boolean, false both by default and on a failed request.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackAdEngagementBatchResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool BatchTrackAdEngagement = false;
};

// Ad engagements only, without the branded object list of FTrackEngagementBatchInput.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FTrackAdEngagementBatchInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FTrackAdEngagementInput> data;
};

// Mirrors FAdSurface with three differences: AdType is a string, spaces go as SpacesIds, and a
// placeholder file is added. It is also a table row, so upserts can be driven from a data table.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUpsertAdSurfaceInput : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdSurfaceId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString AdType;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantAdInteractivity Interactivity = EVantAdInteractivity::STATIC;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrand Brand;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EEmotionalTag EmotionalTag = EEmotionalTag::REGULAR;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> ExcludedContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> TargetingTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> SpacesIds;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ResolutionIab;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString createdAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString maxHeight;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FS3File placeholder;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString maxWidth;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool isGlobal = false;
};

// Wrapper whose one property returns the stored surface as a full FAdSurface.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUpsertAdSurfaceResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FAdSurface AdSurface;
};

// Mirrors FBrandedObjectPlacementData, but takes SpacesIds instead of spaces, names EmotionalTag
// with a capital, and sends resolutionIab as a string.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUpsertBrandedObjectPlacementInput : public FTableRowBase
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

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EEmotionalTag EmotionalTag = EEmotionalTag::REGULAR;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> excludedContentTags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FString> SpacesIds;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float height = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float length = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString orgId;

	// Defaults to 1 like the placement record, so an input that never sets scale asks for unit
	// scale.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float scale = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantTextureQuality textureQuality = EVantTextureQuality::HIGH;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantThemeType theme = EVantThemeType::REALISTIC;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString type;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString updatedAt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 verticesCount = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	float width = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString resolutionIab;
};

// Wrapper returning the stored placement record.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUpsertBrandedObjectPlacementResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FBrandedObjectPlacementData BrandedObjectPlacement;
};

// Like the other boolean wrappers, false both when the delete is refused and when the request
// fails.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FAdSurfaceDeleteResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool AdSurfaceDeleted = false;
};

// Same rule as FAdSurfaceDeleteResponse: read the callback's success flag before trusting false.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectPlacementDeleteResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool BrandedObjectPlacementDeleted = false;
};

// Names a new space in a game, with the surface and placement ids it relates to; both ids are
// plain strings and may be left empty.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FCreateGameSpaceInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString adSurfaceId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString brandedObjectPlacementId;
};

// Wrapper returning the created space.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameSpaceResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameSpace GameSpace;
};

// False by default and on a failed request.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FDeleteGameSpaceResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	bool DeleteGameSpace = false;
};

// Searches the spaces of one game by term, paging with limit and nextToken.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameSpaceSearchInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameSpaceSearchTerm;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

// One page of spaces, inside FGameSpaceSearchResponse under GameSpaceSearch.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameSpaceList
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FGameSpace> items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameSpaceSearchResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameSpaceList GameSpaceSearch;
};

// Content search takes only a term, with no paging fields, although its answer list carries
// nextToken.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FContentSearchInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString contentSearchTerm;
};

// One page of content tags, inside FContentSearchResponse under ContentSearch.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FContentList
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<FContent> items;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	int32 limit = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString nextToken;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FContentSearchResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FContentList ContentSearch;
};

// The state of a game connect for one user.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameConnectData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString UserId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString GameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantGameConnectStatus Status = EVantGameConnectStatus::REGISTRATION_REQUESTED;
};

// Wrapper for the GameConnect root field.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameConnectResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameConnectData GameConnect;
};

// Its one property is named GameConnectSubscription; where the root field bears another name, the
// answer is read through SelectedRootField.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FOnGameConnectUpdateResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FGameConnectData GameConnectSubscription;
};

// Input of the connect subscription, adding Email and Username to the connect record fields.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGameConnectSubscriptionInput
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Email;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString GameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString UserId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	EVantGameConnectStatus Status = EVantGameConnectStatus::REGISTRATION_REQUESTED;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString Username;
};

// The loaded assets of one branded object: a model URL and up to seven textures, each null until
// set.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FBrandedObjectAssets
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString BrandedObjectId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString ObjUrl;

	// The texture pointers are UPROPERTYs, so the garbage collector sees them while this struct is
	// held by a reflected owner.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* Image = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* Texture = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* NormalMap = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* RoughnessMap = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* SpecularMap = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* EmissiveMap = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	UTexture2D* AmbientOcclusionMap = nullptr;
};

// A delegated token with its game, user, scopes and expiry text; validUntil is a string and is not
// parsed here.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FDelegatedTokenData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString gameId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString jwt;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	TArray<EVantScope> scopes;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString userId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FString validUntil;
};

// Its one property is named OnGameConnectAuthUpdate; a root field of another name is read through
// SelectedRootField.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FDelegatedTokenResponse
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vant")
	FDelegatedTokenData OnGameConnectAuthUpdate;
};

// One named argument of a GraphQL operation.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGraphQLVariable
{
	GENERATED_BODY()

	// Not reflected: the values are JSON trees that only the request writer and the signer read.
	FString Name;
	TSharedPtr<FJsonValue> Value;
};

// The arguments of one operation, kept in a TArray. API::SendGraphQLRequest takes the same list
// both to write the request and, as canonical text, to compute the Authorization signature, so
// what is sent and what is signed come from one source.
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGraphQLVariables
{
	GENERATED_BODY()

	TArray<FGraphQLVariable> Variables;

	void AddString(const FString& Name, const FString& Value);
	void AddObject(const FString& Name, TSharedPtr<FJsonObject> Value);
	void AddArray(const FString& Name, const TArray<TSharedPtr<FJsonValue>>& Value);
};
