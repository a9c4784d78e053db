#pragma once

#include "CoreMinimal.h"

/**
 * The limits of a model file, from [VantoroSDK] in the game config (DefaultGame.ini), read at each load. A missing or
 * non-positive value takes the default.
 */
struct FOBJLoaderSettings
{
	/** MaxModelFileSize: bytes of a model file; a larger one is not read. */
	int64 MaxModelFileBytes = 64ll * 1024 * 1024;
	/** MaxModelTriangles: triangles of a model; a model with more is refused before its lists are allocated. */
	int64 MaxModelTriangles = 4000000;

	static FOBJLoaderSettings Load();
};
