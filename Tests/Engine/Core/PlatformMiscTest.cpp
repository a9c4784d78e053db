#include "HAL/PlatformMisc.h"

#include <gtest/gtest.h>

namespace
{
class PlatformMiscTest : public ::testing::Test
{
protected:
	void TearDown() override { FPlatformMisc::SetOverrides(FPlatformMiscOverrides()); }
};
} // namespace

TEST_F(PlatformMiscTest, ConnectionStatusKeepsTheEngineValues)
{
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Unknown), 0);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Disabled), 1);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Local), 2);
	EXPECT_EQ(static_cast<int32>(ENetworkConnectionStatus::Connected), 3);
	EXPECT_EQ(sizeof(ENetworkConnectionStatus), 1u);
}

TEST_F(PlatformMiscTest, MachineAnswersWithoutOverrides)
{
	EXPECT_NE(FGenericPlatformMisc::GetNetworkConnectionStatus(), ENetworkConnectionStatus::Unknown);
	EXPECT_TRUE(FGenericPlatformMisc::GetDeviceId().IsEmpty());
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
	FPlatformMisc::GetOSVersions(MachineLabel, MachineSubLabel);

	for (const ENetworkConnectionStatus Status : {ENetworkConnectionStatus::Unknown, ENetworkConnectionStatus::Disabled,
												  ENetworkConnectionStatus::Local, ENetworkConnectionStatus::Connected})
	{
		FPlatformMiscOverrides Overrides;
		Overrides.NetworkConnectionStatus = Status;
		FPlatformMisc::SetOverrides(Overrides);
		EXPECT_EQ(FGenericPlatformMisc::GetNetworkConnectionStatus(), Status);
		EXPECT_EQ(FPlatformMisc::GetNetworkConnectionStatus(), Status);
	}

	FPlatformMiscOverrides Overrides;
	Overrides.DeviceId = FString(TEXT("device-42"));
	Overrides.DefaultDeviceProfileName = FString(TEXT("Windows"));
	Overrides.OSVersionLabel = FString(TEXT("Windows 11"));
	FPlatformMisc::SetOverrides(Overrides);

	EXPECT_TRUE(FGenericPlatformMisc::GetDeviceId().Equals(TEXT("device-42"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(
		FGenericPlatformMisc::GetDefaultDeviceProfileName().Equals(TEXT("Windows"), ESearchCase::CaseSensitive));
	FString Label;
	FString SubLabel;
	FGenericPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(Label.Equals(TEXT("Windows 11"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(SubLabel.Equals(MachineSubLabel, ESearchCase::CaseSensitive));

	Overrides.OSSubVersionLabel = FString();
	FPlatformMisc::SetOverrides(Overrides);
	FGenericPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(SubLabel.IsEmpty());

	FPlatformMisc::SetOverrides(FPlatformMiscOverrides());
	FGenericPlatformMisc::GetOSVersions(Label, SubLabel);
	EXPECT_TRUE(Label.Equals(MachineLabel, ESearchCase::CaseSensitive));
	EXPECT_TRUE(FGenericPlatformMisc::GetDeviceId().IsEmpty());
}
