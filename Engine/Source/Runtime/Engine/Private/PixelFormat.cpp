/*
 * Gives bytes per pixel for PF_B8G8R8A8 and PF_FloatRGBA, and 0 for every other format.
 */
#include "PixelFormat.h"

int32 GetPixelFormatBytesPerPixel(EPixelFormat Format)
{
	switch (Format)
	{
		case PF_B8G8R8A8:
			return 4;
		case PF_FloatRGBA:
			return 8;
		default:
			return 0;
	}
}
