#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"

#include <atomic>

/** Owns the platform file through which the engine reaches the file system. */
class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	/** The platform file in use, at first the physical file system of the machine; usable from any thread. */
	IPlatformFile& GetPlatformFile();

	/**
	 * Puts a platform file in use (a wrapper over the one in use, or that one back). It must outlive its use: nothing
	 * waits for calls already made through the one it replaces.
	 */
	void SetPlatformFile(IPlatformFile& NewTopmostPlatformFile);

private:
	FPlatformFileManager();

	std::atomic<IPlatformFile*> TopmostPlatformFile;
};
