#pragma once

#include "GenericPlatform/GenericPlatformMisc.h"
#include "Misc/Optional.h"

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

/** The answers of this platform, Linux. Every function may be called from any thread. */
struct CORE_API FUnixPlatformMisc : public FGenericPlatformMisc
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

	/** Stand-in hook: replaces all earlier overrides; pass an empty set to go back to the machine's answers. */
	static void SetOverrides(const FPlatformMiscOverrides& InOverrides);
};

typedef FUnixPlatformMisc FPlatformMisc;
