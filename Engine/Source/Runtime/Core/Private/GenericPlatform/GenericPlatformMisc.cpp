/*
 * Generic fallbacks for platform queries: the network always reads as connected, the device id is
 * empty, the default device profile is "Default" and both OS version labels are cleared.
 */
#include "GenericPlatform/GenericPlatformMisc.h"

ENetworkConnectionStatus FGenericPlatformMisc::GetNetworkConnectionStatus()
{
	return ENetworkConnectionStatus::Connected;
}

FString FGenericPlatformMisc::GetDeviceId()
{
	return FString();
}

FString FGenericPlatformMisc::GetDefaultDeviceProfileName()
{
	return FString(TEXT("Default"));
}

void FGenericPlatformMisc::GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel)
{
	OutOSVersionLabel.Reset();
	OutOSSubVersionLabel.Reset();
}
