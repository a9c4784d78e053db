#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"

/** Owns the platform file through which the engine reaches the file system. */
class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	/** The physical file system of the machine; usable from any thread. */
	IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
