#include "Unix/UnixPlatformProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

uint32 FUnixPlatformProcess::GetCurrentProcessId()
{
	return static_cast<uint32>(getpid());
}

bool FUnixPlatformProcess::IsApplicationRunning(uint32 ProcessId)
{
	// 0 and ids past pid_t's range would name process groups to kill(), not a process.
	if (ProcessId == 0 || ProcessId > static_cast<uint32>(INT32_MAX))
	{
		return false;
	}
	// Signal 0 only asks whether the process could be signalled: EPERM still means it is there.
	return kill(static_cast<pid_t>(ProcessId), 0) == 0 || errno == EPERM;
}

void FUnixPlatformProcess::Sleep(float Seconds)
{
	if (Seconds <= 0.0f)
	{
		std::this_thread::yield();
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<float>(Seconds));
}
