/*
 * Verifies the reflected form of the module's fifteen enumerations against a table that restates
 * each declaration: its short entry names in value order and, where the header gives them, its
 * display names. The first test finds each enum by its full script path, checks that it is the
 * same object StaticEnum returns, and checks that it is an enum class exposed to Blueprints. The
 * second walks every value, checking that index equals value, every form of name lookup, the
 * generated _MAX entry and the display-name metadata. The third pins how wire strings resolve: by
 * name regardless of letter case, never by display name.
 */
#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/UserAPIDataStructs.h"
#include "API/Data/VantAPICredentials.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One enumeration as declared. Name is the unqualified type name, Static returns its UEnum, and
// the position of each entry in Names is both its index and its expected value.
struct FEnumCase
{
	const char* Name;
	UEnum* (*Static)();
	std::vector<const char*> Names;
	// One per name where the header declares display names; empty where it declares none.
	std::vector<const char*> DisplayNames;
};

// Built once on first call as a function-local static, so every test reads the same table.
const std::vector<FEnumCase>& EnumCases()
{
	// EAdResolutionIab's display names drop the leading v of its entry names. For example, entry
	// v300x250 at index 8 shows as 300x250.
	static const std::vector<FEnumCase> Cases = {
		{"EAPIEnv", &StaticEnum<EAPIEnv>, {"PROD", "DEV", "STAGE"}, {}},
		{"EAdResolutionIab",
		 &StaticEnum<EAdResolutionIab>,
		 {"v120x20",   "v120x60",	"v120x600",	 "v160x600", "v168x28",	   "v216x36",	"v250x250",
		  "v300x50",   "v300x250",	"v300x1050", "v320x50",	 "v336x280",   "v640x1136", "v728x90",
		  "v750x1134", "v750x1334", "v970x90",	 "v970x250", "v1080x1920", "v1920x1080"},
		 {"120x20",	  "120x60",	  "120x600",  "160x600", "168x28",	  "216x36",	  "250x250",
		  "300x50",	  "300x250",  "300x1050", "320x50",	 "336x280",	  "640x1136", "728x90",
		  "750x1134", "750x1334", "970x90",	  "970x250", "1080x1920", "1920x1080"}},
		{"EEmotionalTag", &StaticEnum<EEmotionalTag>, {"ENHANCED", "REGULAR"}, {"ENHANCED", "REGULAR"}},
		{"EVantAdInteractivity",
		 &StaticEnum<EVantAdInteractivity>,
		 {"INTERACTIVE", "STATIC"},
		 {"INTERACTIVE", "STATIC"}},
		{"EVantAdType", &StaticEnum<EVantAdType>, {"BANNER", "VIDEO"}, {"BANNER", "VIDEO"}},
		{"EVantAdVideoAspectRatio",
		 &StaticEnum<EVantAdVideoAspectRatio>,
		 {"FOUR_BY_THREE", "SIXTEEN_BY_NINE"},
		 {"FOUR_BY_THREE", "SIXTEEN_BY_NINE"}},
		{"EVantAdVideoResolution",
		 &StaticEnum<EVantAdVideoResolution>,
		 {"EIGHT_K", "FOUR_EIGHTY", "FOUR_K", "FULL_HD", "HD", "THREE_SIXTY", "TWO_FORTY", "TWO_K"},
		 {"EIGHT_K", "FOUR_EIGHTY", "FOUR_K", "FULL_HD", "HD", "THREE_SIXTY", "TWO_FORTY", "TWO_K"}},
		{"EVantDisplayTypes",
		 &StaticEnum<EVantDisplayTypes>,
		 {"boost_number", "boost_percentage", "date", "number", "STRING"},
		 {"boost_number", "boost_percentage", "date", "number", "STRING"}},
		{"EVantGameConnectStatus",
		 &StaticEnum<EVantGameConnectStatus>,
		 {"REGISTRATION_REQUESTED", "AUTHORIZATION_REQUESTED", "CONNECT_UNCONFIRMED", "CONNECT_CONFIRMED",
		  "DISCONNECTED", "USER_NOT_FOUND"},
		 {"REGISTRATION_REQUESTED", "AUTHORIZATION_REQUESTED", "CONNECT_UNCONFIRMED", "CONNECT_CONFIRMED",
		  "DISCONNECTED", "USER_NOT_FOUND"}},
		{"EVantScope",
		 &StaticEnum<EVantScope>,
		 {"jwt_get_token", "jwt_refresh_token", "org_all", "user_all", "user_verify_email"},
		 {"jwt_get_token", "jwt_refresh_token", "org_all", "user_all", "user_verify_email"}},
		{"EVantTextureQuality", &StaticEnum<EVantTextureQuality>, {"HIGH", "LOW", "MEDIUM"}, {"HIGH", "LOW", "MEDIUM"}},
		{"EVantThemeType",
		 &StaticEnum<EVantThemeType>,
		 {"CARTOONISH", "LOW_POLY", "PIXELATED", "REALISTIC"},
		 {"CARTOONISH", "LOW_POLY", "PIXELATED", "REALISTIC"}},
		{"ENotificationType", &StaticEnum<ENotificationType>, {"ERROR", "INFO"}, {}},
		{"EScope",
		 &StaticEnum<EScope>,
		 {"jwt_get_token", "jwt_refresh_token", "org_all", "user_all", "user_verify_email"},
		 {}},
		{"EUserRoles", &StaticEnum<EUserRoles>, {"GAMER", "GAMER_DEV"}, {}},
	};
	return Cases;
}

