#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/OutputDevice.h"

#include <mutex>

/**
 * Fans every log line out to the registered devices. Lines from any thread are delivered one at a time, in the
 * order they arrive; once RemoveOutputDevice returns, the device receives nothing more. A device that writes to
 * stderr is registered from the start.
 */
class CORE_API FOutputDeviceRedirector final : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* OutputDevice);
	void RemoveOutputDevice(FOutputDevice* OutputDevice);
	bool IsRedirectingTo(FOutputDevice* OutputDevice);

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;

private:
	FOutputDeviceRedirector();

	// Recursive so that a device may itself log.
	std::recursive_mutex Mutex;
	TArray<FOutputDevice*> OutputDevices;
};

/** The process-wide log. */
extern CORE_API FOutputDeviceRedirector* GLog;
