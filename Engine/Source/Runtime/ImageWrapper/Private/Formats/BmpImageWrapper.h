#pragma once

#include "ImageWrapperBase.h"

/**
 * Windows bitmaps with a BITMAPINFOHEADER or a later (V2 to V5) header: 24- and 32-bit uncompressed pixels and
 * 32-bit BI_BITFIELDS, bottom-up or top-down. Palettes, 16-bit pixels, RLE and embedded JPEG or PNG are refused.
 */
class FBmpImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool LoadHeader() override;
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) override;

private:
	/** One channel of a BI_BITFIELDS pixel: its contiguous bits, or none (Bits 0). */
	struct FChannelMask
	{
		uint32 Mask = 0;
		int32 Shift = 0;
		int32 Bits = 0;

		bool Set(uint32 InMask);
		uint8 Extract(uint32 Pixel, uint8 Missing) const;
	};

	int64 PixelOffset = 0;
	int64 RowStride = 0;
	int32 BytesPerPixel = 0;
	bool bTopDown = false;
	bool bBitFields = false;
	FChannelMask Red;
	FChannelMask Green;
	FChannelMask Blue;
	FChannelMask Alpha;
};