// Converts UTF-8 test text to an FString so that expectations can be compared with engine strings.
FString Wide(const std::string& Text)
{
	return FString(UTF8_TO_TCHAR(Text.c_str()));
}
} // namespace

TEST(EnumerationTest, AllFifteenAreFoundByFullNameInTheScriptPackage)
{
	ASSERT_EQ(EnumCases().size(), 15u);
	for (const FEnumCase& Case : EnumCases())
	{
		SCOPED_TRACE(Case.Name);
		// The full path is the module's script package, a dot and the type name, for example
		// /Script/VantoroSDK.EVantAdType.
		UEnum* Found = FindObject<UEnum>(nullptr, *Wide(std::string("/Script/VantoroSDK.") + Case.Name));
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(Found, Case.Static());
		// Repeated calls must return the same cached object.
		EXPECT_EQ(Case.Static(), Case.Static());
		EXPECT_EQ(Found->GetName(), Wide(Case.Name));
		EXPECT_EQ(Found->GetCppForm(), UEnum::ECppForm::EnumClass);
		EXPECT_EQ(Found->GetMetaData(TEXT("BlueprintType")), TEXT("true"));
	}
}

TEST(EnumerationTest, NamesValuesAndDisplayNamesFollowTheDeclaration)
{
	for (const FEnumCase& Case : EnumCases())
	{
		SCOPED_TRACE(Case.Name);
		const UEnum* Enum = Case.Static();
		const int32 Count = static_cast<int32>(Case.Names.size());
		ASSERT_EQ(Enum->NumEnums(), Count + 1) << "the generated _MAX entry is counted";
		// The _MAX entry sits one past the last declared entry. For EAPIEnv, with three names, it
		// is at index 3, is named EAPIEnv_MAX and has value 3.
		EXPECT_EQ(Enum->GetNameStringByIndex(Count), Wide(std::string(Case.Name) + "_MAX"));
		EXPECT_EQ(Enum->GetValueByIndex(Count), Count);
		for (int32 Value = 0; Value < Count; ++Value)
		{
			const std::string Short = Case.Names[Value];
			const std::string Full = std::string(Case.Name) + "::" + Short;
			SCOPED_TRACE(Full);
			EXPECT_EQ(Enum->GetValueByIndex(Value), Value);
			// GetNameByValue gives the qualified Type::Entry form, while the string getters give
			// the short form.
			EXPECT_EQ(Enum->GetNameByValue(Value), FName(*Wide(Full)));
			EXPECT_EQ(Enum->GetNameStringByValue(Value), Wide(Short));
			EXPECT_EQ(Enum->GetNameStringByIndex(Value), Wide(Short));
			EXPECT_EQ(Enum->GetValueByNameString(Wide(Short)), Value);
			EXPECT_EQ(Enum->GetValueByNameString(Wide(Full)), Value);
			// Lowercasing the full name checks that name lookup ignores letter case.
			EXPECT_EQ(Enum->GetValueByNameString(Wide(Full).ToLower()), Value);
			// Where no display names are declared, the display text falls back to the short name,
			// and the entry must carry no DisplayName metadata.
			const std::string Display = Case.DisplayNames.empty() ? Short : Case.DisplayNames[Value];
			EXPECT_EQ(Enum->GetDisplayNameTextByValue(Value).ToString(), Wide(Display));
			EXPECT_EQ(Enum->HasMetaData(TEXT("DisplayName"), Value), !Case.DisplayNames.empty());
		}
	}
}

TEST(EnumerationTest, WireNamesAreNeverDisplayNames)
{
	const UEnum* Resolution = StaticEnum<EAdResolutionIab>();
	// Because lookup ignores case, V300X250 resolves to v300x250's value 8, while the display name
	// 300x250 resolves to nothing.
	EXPECT_EQ(Resolution->GetValueByNameString(TEXT("V300X250")), 8);
	EXPECT_EQ(Resolution->GetValueByNameString(TEXT("300x250")), INDEX_NONE);
	EXPECT_EQ(static_cast<int64>(EAdResolutionIab::v300x250), 8);

	const UEnum* AdType = StaticEnum<EVantAdType>();
	// The lowercase short name and the fully qualified name both resolve, and an unknown name
	// gives INDEX_NONE.
	EXPECT_EQ(AdType->GetValueByNameString(TEXT("video")), static_cast<int64>(EVantAdType::VIDEO));
	EXPECT_EQ(AdType->GetValueByNameString(TEXT("EVantAdType::VIDEO")), static_cast<int64>(EVantAdType::VIDEO));
	EXPECT_EQ(AdType->GetValueByNameString(TEXT("MOVIE")), INDEX_NONE);

	// What the upsert requests send for the two enumerations that travel in requests.
	FString Interactivity =
		StaticEnum<EVantAdInteractivity>()->GetNameByValue((int64)EVantAdInteractivity::STATIC).ToString();
	FString Left;
	FString Right;
	// The qualified name splits at ::, and the part after it is the value sent.
	ASSERT_TRUE(Interactivity.Split(TEXT("::"), &Left, &Right));
	EXPECT_EQ(Right, TEXT("STATIC"));
	EXPECT_EQ(StaticEnum<EEmotionalTag>()->GetDisplayNameTextByValue((int64)EEmotionalTag::ENHANCED).ToString(),
			  TEXT("ENHANCED"));
	// Value 7 lies outside both enumerations, so it gives empty display text and NAME_None.
	EXPECT_EQ(StaticEnum<EEmotionalTag>()->GetDisplayNameTextByValue(7).ToString(), TEXT(""));
	EXPECT_EQ(StaticEnum<EVantAdInteractivity>()->GetNameByValue(7), NAME_None);
}
