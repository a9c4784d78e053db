/*
 * Pins down the reflected shape of every structure the SDK registers in the /Script/VantoroSDK
 * package. A table built with STRUCT_CASE records each structure's name, its native size and
 * alignment, whether it derives from FTableRowBase, how its properties are exposed, and its
 * properties in declaration order. The tests find each structure by name and compare it with the
 * table. They also check that the package holds no structure outside the table and the component
 * structures, check each property's flags and category by exposure group, and compare the full
 * list of tooltips.
 */
#include "DataTestStrings.h"

#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/UserAPIDataStructs.h"
#include "API/Data/VantAPICredentials.h"
#include "Engine/DataTable.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace
{
// How a structure's properties are exposed: the service schema is editable and Blueprint-writable under "Vant"; the
// user-side schema is Blueprint-writable only, under "GraphQL".
enum class EExposure
{
	Vant,
	GraphQL,
};

// One expected structure. Size and Alignment come from the compiler's sizeof and alignof, so the
// reflected layout must match the native type.
struct FStructCase
{
	const char* Name;
	UScriptStruct* (*Static)();
	int32 Size;
	int32 Alignment;
	// True for structures whose reflected base must be FTableRowBase; false means no base at all.
	bool bTableRow;
	EExposure Exposure;
	// "<C++ type> <name>" per property, in declaration order.
	std::vector<std::string> Properties;
};

// Builds a case from the type alone. #Type turns the type into a string and [1] skips its first
// character, so FGameResponse gives "GameResponse", the name its reflected structure is registered
// under. The remaining arguments are the row flag, the exposure group and the property list.
#define STRUCT_CASE(Type, bTableRow, Exposure, ...)                                                                    \
	FStructCase                                                                                                        \
	{                                                                                                                  \
		&#Type[1], &Type::StaticStruct, int32(sizeof(Type)), int32(alignof(Type)), bTableRow, EExposure::Exposure,     \
			__VA_ARGS__                                                                                                \
	}

const std::vector<FStructCase>& StructCases()
{
	// Built once and shared by all four tests. Grouped by service area; the order matters only to
	// the tooltip test, which compares its collected list in this order.
	static const std::vector<FStructCase> Cases = {
		// Game data and advertisement configuration.
		STRUCT_CASE(FGameResponse, false, Vant, {"FGameData Game"}),
		STRUCT_CASE(FBrandedObjectPlacementResponse, false, Vant,
					{"FBrandedObjectPlacementListData BrandedObjectPlacements"}),
		STRUCT_CASE(FGameResponseCheck, false, Vant, {"FGameData Game"}),
		STRUCT_CASE(FAdSurfacesResponse, false, Vant, {"FAdSurfacesData AdSurfaces"}),
		STRUCT_CASE(FGameData, false, Vant,
					{"FString gameId", "FString name", "FString description", "FGameDataa data",
					 "TArray<FString> genres", "FBrandList brands", "FS3File image", "FGameStats stats",
					 "TArray<FGameUrl> urls", "TArray<FGameSpace> spaces", "FAdSurfacesData adSurfaces",
					 "FBrandedObjectPlacementListData brandedObjectPlacements",
					 "FGameAdvertisementConfig gameAdvertisementConfig", "TArray<FContent> contentTags"}),
		STRUCT_CASE(FGameDataa, false, Vant, {"FString Description"}),
		STRUCT_CASE(FGameStats, false, Vant, {"FString Players"}),
		STRUCT_CASE(FGameUrl, false, Vant, {"FString Type", "FString Url"}),
		STRUCT_CASE(FGameSpace, false, Vant, {"FString gameId", "FString name", "FString spaceId"}),
		STRUCT_CASE(FS3File, false, Vant, {"FString Extension", "bool IsIpfs", "FString Url"}),
		STRUCT_CASE(FBrand, false, Vant, {"FString brandId", "FString description", "FString name", "FString website"}),
		STRUCT_CASE(FBrandList, false, Vant, {"TArray<FBrand> items", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FAdSurfacesData, false, Vant, {"TArray<FAdSurface> Items", "int32 Limit", "FString NextToken"}),
		STRUCT_CASE(FBrandedObjectPlacementListData, false, Vant,
					{"TArray<FBrandedObjectPlacementData> items", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FContent, false, Vant,
					{"FString extension", "FString name", "FString taxonomyContentId", "FString tier1", "FString tier2",
					 "FString tier3", "FString tier4", "FString updatedAt"}),
		STRUCT_CASE(FAdSurface, true, Vant,
					{"FString AdSurfaceId", "EVantAdType AdType", "EVantAdInteractivity Interactivity", "FBrand Brand",
					 "TArray<FContent> ContentTags", "EEmotionalTag EmotionalTag",
					 "TArray<FContent> ExcludedContentTags", "TArray<FString> TargetingTags",
					 "TArray<FGameSpace> Spaces", "FString ResolutionIab", "FString updatedAt", "FString createdAt",
					 "FString maxWidth", "FString maxHeight", "bool isGlobal"}),
		STRUCT_CASE(FBrandedObjectPlacementData, true, Vant,
					{"FString animation",
					 "FString brandedObjectPlacementId",
					 "TArray<FString> categories",
					 "FString color",
					 "TArray<FContent> contentTags",
					 "TArray<FGameSpace> spaces",
					 "FString createdAt",
					 "EEmotionalTag emotionalTag",
					 "TArray<FContent> excludedContentTags",
					 "FString gameId",
					 "float height",
					 "float length",
					 "FString orgId",
					 "float scale",
					 "EVantTextureQuality textureQuality",
					 "EVantThemeType theme",
					 "FString type",
					 "FString updatedAt",
					 "int32 verticesCount",
					 "float width",
					 "EAdResolutionIab resolutionIab"}),
		STRUCT_CASE(FGameAdvertisementConfig, false, Vant,
					{"bool angleViewEnabled", "int32 angleViewThreshold", "int32 impressionsPerAd", "bool isEnabled",
					 "int32 screenCoverageThreshold", "int32 snippetIntervalMs", "int32 snippetsPerImpression",
					 "int32 syncIntervalMs", "int32 timeNeededForImpressionMs"}),
		STRUCT_CASE(FAdSurfaceDataRow, true, Vant,
					{"FString AdSurfaceId", "EVantAdType AdType", "EVantAdInteractivity Interactivity", "FBrand Brand",
					 "TArray<FContent> ContentTags", "TArray<FContent> ExcludedContentTags",
					 "TArray<FString> TargetingTags", "FString ResolutionIab", "FString updatedAt", "FString createdAt",
					 "bool isGlobal"}),
		STRUCT_CASE(FBrandedObjectPlacementDataRow, true, Vant,
					{"FString animation", "FString brandedObjectPlacementId", "TArray<FString> categories",
					 "FString color", "TArray<FContent> contentTags", "FString createdAt"}),
		STRUCT_CASE(FBrandedObjectPlacementInput, false, Vant, {"FString gameId"}),

		// Serving.
		STRUCT_CASE(FServeAdResponse, false, Vant, {"FServeAdData ServeAd"}),
		STRUCT_CASE(FBatchServeAdResponse, false, Vant, {"TArray<FBatchServeAdData> BatchServeAd"}),
		STRUCT_CASE(FServeBrandedObjectResponse, false, Vant, {"FServeBrandedObjectData ServeBrandedObject"}),
		STRUCT_CASE(FBatchServeBrandedObjectResponse, false, Vant,
					{"TArray<FBatchServeBrandedObjectData> BatchServeBrandedObject"}),
		STRUCT_CASE(FAdOfferResponse, false, Vant, {"FAdOfferListData AdOffers"}),
		STRUCT_CASE(FClaimAdOfferResponse, false, Vant, {"bool ClaimAdOffer"}),
		STRUCT_CASE(FAddAdViewResponse, false, Vant, {"FAddAdViewData AddAdView"}),
		STRUCT_CASE(FMarkAdInteractionResponse, false, Vant, {"FString MarkAdInteraction"}),
		STRUCT_CASE(FServeAdData, false, Vant,
					{"FString AdId", "EVantAdType AdType", "FString Url", "FString adSurfaceId", "FString html",
					 "bool hasOffer", "FString viewId", "float viewedDurationInSeconds"}),
		STRUCT_CASE(FBatchServeAdData, false, Vant, {"FString AdSurfaceId", "TArray<FServeAdData> Ads"}),
		STRUCT_CASE(FBatchServeAdInput, false, Vant, {"FString adSurfaceId", "int32 numberOfAds"}),
		STRUCT_CASE(FBatchServeAdInputs, false, Vant, {"TArray<FBatchServeAdInput> batchServeAdInput"}),
		STRUCT_CASE(FServeAdSignalsInput, false, Vant,
					{"FString resolution", "FString carrier", "int32 connectionType", "int32 deviceType", "FString ifa",
					 "FString language", "FString make", "FString model", "FString os", "FString osv",
					 "FString userAgent"}),
		STRUCT_CASE(FServeBrandedObjectData, false, Vant,
					{"FString brandedObjectId", "FString brandedObjectPlacementId", "FString ModelUrl",
					 "FString TextureUrl", "FString viewId"}),
		STRUCT_CASE(FBatchServeBrandedObjectData, false, Vant,
					{"FString brandedObjectPlacementId", "TArray<FServeBrandedObjectData> BrandedObjects"}),
		STRUCT_CASE(FBatchServeBrandedObjectInput, false, Vant,
					{"FString brandedObjectPlacementId", "int32 numberOfBrandedObjects"}),
		STRUCT_CASE(FBatchServeBrandedObjectInputData, false, Vant,
					{"TArray<FBatchServeBrandedObjectInput> "
					 "batchServeBrandedObjectInput"}),
		STRUCT_CASE(FAdOfferListData, false, Vant, {"TArray<FAdOffer> items", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FAdOffer, false, Vant,
					{"FString adId", "FString adOfferId", "FS3File adOfferImage", "FBrand brand", "FString buttonText",
					 "FString buttonUrl", "FString createdAt", "FString message", "FString title",
					 "FString updatedAt"}),
		STRUCT_CASE(FAdOfferInput, false, Vant,
					{"FString adId", "FString adOfferId", "FString adCampaignId", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FClaimAdOfferInput, false, Vant, {"FString adOfferId"}),
		STRUCT_CASE(FAddAdViewData, false, Vant,
					{"bool impressionRecorded", "int32 viewCount", "FString viewId", "float viewedDurationInSeconds"}),

		// Engagement tracking.
		STRUCT_CASE(FTrackEngagementBatchInput, false, Vant,
					{"TArray<FTrackAdEngagementInput> adEngagements", "TArray<FTrackBrandedObjectEngagementInput> "
																	  "brandedObjectEngagements"}),
		STRUCT_CASE(FTrackAdEngagementInput, false, Vant,
					{"TArray<FTrackAdEngagementDataInput> data", "FString viewId"}),
		STRUCT_CASE(FTrackAdEngagementDataInput, false, Vant,
					{"FString angleView", "FString screenCoveragePercentage", "int32 timeInMilliseconds"}),
		STRUCT_CASE(FTrackBrandedObjectEngagementInput, false, Vant,
					{"TArray<FTrackBrandedObjectEngagementDataInput> data", "FString viewId"}),
		STRUCT_CASE(FTrackBrandedObjectEngagementDataInput, false, Vant,
					{"FString screenCoveragePercentage", "int32 timeInMilliseconds"}),
		STRUCT_CASE(FTrackAdEngagementBatchResponse, false, Vant, {"bool BatchTrackAdEngagement"}),
		STRUCT_CASE(FTrackAdEngagementBatchInput, false, Vant, {"TArray<FTrackAdEngagementInput> data"}),

		// Management.
		STRUCT_CASE(FUpsertAdSurfaceResponse, false, Vant, {"FAdSurface AdSurface"}),
		STRUCT_CASE(FUpsertBrandedObjectPlacementResponse, false, Vant,
					{"FBrandedObjectPlacementData BrandedObjectPlacement"}),
		STRUCT_CASE(FAdSurfaceDeleteResponse, false, Vant, {"bool AdSurfaceDeleted"}),
		STRUCT_CASE(FBrandedObjectPlacementDeleteResponse, false, Vant, {"bool BrandedObjectPlacementDeleted"}),
		STRUCT_CASE(FGameSpaceResponse, false, Vant, {"FGameSpace GameSpace"}),
		STRUCT_CASE(FDeleteGameSpaceResponse, false, Vant, {"bool DeleteGameSpace"}),
		STRUCT_CASE(FGameSpaceSearchResponse, false, Vant, {"FGameSpaceList GameSpaceSearch"}),
		STRUCT_CASE(FContentSearchResponse, false, Vant, {"FContentList ContentSearch"}),
		STRUCT_CASE(FUpsertAdSurfaceInput, true, Vant,
					{"FString AdSurfaceId", "FString AdType", "EVantAdInteractivity Interactivity", "FBrand Brand",
					 "TArray<FContent> ContentTags", "EEmotionalTag EmotionalTag",
					 "TArray<FContent> ExcludedContentTags", "TArray<FString> TargetingTags",
					 "TArray<FString> SpacesIds", "FString ResolutionIab", "FString updatedAt", "FString createdAt",
					 "FString maxHeight", "FS3File placeholder", "FString maxWidth", "bool isGlobal"}),
		STRUCT_CASE(FUpsertBrandedObjectPlacementInput, true, Vant,
					{"FString animation",
					 "FString brandedObjectPlacementId",
					 "TArray<FString> categories",
					 "FString color",
					 "TArray<FContent> contentTags",
					 "FString createdAt",
					 "EEmotionalTag EmotionalTag",
					 "TArray<FContent> excludedContentTags",
					 "TArray<FString> SpacesIds",
					 "FString gameId",
					 "float height",
					 "float length",
					 "FString orgId",
					 "float scale",
					 "EVantTextureQuality textureQuality",
					 "EVantThemeType theme",
					 "FString type",
					 "FString updatedAt",
					 "int32 verticesCount",
					 "float width",
					 "FString resolutionIab"}),
		STRUCT_CASE(FCreateGameSpaceInput, false, Vant,
					{"FString gameId", "FString name", "FString adSurfaceId", "FString brandedObjectPlacementId"}),
		STRUCT_CASE(FGameSpaceSearchInput, false, Vant,
					{"FString gameId", "FString gameSpaceSearchTerm", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FGameSpaceList, false, Vant, {"TArray<FGameSpace> items", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FContentSearchInput, false, Vant, {"FString contentSearchTerm"}),
		STRUCT_CASE(FContentList, false, Vant, {"TArray<FContent> items", "int32 limit", "FString nextToken"}),
		STRUCT_CASE(FGameConnectData, false, Vant,
					{"FString UserId", "FString Name", "FString GameId", "EVantGameConnectStatus Status"}),
		STRUCT_CASE(FGameConnectResponse, false, Vant, {"FGameConnectData GameConnect"}),
		STRUCT_CASE(FOnGameConnectUpdateResponse, false, Vant, {"FGameConnectData GameConnectSubscription"}),
		STRUCT_CASE(FGameConnectSubscriptionInput, false, Vant,
					{"FString Email", "FString GameId", "FString UserId", "FString Name",
					 "EVantGameConnectStatus Status", "FString Username"}),
		STRUCT_CASE(FBrandedObjectAssets, false, Vant,
					{"FString BrandedObjectId", "FString ObjUrl", "UTexture2D* Image", "UTexture2D* Texture",
					 "UTexture2D* NormalMap", "UTexture2D* RoughnessMap", "UTexture2D* SpecularMap",
					 "UTexture2D* EmissiveMap", "UTexture2D* AmbientOcclusionMap"}),
		STRUCT_CASE(FGeneralNotificationMeta, false, GraphQL, {"FString Key", "FString Value"}),
		STRUCT_CASE(FGeneralNotificationData, false, GraphQL,
					{"FString Message", "bool IsRead", "FString NotificationId", "ENotificationType NotificationType",
					 "FString UserId", "TArray<FGeneralNotificationMeta> Meta"}),
		STRUCT_CASE(FGeneralNotificationResponse, false, GraphQL, {"FGeneralNotificationData GeneralNotification"}),
		STRUCT_CASE(FGeneralNotificationInput, false, GraphQL,
					{"FString Message", "TArray<FGeneralNotificationMeta> Meta", "FString NotificationId",
					 "ENotificationType Type", "FString UserId"}),
		STRUCT_CASE(FGraphQLVariable, false, Vant, {}),
		STRUCT_CASE(FGraphQLVariables, false, Vant, {}),

		// Users.
		STRUCT_CASE(
			FDelegatedTokenData, false, Vant,
			{"FString gameId", "FString jwt", "TArray<EVantScope> scopes", "FString userId", "FString validUntil"}),
		STRUCT_CASE(FDelegatedTokenResponse, false, Vant, {"FDelegatedTokenData OnGameConnectAuthUpdate"}),
		STRUCT_CASE(FLoginUserResponse, false, GraphQL, {"FDelegatedTokenData LoginUser"}),
		STRUCT_CASE(FUserResponse, false, GraphQL, {"FUserDatas User"}),
		STRUCT_CASE(FUsersResponse, false, GraphQL, {"FUsersData UserSearch"}),
		STRUCT_CASE(FUserDatas, false, GraphQL,
					{"FString UserId", "FString Email", "FString OrgId", "bool IsActive", "FString WalletAddress",
					 "FUserDetailsData Data", "FUserStats Stats", "FUserVerified Verified", "TArray<EScope> Scopes",
					 "EUserRoles Role", "FS3UserFile Image", "FUserExternalAccounts ExternalAccounts"}),
		STRUCT_CASE(FUserDetailsData, false, GraphQL, {"FString FirstName", "FString LastName"}),
		STRUCT_CASE(FUserStats, false, GraphQL, {"FString Games"}),
		STRUCT_CASE(FUserVerified, false, GraphQL, {"bool IsEmail"}),
		STRUCT_CASE(
			FS3UserFile, false, GraphQL,
			{"FString Extension", "FString FileId", "FString Name", "FString Url", "FString UploadUrl", "bool IsIpfs"}),
		STRUCT_CASE(FUserExternalAccounts, false, GraphQL,
					{"FString DiscordId", "FString SteamId", "FString TwitterId"}),
		STRUCT_CASE(FUsersData, false, GraphQL, {"TArray<FUserDatas> Items", "int32 Limit", "FString NextToken"}),
	};
	return Cases;
}

#undef STRUCT_CASE

// Declared beside the visibility components, which register them with the same package.
const std::set<std::string> ComponentStructNames = {"SamplePoint", "CurvatureData"};

// Converts UTF-8 to engine text, for building lookup paths and comparing names.
FString Wide(const std::string& Text)
{
	return FString(UTF8_TO_TCHAR(Text.c_str()));
}

// Property names are FNames, which keep the first spelling the process registered ("orgId" of one structure shows as
// "OrgId" of another); decoding by name ignores case as well, so the lists are compared in lower case.
std::vector<std::string> LowerAll(const std::vector<std::string>& Texts)
{
	std::vector<std::string> Result;
	for (const std::string& Text : Texts)
	{
		Result.push_back(Lower(Text));
	}
	return Result;
}

// Lists a structure's own properties, leaving out anything inherited from FTableRowBase, as
// lower-case "<C++ type> <name>" text; for example, FBrandList's first property gives
// "tarray<fbrand> items".
std::vector<std::string> DeclaredProperties(const UStruct* Struct)
{
	std::vector<std::string> Result;
	for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Result.push_back(Lower(Narrow(It->GetCPPType() + TEXT(" ") + It->GetName())));
	}
	return Result;
}
} // namespace

TEST(StructureLayoutTest, EveryStructureIsFoundByNameWithItsPropertiesInDeclarationOrder)
{
	// Fixing the table's length makes a dropped or duplicated case noticeable even when every
	// remaining case passes.
	ASSERT_EQ(StructCases().size(), 88u) << "72 service structures, 14 user structures and the two row shapes";
	for (const FStructCase& Case : StructCases())
	{
		SCOPED_TRACE(Case.Name);
		// Looked up by full path, the package name plus the short name, as in
		// "/Script/VantoroSDK.GameResponse".
		UScriptStruct* Found =
			FindObject<UScriptStruct>(nullptr, *Wide(std::string("/Script/VantoroSDK.") + Case.Name));
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(Found, Case.Static());
		// Two calls must give the same pointer, so StaticStruct hands out one registered object.
		EXPECT_EQ(Case.Static(), Case.Static());
		// GetName gives the short name without the F, matching the case name.
		EXPECT_EQ(Found->GetName(), Wide(Case.Name));
		EXPECT_EQ(Found->GetOuter(), FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK")));
		// Type and name of each own property, compared in lower case on both sides and in
		// declaration order.
		EXPECT_EQ(DeclaredProperties(Found), LowerAll(Case.Properties));
		// Reflected size and alignment must equal the native values that STRUCT_CASE recorded.
		EXPECT_EQ(Found->GetStructureSize(), Case.Size);
		EXPECT_EQ(Found->GetMinAlignment(), Case.Alignment);
		EXPECT_EQ(Found->GetMetaData(TEXT("BlueprintType")), TEXT("true"));
		// Row cases must derive from FTableRowBase directly; every other case must have no base.
		EXPECT_EQ(Found->GetSuperStruct(), Case.bTableRow ? FTableRowBase::StaticStruct() : nullptr);
	}
}

TEST(StructureLayoutTest, ThePackageHoldsNoOtherStructures)
{
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK"));
	ASSERT_NE(Package, nullptr);
	// The allowed names start with the component structures. Inserting each case name and checking
	// .second catches a name that is listed twice.
	std::set<std::string> Expected = ComponentStructNames;
	for (const FStructCase& Case : StructCases())
	{
		EXPECT_TRUE(Expected.insert(Case.Name).second) << Case.Name << " is listed twice";
	}
	TArray<UObject*> Members;
	// With nested search off, only objects whose direct outer is the package are returned.
	GetObjectsWithOuter(Package, Members, false);
	int32 StructCount = 0;
	for (UObject* Member : Members)
	{
		if (Member->IsA<UScriptStruct>())
		{
			++StructCount;
			// Every structure found in the package must be one of the allowed names.
			EXPECT_TRUE(Expected.count(Narrow(Member->GetName()))) << Narrow(Member->GetName()) << " is not expected";
		}
	}
	// The package must hold at least as many structures as the table lists; the component
	// structures may add more.
	EXPECT_GE(StructCount, int32(StructCases().size()));
}

TEST(StructureLayoutTest, PropertiesCarryTheirGroupsExposureAndCategory)
{
	for (const FStructCase& Case : StructCases())
	{
		SCOPED_TRACE(Case.Name);
		// Own properties only, so the row base's properties are not checked.
		for (TFieldIterator<FProperty> It(Case.Static(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			SCOPED_TRACE(Narrow(It->GetName()));
			// For both groups, each property is Blueprint-visible and public, and is never
			// read-only or EditConst.
			EXPECT_TRUE(It->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic));
			EXPECT_FALSE(It->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_EditConst));
			// Vant properties must also be editable and use category Vant; GraphQL properties must
			// not be editable and use category GraphQL.
			if (Case.Exposure == EExposure::Vant)
			{
				EXPECT_TRUE(It->HasAnyPropertyFlags(CPF_Edit));
				EXPECT_EQ(It->GetMetaData(TEXT("Category")), TEXT("Vant"));
			}
			else
			{
				EXPECT_FALSE(It->HasAnyPropertyFlags(CPF_Edit));
				EXPECT_EQ(It->GetMetaData(TEXT("Category")), TEXT("GraphQL"));
			}
		}
	}
}

TEST(StructureLayoutTest, OnlyTheDeviceCodesAndThePlacementInputCarryTooltips)
{
	// Collects each structure's tooltip as "<name>: <tip>" and each property's as
	// "<name>.<property>: <tip>", using names without the F, in table order and then declaration
	// order.
	std::vector<std::string> Tooltips;
	for (const FStructCase& Case : StructCases())
	{
		const UScriptStruct* Struct = Case.Static();
		if (Struct->HasMetaData(TEXT("ToolTip")))
		{
			Tooltips.push_back(Narrow(Struct->GetName() + TEXT(": ") + Struct->GetMetaData(TEXT("ToolTip"))));
		}
		for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (It->HasMetaData(TEXT("ToolTip")))
			{
				Tooltips.push_back(Narrow(Struct->GetName() + TEXT(".") + It->GetName() + TEXT(": ") +
										  It->GetMetaData(TEXT("ToolTip"))));
			}
		}
	}
	// Compared as a whole list, so an extra tooltip anywhere, or a change in table order, fails
	// the test. BrandedObjectPlacementInput comes first because its case precedes
	// ServeAdSignalsInput's.
	const std::vector<std::string> Expected = {
		"BrandedObjectPlacementInput: Branded Objects",
		"ServeAdSignalsInput.connectionType: 0: Unknown, 1: Connected, 2: "
		"Disconnected",
		"ServeAdSignalsInput.deviceType: 0: Unknown, 1: Mobile, 2: Console, 3: "
		"Desktop",
	};
	EXPECT_EQ(Tooltips, Expected);
}
