#include "CoreGlobals.h"

#include "HAL/PlatformTLS.h"

uint32 GGameThreadId = 0;
bool GIsGameThreadIdInitialized = false;

namespace
{
// Runs while the Core library loads, which is on the thread that starts the process or the host.
[[maybe_unused]] const bool bGameThreadRecorded = []
{
	GGameThreadId = FPlatformTLS::GetCurrentThreadId();
	GIsGameThreadIdInitialized = true;
	return true;
}();
} // namespace

bool IsInGameThread()
{
	return !GIsGameThreadIdInitialized || FPlatformTLS::GetCurrentThreadId() == GGameThreadId;
}
