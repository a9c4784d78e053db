#pragma once

#include "CoreTypes.h"

/**
 * Layouts of texture and render-target pixels. The stand-in knows the formats its textures are made with; the
 * values are the engine's.
 */
enum EPixelFormat : uint8
{
	PF_Unknown = 0,
	/** Four bytes per pixel, in memory order blue, green, red, alpha. */
	PF_B8G8R8A8 = 2,
	/** Four half floats per pixel: the format of a render target left to choose its own. */
	PF_FloatRGBA = 10,
};

/** Bytes one pixel of Format takes; 0 for a format the stand-in cannot hold. */
ENGINE_API int32 GetPixelFormatBytesPerPixel(EPixelFormat Format);
