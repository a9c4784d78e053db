#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"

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
 * Stand-in hook: answers that a host or a test puts in place of the machine's. A field that is not set keeps
 * the machine's answer.
 */
struct FPlatformMiscOverrides
{
	TOptional<ENetworkConnectionStatus> NetworkConnectionStatus;
	TOptional<FString> DeviceId;
	TOptional<FString> DefaultDeviceProfileName;
	TOptional<FString> OSVersionLabel;
	TOptional<FString> OSSubVersionLabel;
};

/** Queries about the platform and the device. Every function may be called from any thread. */
struct CORE_API FGenericPlatformMisc
{
	/** From the machine's network interfaces: Connected, Local, Disabled, or Unknown when they cannot be listed. */
	static ENetworkConnectionStatus GetNetworkConnectionStatus();

	/** An id of the device for advertising; empty on this platform, which has none to give. */
	static FString GetDeviceId();

	/** The name of the device profile the platform starts with: "Linux". */
	static FString GetDefaultDeviceProfileName();

	/**
	 * The operating system's name (PRETTY_NAME of os-release, else its NAME, else "Linux") and version (the
	 * kernel release, as uname reports it).
	 */
	static void GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel);

	/** Replaces all earlier overrides; pass an empty set to go back to the machine's answers. */
	static void SetOverrides(const FPlatformMiscOverrides& InOverrides);
};
