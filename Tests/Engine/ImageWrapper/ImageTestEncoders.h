#pragma once

#include "CoreMinimal.h"

#include <array>
#include <functional>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace ImageTest
{
/** An 8-bit RGBA picture, rows top to bottom, from which the encoders make test files. */
struct FRgbaImage
{
	int32 Width = 0;
	int32 Height = 0;
	std::vector<uint8> Pixels;

	static FRgbaImage Make(int32 InWidth, int32 InHeight,
						   const std::function<std::array<uint8, 4>(int32 X, int32 Y)>& PixelAt);

	/** Red along X, green along Y, so that any mirroring or row swap shows. */
	static FRgbaImage Gradient(int32 InWidth, int32 InHeight);

	std::array<uint8, 4> At(int32 X, int32 Y) const;
};

/** A PNG described sample by sample, for the colour types and bit depths the convenience encoders do not cover. */
struct FPngDescription
{
	int32 Width = 0;
	int32 Height = 0;
	int ColorType = PNG_COLOR_TYPE_RGBA;
	int BitDepth = 8;
	bool bInterlaced = false;
	std::vector<png_color> Palette;
	/** tRNS: alpha per palette entry for palette images. */
	std::vector<uint8> PaletteAlpha;
	/** tRNS: the transparent grey or RGB value for images without alpha. */
	bool bHasTransparentColor = false;
	png_color_16 TransparentColor = {};
	/** The samples of pixel (X, Y) in PNG's channel order, each below 2^BitDepth. */
	std::function<std::vector<uint16>(int32 X, int32 Y)> SamplesAt;
};

TArray<uint8> EncodePng(const FPngDescription& Description);
TArray<uint8> EncodePng(const FRgbaImage& Image, bool bInterlaced = false);

struct FJpegOptions
{
	bool bGrayscale = false;
	bool bProgressive = false;
	/** No chroma subsampling, so that neighbouring pixels keep their own colours. */
	bool bFullChroma = true;
	bool bCmyk = false;
	int Quality = 95;
	/** A custom progressive scan script. */
	std::vector<jpeg_scan_info> Scans;

	static FJpegOptions Progressive();
	static FJpegOptions Grayscale();
};

TArray<uint8> EncodeJpeg(const FRgbaImage& Image, const FJpegOptions& Options = {});

TArray<uint8> EncodeWebpLossless(const FRgbaImage& Image);
TArray<uint8> EncodeWebpLossy(const FRgbaImage& Image, float Quality = 95.0f);

struct FBmpOptions
{
	uint32 HeaderSize = 40;
	uint16 BitCount = 24;
	/** BI_BITFIELDS with these masks (red, green, blue, alpha); written in the header when it has room for them. */
	bool bBitFields = false;
	std::array<uint32, 4> Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
	bool bTopDown = false;
	/** Whether the last row carries its padding to four bytes. */
	bool bPadLastRow = true;

	/** 32-bit BI_BITFIELDS with alpha and a BITMAPV5HEADER, as image editors write them. */
	static FBmpOptions BitFieldsV5();
};

/** A BMP whose 32-bit BI_RGB pixels carry the source alpha in their reserved byte. */
TArray<uint8> EncodeBmp(const FRgbaImage& Image, const FBmpOptions& Options = {});

/** Little-endian stores, for patching headers. */
void StoreUInt16(TArray<uint8>& Bytes, int32 Offset, uint16 Value);
void StoreUInt32(TArray<uint8>& Bytes, int32 Offset, uint32 Value);
void StoreUInt16BigEndian(TArray<uint8>& Bytes, int32 Offset, uint16 Value);
void StoreUInt32BigEndian(TArray<uint8>& Bytes, int32 Offset, uint32 Value);

/** Offset of the first occurrence of the bytes, or INDEX_NONE. */
int32 FindBytes(const TArray<uint8>& Bytes, std::initializer_list<uint8> Pattern);

/** The PNG with its IHDR size replaced (and the chunk's CRC made right again). */
TArray<uint8> WithPngSize(TArray<uint8> Png, uint32 Width, uint32 Height);

/** The JPEG with the size in its frame header replaced. */
TArray<uint8> WithJpegSize(TArray<uint8> Jpeg, uint16 Width, uint16 Height);
} // namespace ImageTest
