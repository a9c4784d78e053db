#pragma once

#include "CoreTypes.h"

/** Processes on this platform, Linux; code calls through FPlatformProcess (HAL/PlatformProcess.h). */
struct CORE_API FUnixPlatformProcess
{
	/** The id the operating system gives this process. */
	static uint32 GetCurrentProcessId();

	/** Whether a process with that id exists now; one that exists but belongs to another user counts too. */
	static bool IsApplicationRunning(uint32 ProcessId);

	/** Puts the calling thread to sleep for that long; 0 or less only gives up the rest of its time slice. */
	static void Sleep(float Seconds);
};

typedef FUnixPlatformProcess FPlatformProcess;
