#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Whether the device can reach a network. */
enum class ENetworkConnectionStatus : uint8
{
	Unknown = 0,
	/** No network interface is up. */
	Disabled,
	/** Only the loopback interface is up. */
	Local,
	/** An interface other than loopback is up and has an address. */
	Connected,
};

/**
 * Queries about the platform and the device: the generic answers, for a platform that has nothing better. Each
 * platform's class derives from this one and hides what it can answer; code calls through FPlatformMisc
 * (HAL/PlatformMisc.h), which names that class. Every function may be called from any thread.
 */
struct CORE_API FGenericPlatformMisc
{
	/** Connected: without a way to ask, the network is taken to be there. */
	static ENetworkConnectionStatus GetNetworkConnectionStatus();

	/** Empty: there is no generic way to identify a device. */
	static FString GetDeviceId();

	/** "Default". */
	static FString GetDefaultDeviceProfileName();

	/** Both empty. */
	static void GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel);
};
