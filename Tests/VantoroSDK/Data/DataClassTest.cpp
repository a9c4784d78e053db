/*
 * Checks the reflection data of the SDK's credentials asset, ad surface data asset, save game and
 * Blueprint function library classes. It then checks the values new objects start with and a
 * save-game round trip. The registration test walks a table of expected classes, finds each by
 * name in the /Script/VantoroSDK package and compares its base class, flags and own properties, in
 * declaration order, against the table. Objects made by the later tests are released by a garbage
 * collection after each test.
 */
#include "DataTestStrings.h"

#include "API/Data/AdSurfaceData.h"
#include "API/Data/VantAPICredentials.h"
#include "API/VantGameAPIFunctionLibrary.h"
#include "Engine/DataAsset.h"
#include "GameFramework/SaveGame.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "VantoroSaveGame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// Flags holds only exposure bits, because the test masks the property's flags with ExposureFlags
// before comparing.
struct FPropertyCase
{
	// "<C++ type> <name>"
	std::string Declaration;
	const char* Category;
	EPropertyFlags Flags;
};

struct FClassCase
{
	const char* Name;
	// Both are called at test time and compared with the class found by name and with its super
	// class.
	UClass* (*Static)();
	UClass* (*Super)();
	std::vector<FPropertyCase> Properties;
};

constexpr EPropertyFlags EditAndBlueprintWrite = CPF_Edit | CPF_BlueprintVisible;
constexpr EPropertyFlags VisibleAndBlueprintWrite = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible;
constexpr EPropertyFlags VisibleAndBlueprintRead =
	CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// The mask covers every bit the three patterns use, so a property that carries an unexpected
// EditConst or BlueprintReadOnly fails its case.
constexpr EPropertyFlags ExposureFlags = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;

const std::vector<FClassCase>& ClassCases()
{
	// Built once on first use. Each property list is in the order the test expects the field
	// iterator to yield the class's own properties.
	static const std::vector<FClassCase> Cases = {
		{"VantAPICredentials",
		 &UVantAPICredentials::StaticClass,
		 &UDataAsset::StaticClass,
		 {
			 {"FString APIKey", "API Keys", EditAndBlueprintWrite},
			 {"FString PrivateKey", "API Keys", EditAndBlueprintWrite},
			 {"FString AuthToken", "API Keys", EditAndBlueprintWrite},
			 {"FString GameId", "API Keys", EditAndBlueprintWrite},
			 {"FString URL", "API Keys", EditAndBlueprintWrite},
			 {"EAPIEnv Env", "API Keys", EditAndBlueprintWrite},
			 {"FAdSurfacesData AdSurfacesData", "API", EditAndBlueprintWrite},
			 {"FBrandedObjectPlacementListData BrandedObjectSurfacesData", "API", EditAndBlueprintWrite},
			 {"FGameAdvertisementConfig GameAdvertisementConfig", "API", EditAndBlueprintWrite},
			 {"TArray<FContent> ContentTags", "API", EditAndBlueprintWrite},
			 {"TArray<FBrand> Brands", "API", EditAndBlueprintWrite},
			 {"TArray<FGameSpace> GameSpaces", "API", EditAndBlueprintWrite},
		 }},
		{"AdSurfaceData",
		 &UAdSurfaceData::StaticClass,
		 &UDataAsset::StaticClass,
		 {
			 {"FAdSurface AdSurface", "AdSurfaceData", EditAndBlueprintWrite},
		 }},
		{"VantoroSaveGame",
		 &UVantoroSaveGame::StaticClass,
		 &USaveGame::StaticClass,
		 {
			 {"FString UserName", "VantSaveGame", VisibleAndBlueprintWrite},
			 {"FString UserEmail", "VantSaveGame", VisibleAndBlueprintWrite},
			 {"FString UserPassword", "VantSaveGame", VisibleAndBlueprintRead},
		 }},
		{"VantGameAPIFunctionLibrary",
		 &UVantGameAPIFunctionLibrary::StaticClass,
		 &UBlueprintFunctionLibrary::StaticClass,
		 {}},
	};
	return Cases;
}

} // namespace

