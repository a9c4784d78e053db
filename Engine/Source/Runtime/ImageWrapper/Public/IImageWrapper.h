#pragma once

#include "CoreMinimal.h"

/** Encoded image formats, in the engine's order. */
enum class EImageFormat : int8
{
	Invalid = -1,
	PNG = 0,
	JPEG,
	GrayscaleJPEG,
	BMP,
	ICO,
	EXR,
	ICNS,
	TGA,
	HDR,
	TIFF,
	DDS,
	UEJPEG,
	GrayscaleUEJPEG,
	WebP,
};

/** Layouts of decoded pixels. */
enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA = 0,
	BGRA = 1,
	Gray = 2,
	RGBAF = 3,
	BGRE = 4,
	GrayF = 5,
};

/**
 * A decoder of one image format: takes the encoded bytes, reports the image's size and layout, and decodes it into
 * raw pixels on request.
 */
class IImageWrapper
{
public:
	virtual ~IImageWrapper() = default;

	/**
	 * Copies the encoded bytes and reads the image's header. False when they are not an image of this wrapper's
	 * format or the image is too large to decode; the wrapper then holds no image.
	 */
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;

	/**
	 * Decodes the image into OutRawData, rows from top to bottom without padding. False, with OutRawData empty, when
	 * there is no image, the layout is not offered or the data is corrupt or truncated.
	 */
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) = 0;

	virtual int64 GetWidth() const = 0;
	virtual int64 GetHeight() const = 0;

	/** Bits per channel of the encoded image. */
	virtual int32 GetBitDepth() const = 0;

	/** Layout of the encoded image's pixels. */
	virtual ERGBFormat GetFormat() const = 0;
};
