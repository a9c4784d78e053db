/*
 * Checks that FPlatformMisc answers from the machine unless overrides installed with SetOverrides
 * replace single answers, and that FGenericPlatformMisc keeps its fallbacks either way. Overrides
 * are process-wide state. The fixture's TearDown therefore installs a default-constructed
 * FPlatformMiscOverrides after every test. The tests also use that default object to mean no
 * override at all. Any new test that sets overrides depends on that reset to keep test order
 * irrelevant.
 */
#include "HAL/PlatformMisc.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
class PlatformMiscTest : public ::testing::Test
{
protected:
	// Runs even after a failed expectation, so overrides from one test cannot leak into the next;
	// the last test shows that a default object brings back the machine answers.
	void TearDown() override { FPlatformMisc::SetOverrides(FPlatformMiscOverrides()); }
};
} // namespace

TEST_F(PlatformMiscTest, ConnectionStatusKeepsTheEngineValues)
{
	// Pins the numeric values and the one-byte size, so code that stores or casts the enum as an
	// integer keeps working; reordering the enumerators fails here.
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Unknown), 0);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Disabled), 1);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Local), 2);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Connected), 3);
	EXPECT_EQ(sizeof(ENetworkConnectionStatus), 1u);
}

TEST_F(PlatformMiscTest, MachineAnswersWithoutOverrides)
{
	// With no overrides on a Linux host: the status is never Unknown, the device id is empty and
	// the profile name is exactly "Linux".
	EXPECT_NE(FPlatformMisc::GetNetworkConnectionStatus(), ENetworkConnectionStatus::Unknown);
	EXPECT_TRUE(FPlatformMisc::GetDeviceId().IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetDefaultDeviceProfileName().Equals(TEXT("Linux"), ESearchCase::CaseSensitive));

	FString Label;
	FString SubLabel;
	FPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_FALSE(Label.IsEmpty());
	EXPECT_FALSE(SubLabel.IsEmpty());
	EXPECT_FALSE(Label.StartsWith(TEXT("\""))) << "os-release quoting must be removed";
}

TEST_F(PlatformMiscTest, OverridesReplaceOnlyTheFieldsTheySet)
{
	FString MachineLabel;
	FString MachineSubLabel;
	// The machine's labels are recorded first, so later checks can tell a field left unset, which
	// keeps the machine value, from one that was set.
	FPlatformMisc::GetOSVersions(MachineLabel, MachineSubLabel);

	// Every enumerator, Unknown included, is a valid override that wins over the machine. Reading
	// it twice checks that the first read does not consume the override.
	for (const ENetworkConnectionStatus Status : {ENetworkConnectionStatus::Unknown, ENetworkConnectionStatus::Disabled,
												  ENetworkConnectionStatus::Local, ENetworkConnectionStatus::Connected})
	{
		FPlatformMiscOverrides Overrides;
		Overrides.NetworkConnectionStatus = Status;
		FPlatformMisc::SetOverrides(Overrides);
		EXPECT_EQ(FPlatformMisc::GetNetworkConnectionStatus(), Status);
		EXPECT_EQ(FPlatformMisc::GetNetworkConnectionStatus(), Status);
	}

	FPlatformMiscOverrides Overrides;
	// OSSubVersionLabel is left unset here, so GetOSVersions must combine the overridden label
	// with the machine's sub-label.
	Overrides.DeviceId = FString(TEXT("device-42"));
	Overrides.DefaultDeviceProfileName = FString(TEXT("Windows"));
	Overrides.OSVersionLabel = FString(TEXT("Windows 11"));
	FPlatformMisc::SetOverrides(Overrides);

	EXPECT_TRUE(FPlatformMisc::GetDeviceId().Equals(TEXT("device-42"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(
		FPlatformMisc::GetDefaultDeviceProfileName().Equals(TEXT("Windows"), ESearchCase::CaseSensitive));
	FString Label;
	FString SubLabel;
	FPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(Label.Equals(TEXT("Windows 11"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(SubLabel.Equals(MachineSubLabel, ESearchCase::CaseSensitive));

	// Assigning the field, even to an empty FString, counts as setting it: the machine sub-label
	// is replaced by empty text, so unset and empty are different states.
	Overrides.OSSubVersionLabel = FString();
	FPlatformMisc::SetOverrides(Overrides);
	FPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(SubLabel.IsEmpty());

	// One default object clears every override at once; the machine label and the empty device id
	// come back.
	FPlatformMisc::SetOverrides(FPlatformMiscOverrides());
	FPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(Label.Equals(MachineLabel, ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPlatformMisc::GetDeviceId().IsEmpty());
}

// As in the engine, the generic class gives fallbacks and the platform's class, which FPlatformMisc names, hides
// them with its own answers; code that names the generic class gets the fallbacks.
TEST_F(PlatformMiscTest, ThePlatformClassHidesTheGenericAnswers)
{
	static_assert(std::is_base_of_v<FGenericPlatformMisc, FPlatformMisc>);
	static_assert(!std::is_same_v<FGenericPlatformMisc, FPlatformMisc>);
	FPlatformMiscOverrides Overrides;
	Overrides.NetworkConnectionStatus = ENetworkConnectionStatus::Disabled;
	Overrides.DeviceId = FString(TEXT("device-42"));
	Overrides.DefaultDeviceProfileName = FString(TEXT("Windows"));
	Overrides.OSVersionLabel = FString(TEXT("Windows 11"));
	Overrides.OSSubVersionLabel = FString(TEXT("10.0.22631"));
	FPlatformMisc::SetOverrides(Overrides);

	EXPECT_EQ(FPlatformMisc::GetNetworkConnectionStatus(), ENetworkConnectionStatus::Disabled);
	// Even with every field overridden, the generic class still answers Connected, an empty device
	// id, "Default" and empty labels, so overrides reach only calls made through FPlatformMisc.
	EXPECT_EQ(FGenericPlatformMisc::GetNetworkConnectionStatus(), ENetworkConnectionStatus::Connected);
	EXPECT_TRUE(FGenericPlatformMisc::GetDeviceId().IsEmpty());
	EXPECT_TRUE(
		FGenericPlatformMisc::GetDefaultDeviceProfileName().Equals(TEXT("Default"), ESearchCase::CaseSensitive));
	// Both outputs start with text, so the check proves that GetOSVersions clears them rather than
	// leaving them untouched.
	FString Label = TEXT("stale");
	FString SubLabel = TEXT("stale");
	FGenericPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(Label.IsEmpty());
	EXPECT_TRUE(SubLabel.IsEmpty());
}