TEST(DataClassTest, EachClassIsRegisteredWithItsBaseAndItsOwnPropertiesInOrder)
{
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK"));
	ASSERT_NE(Package, nullptr);
	for (const FClassCase& Case : ClassCases())
	{
		SCOPED_TRACE(Case.Name);
		// Found by short name inside the package, then required to be the very object that
		// StaticClass returns.
		UClass* Found = FindObject<UClass>(Package, *FString(UTF8_TO_TCHAR(Case.Name)));
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(Found, Case.Static());
		EXPECT_EQ(Found->GetSuperClass(), Case.Super());
		EXPECT_TRUE(Found->HasAnyClassFlags(CLASS_Native));
		EXPECT_FALSE(Found->HasAnyClassFlags(CLASS_Abstract));
		EXPECT_EQ(Found->Children, nullptr) << "no reflected functions";

		size_t Index = 0;
		// ExcludeSuper limits the walk to the class's own properties. ASSERT_LT stops before
		// indexing past the list when the class has more properties than expected, and the check
		// after the loop catches fewer.
		for (TFieldIterator<FProperty> It(Found, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
		{
			const std::string Declaration = Narrow(It->GetCPPType() + TEXT(" ") + It->GetName());
			SCOPED_TRACE(Declaration);
			ASSERT_LT(Index, Case.Properties.size());
			const FPropertyCase& Expected = Case.Properties[Index];
			// Compared in lower case, because FNames keep the first spelling the process
			// registered.
			EXPECT_EQ(Lower(Declaration), Lower(Expected.Declaration));
			EXPECT_EQ(It->GetMetaData(TEXT("Category")), FString(UTF8_TO_TCHAR(Expected.Category)));
			EXPECT_EQ(It->GetPropertyFlags() & ExposureFlags, Expected.Flags);
			EXPECT_TRUE(It->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPublic));
		}
		EXPECT_EQ(Index, Case.Properties.size());
	}
}

TEST(DataClassTest, CredentialsAreABlueprintTypeWhoseTwelvePropertiesHideInTheEditor)
{
	const UClass* Class = UVantAPICredentials::StaticClass();
	// The credentials class must be a Blueprint type and each of its own properties must carry
	// HideInEditor, while the ad surface data and save game classes must carry it on none.
	EXPECT_EQ(Class->GetMetaData(TEXT("BlueprintType")), TEXT("true"));
	int32 Count = 0;
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Count)
	{
		SCOPED_TRACE(Narrow(It->GetName()));
		EXPECT_TRUE(It->HasMetaData(TEXT("HideInEditor")));
	}
	EXPECT_EQ(Count, 12);
	for (const UClass* Other : {UAdSurfaceData::StaticClass(), UVantoroSaveGame::StaticClass()})
	{
		for (TFieldIterator<FProperty> It(Other, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			EXPECT_FALSE(It->HasMetaData(TEXT("HideInEditor"))) << Narrow(It->GetName());
		}
	}
}

class DataClassObjectTest : public ::testing::Test
{
protected:
	// The objects made here are referenced by nothing once the test ends.
	void TearDown() override { CollectGarbage(); }
};

TEST_F(DataClassObjectTest, NewObjectsStartFromTheDeclaredDefaults)
{
	const UVantAPICredentials* Credentials = NewObject<UVantAPICredentials>();
	EXPECT_EQ(Credentials->Env, EAPIEnv::PROD);
	EXPECT_TRUE(Credentials->APIKey.IsEmpty());
	EXPECT_TRUE(Credentials->PrivateKey.IsEmpty());
	EXPECT_FALSE(Credentials->GameAdvertisementConfig.isEnabled);
	EXPECT_EQ(Credentials->Brands.Num(), 0);
	EXPECT_EQ(GetDefault<UVantAPICredentials>()->Env, EAPIEnv::PROD);

	const UAdSurfaceData* SurfaceData = NewObject<UAdSurfaceData>();
	EXPECT_EQ(SurfaceData->AdSurface.AdType, EVantAdType::BANNER);
	EXPECT_EQ(SurfaceData->AdSurface.Interactivity, EVantAdInteractivity::STATIC);
	EXPECT_EQ(SurfaceData->AdSurface.EmotionalTag, EEmotionalTag::REGULAR);

	const UVantoroSaveGame* SaveGame = NewObject<UVantoroSaveGame>();
	EXPECT_TRUE(SaveGame->UserName.IsEmpty());
	EXPECT_TRUE(SaveGame->UserEmail.IsEmpty());
	EXPECT_TRUE(SaveGame->UserPassword.IsEmpty());
}

TEST_F(DataClassObjectTest, TheRememberedUserSurvivesTheSaveGameSlotByName)
{
	// A per-process temporary project folder, removed first to clear an earlier run with the same
	// process id. SetProjectDir makes the slot files land there.
	const std::filesystem::path ProjectDir =
		std::filesystem::temp_directory_path() / ("VantoroSDKTests-SaveGame-" + std::to_string(getpid()));
	std::filesystem::remove_all(ProjectDir);
	std::filesystem::create_directories(ProjectDir);
	FPaths::SetProjectDir(FString(UTF8_TO_TCHAR(ProjectDir.string().c_str())));

	UVantoroSaveGame* Saved =
		Cast<UVantoroSaveGame>(UGameplayStatics::CreateSaveGameObject(UVantoroSaveGame::StaticClass()));
	ASSERT_NE(Saved, nullptr);
	Saved->UserName = TEXT("mara_l");
	Saved->UserEmail = TEXT("mara.lindqvist@example.com");
	// A quote and a comma check that the text survives the save format unchanged.
	Saved->UserPassword = TEXT("p\"ss, word");
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("UserCredentials"), 0));

	const UVantoroSaveGame* Loaded =
		Cast<UVantoroSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("UserCredentials"), 0));
	ASSERT_NE(Loaded, nullptr);
	// Loading builds a new object from the slot rather than handing back the one that was saved.
	EXPECT_NE(Loaded, Saved);
	EXPECT_TRUE(Loaded->UserName.Equals(TEXT("mara_l"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Loaded->UserEmail.Equals(TEXT("mara.lindqvist@example.com"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Loaded->UserPassword.Equals(TEXT("p\"ss, word"), ESearchCase::CaseSensitive));
	std::filesystem::remove_all(ProjectDir);
}
