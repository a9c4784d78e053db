#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FConfigCacheIni;

/**
 * Id of the game thread. Core records the thread that loads it (in practice the main thread); a host that
 * runs its game loop elsewhere stores FPlatformTLS::GetCurrentThreadId() here before starting any work.
 */
extern CORE_API uint32 GGameThreadId;

/** True once GGameThreadId names a thread; Core sets it when it records the loading thread. */
extern CORE_API bool GIsGameThreadIdInitialized;

/** True on the game thread, and on every thread while no game thread has been recorded. */
CORE_API bool IsInGameThread();

/** The configuration of the project; exists from the moment Core is loaded. */
extern CORE_API FConfigCacheIni* GConfig;

/** Names of the configuration files, to pass to GConfig: "Engine" and "Game". */
extern CORE_API FString GEngineIni;
extern CORE_API FString GGameIni;
