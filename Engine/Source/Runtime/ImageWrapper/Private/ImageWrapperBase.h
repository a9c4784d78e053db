#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"

#include <limits>

DECLARE_LOG_CATEGORY_EXTERN(LogImageWrapper, Log, All);

/**
 * What the decoders share: the copy of the encoded bytes, the facts read from the header, the size limits, and the
 * one decoded layout offered (8-bit BGRA, which is what textures take).
 */
class FImageWrapperBase : public IImageWrapper
{
public:
	/** Widest and tallest image accepted. */
	static constexpr int64 MaxDimension = 16384;

	static_assert(MaxDimension * MaxDimension * 4 <= std::numeric_limits<int32>::max(),
				  "every accepted image must decode into a byte array with a 32-bit signed count");

	/** True when an image of this size may be decoded: refused before anything is allocated for its pixels. */
	static bool IsSupportedSize(int64 InWidth, int64 InHeight);

	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) override final;
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) override final;

	virtual int64 GetWidth() const override { return Width; }
	virtual int64 GetHeight() const override { return Height; }
	virtual int32 GetBitDepth() const override { return BitDepth; }
	virtual ERGBFormat GetFormat() const override { return Format; }

protected:
	/** Reads the header of CompressedData into Width, Height, BitDepth and Format; false when it is not one. */
	virtual bool LoadHeader() = 0;

	/** Decodes CompressedData into the empty array as Width x Height 8-bit BGRA pixels, top row first. */
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) = 0;

	TArray<uint8> CompressedData;
	int64 Width = 0;
	int64 Height = 0;
	int32 BitDepth = 0;
	ERGBFormat Format = ERGBFormat::Invalid;

private:
	void Reset();
};
