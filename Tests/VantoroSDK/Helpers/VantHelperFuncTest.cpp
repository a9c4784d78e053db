/*
 * Unit tests for VantHelperFunc: reading an ad size from text, naming enum values, matching
 * content tags by name, and gathering serve-ad signals from the platform. The size cases are
 * parameterized; the other tests loop over local tables and stream the failing case with each
 * expectation. ServeAdSignalsTest sets FPlatformMisc overrides and the current culture for its
 * tests, and its destructor resets both so later tests see the machine's own answers.
 */
#include "Utils/VantHelperFunc.h"

#include "API/Data/VantAPICredentials.h"
#include "HAL/PlatformMisc.h"
#include "Internationalization/Internationalization.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace HelperFuncTest
{
// UTF-8 so results compare with char literals and print readably.
std::string Utf8Of(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

struct FSizeCase
{
	const TCHAR* Text;
	double Width;
	double Height;
};

void PrintTo(const FSizeCase& Case, std::ostream* Stream)
{
	*Stream << '"' << Utf8Of(Case.Text) << '"';
}

class ConvertABItoVector2DTest : public ::testing::TestWithParam<FSizeCase>
{
};

TEST_P(ConvertABItoVector2DTest, ReadsWidthAndHeightOrNoSize)
{
	const UE::Math::TVector2<double> Size = VantHelperFunc::ConvertABItoVector2D(GetParam().Text);
	EXPECT_EQ(Size.X, GetParam().Width);
	EXPECT_EQ(Size.Y, GetParam().Height);
}

// The cases pin the rules: lower-case v and spaces are skipped, an upper-case X does not separate,
// empty pieces around x are dropped ("x300x250x" gives 300x250), but a third number fails;
// trailing letters after a number pass ("300x250px") while a non-numeric piece fails; zero,
// negative or above 16384 on either side gives 0x0.
INSTANTIATE_TEST_SUITE_P(Texts, ConvertABItoVector2DTest,
						 ::testing::Values(FSizeCase{TEXT("v728x90"), 728, 90}, FSizeCase{TEXT("300x250"), 300, 250},
										   FSizeCase{TEXT("V970X250"), 0, 0}, FSizeCase{TEXT("300x250x1"), 0, 0},
										   FSizeCase{TEXT("x300x250x"), 300, 250}, FSizeCase{TEXT(""), 0, 0},
										   FSizeCase{TEXT("300 x 250"), 300, 250},
										   FSizeCase{TEXT("vV300xv250V"), 300, 250}, FSizeCase{TEXT("300"), 0, 0},
										   FSizeCase{TEXT("wide x 250"), 0, 0}, FSizeCase{TEXT("300x250px"), 300, 250},
										   FSizeCase{TEXT("-300x250"), 0, 0}, FSizeCase{TEXT("300x-250"), 0, 0},
										   FSizeCase{TEXT("0x250"), 0, 0}, FSizeCase{TEXT("1x1"), 1, 1},
										   FSizeCase{TEXT("16384x16384"), 16384, 16384},
										   FSizeCase{TEXT("16385x250"), 0, 0}, FSizeCase{TEXT("99999x99999"), 0, 0},
										   FSizeCase{TEXT("99999999999x250"), 0, 0}));

TEST(EnumValueToStringTest, GivesTheShortNameOfAValueAndCutsFullNames)
{
	const UEnum* AdType = StaticEnum<EVantAdType>();
	ASSERT_NE(AdType, nullptr);
	struct FValueCase
	{
		const UEnum* Enum;
		int Value;
		const char* Expected;
	};
	// A null enum gives an empty string.
	const FValueCase ValueCases[] = {
		{AdType, static_cast<int>(EVantAdType::VIDEO), "VIDEO"},
		{AdType, static_cast<int>(EVantAdType::BANNER), "BANNER"},
		{StaticEnum<EAPIEnv>(), static_cast<int>(EAPIEnv::STAGE), "STAGE"},
		{nullptr, 0, ""},
	};
	for (const FValueCase& Case : ValueCases)
	{
		EXPECT_EQ(Utf8Of(VantHelperFunc::EnumValueToString(Case.Enum, Case.Value)), Case.Expected) << Case.Expected;
	}

	// Only the text up to the first "::" is cut ("A::B::C" keeps "B::C"); without "::" the result
	// is empty.
	const std::pair<const TCHAR*, const char*> TextCases[] = {
		{TEXT("EVantAdType::VIDEO"), "VIDEO"},
		{TEXT("VIDEO"), ""},
		{TEXT("A::B::C"), "B::C"},
		{TEXT("EAPIEnv::"), ""},
		{TEXT("::DEV"), "DEV"},
		{TEXT(""), ""},
	};
	for (const auto& [Text, Expected] : TextCases)
	{
		EXPECT_EQ(Utf8Of(VantHelperFunc::EnumValueToString(FString(Text))), Expected) << Utf8Of(Text);
	}
}

TEST(ParseEnumToStringArrayTest, ListsTheDeclaredEnumeratorsOnly)
{
	const TArray<FString> Names = VantHelperFunc::ParseEnumToStringArray(StaticEnum<EAPIEnv>());
	// Three names in declaration order, with no extra entry such as the MAX value UEnum adds.
	ASSERT_EQ(Names.Num(), 3);
	EXPECT_EQ(Utf8Of(Names[0]), "PROD");
	EXPECT_EQ(Utf8Of(Names[1]), "DEV");
	EXPECT_EQ(Utf8Of(Names[2]), "STAGE");
	EXPECT_EQ(VantHelperFunc::ParseEnumToStringArray(StaticEnum<EVantAdType>()).Num(), 2);
	EXPECT_TRUE(VantHelperFunc::ParseEnumToStringArray(nullptr).IsEmpty());
}

FContent Content(const TCHAR* Name, const TCHAR* Id)
{
	FContent Tag;
	Tag.name = Name;
	Tag.taxonomyContentId = Id;
	return Tag;
}

TEST(ParseStringToContentTest, AddsEveryMatchForEachNameInOrder)
{
	// Two tags differ only in case, and one has an empty name, to test case-insensitive and empty
	// matches.
	const TArray<FContent> Contents = {Content(TEXT("sports"), TEXT("1")), Content(TEXT("racing"), TEXT("2")),
									   Content(TEXT("Racing"), TEXT("3")), Content(TEXT(""), TEXT("4"))};
	struct FCase
	{
		TArray<FString> Names;
		std::vector<const char*> ExpectedIds;
	};
	// Each name adds every match in Contents order, so repeating a name ("sports", "Sports")
	// repeats its tags and one name can add two tags.
	const FCase Cases[] = {
		{{TEXT("sports"), TEXT("Sports")}, {"1", "1"}},
		{{TEXT("RACING")}, {"2", "3"}},
		{{TEXT("racing"), TEXT("sports")}, {"2", "3", "1"}},
		{{TEXT("")}, {"4"}},
		{{TEXT("chess")}, {}},
		{{}, {}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FContent> Found = VantHelperFunc::ParseStringToContent(Case.Names, Contents);
		std::vector<std::string> Ids;
		for (const FContent& Tag : Found)
		{
			Ids.push_back(Utf8Of(Tag.taxonomyContentId));
		}
		EXPECT_EQ(Ids, std::vector<std::string>(Case.ExpectedIds.begin(), Case.ExpectedIds.end()));
	}
	EXPECT_TRUE(VantHelperFunc::ParseStringToContent({TEXT("sports")}, {}).IsEmpty());
}

/** Platform answers put in place for one test, the machine's restored after it. */
class ServeAdSignalsTest : public ::testing::Test
{
protected:
	// Runs after every test, so one that fails midway still leaves no overrides or culture behind.
	~ServeAdSignalsTest() override
	{
		FPlatformMisc::SetOverrides(FPlatformMiscOverrides());
		FInternationalization::Get().SetCurrentCulture(PreviousCulture);
	}

	// Taken at construction, before the test body sets a culture.
	FCultureRef PreviousCulture = FInternationalization::Get().GetCurrentCulture();
};

// The answers are the platform's (FPlatformMisc), not the generic fallbacks that it hides.
TEST_F(ServeAdSignalsTest, FillsEveryFieldFromThePlatform)
{
	FPlatformMiscOverrides Overrides;
	Overrides.NetworkConnectionStatus = ENetworkConnectionStatus::Connected;
	Overrides.DeviceId = FString(TEXT("device-42"));
	Overrides.DefaultDeviceProfileName = FString(TEXT("Windows"));
	Overrides.OSVersionLabel = FString(TEXT("Windows 11"));
	Overrides.OSSubVersionLabel = FString(TEXT("10.0.22631"));
	FPlatformMisc::SetOverrides(Overrides);
	FInternationalization::Get().SetCurrentCulture(
		MakeShared<FCulture, ESPMode::ThreadSafe>(TEXT("de-DE"), TEXT("German (Germany)")));

	const FServeAdSignalsInput Signals = VantHelperFunc::GetServeAdSignals(TEXT("320x50"));
	EXPECT_EQ(Utf8Of(Signals.resolution), "320x50");
	// Carrier and user agent take fixed texts, not any override.
	EXPECT_EQ(Utf8Of(Signals.carrier), "Unknown ()");
	EXPECT_EQ(Signals.connectionType, 1);
	EXPECT_EQ(Signals.deviceType, 3);
	EXPECT_EQ(Utf8Of(Signals.ifa), "device-42");
	EXPECT_EQ(Utf8Of(Signals.language), "German (Germany)");
	EXPECT_EQ(Utf8Of(Signals.make), "Windows");
	// Model and make both come from the device profile name.
	EXPECT_EQ(Utf8Of(Signals.model), "Windows");
	EXPECT_EQ(Utf8Of(Signals.os), "Windows 11");
	EXPECT_EQ(Utf8Of(Signals.osv), "10.0.22631");
	EXPECT_EQ(Utf8Of(Signals.userAgent), "Unavailable");
}

TEST_F(ServeAdSignalsTest, ReplacesOnlyTheEmptyAnswersTheRulesName)
{
	// Only Connected maps to 1; every other status gives 0.
	const std::pair<ENetworkConnectionStatus, int32> Connections[] = {
		{ENetworkConnectionStatus::Connected, 1},
		{ENetworkConnectionStatus::Local, 0},
		{ENetworkConnectionStatus::Disabled, 0},
		{ENetworkConnectionStatus::Unknown, 0},
	};
	for (const auto& [Status, Expected] : Connections)
	{
		FPlatformMiscOverrides Overrides;
		Overrides.NetworkConnectionStatus = Status;
		Overrides.DeviceId = FString();
		Overrides.DefaultDeviceProfileName = FString(TEXT("Linux"));
		Overrides.OSVersionLabel = FString(TEXT("Debian GNU/Linux 12"));
		Overrides.OSSubVersionLabel = FString();
		// Overrides are replaced on each pass; the destructor resets them once after the loop.
		FPlatformMisc::SetOverrides(Overrides);

		const FServeAdSignalsInput Signals = VantHelperFunc::GetServeAdSignals(FString());
		EXPECT_EQ(Signals.connectionType, Expected) << static_cast<int>(Status);
		EXPECT_TRUE(Signals.resolution.IsEmpty());
		// An empty device id becomes "Unavailable"; an empty resolution stays empty.
		EXPECT_EQ(Utf8Of(Signals.ifa), "Unavailable");
		EXPECT_EQ(Utf8Of(Signals.model), Utf8Of(Signals.make));
		EXPECT_EQ(Utf8Of(Signals.osv), "Debian GNU/Linux 12") << "an empty sub-version takes the system's name";
	}
}
} // namespace HelperFuncTest
