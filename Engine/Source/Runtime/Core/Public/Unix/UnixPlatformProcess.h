#pragma once

#include "CoreTypes.h"

/** Processes on this platform, Linux; code calls through FPlatformProcess (HAL/PlatformProcess.h). */
struct CORE_API FUnixPlatformProcess
{
	/** The id the operating system gives this process. */
	static uint32 GetCurrentProcessId();

	/** Whether a process with that id exists now; one that exists but belongs to another user counts too. */
	static bool IsApplicationRunning(uint32 ProcessId);
};

typedef FUnixPlatformProcess FPlatformProcess;
