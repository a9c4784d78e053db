/*
 * Shared helpers for the texture tests: a 2 x 1 reference image, that image encoded in four
 * formats with a per-format tolerance, byte helpers, a non-image HTML body, a texture checker and
 * a LogTemp error filter. Every decoded texture is checked by ExpectTexture against the unencoded
 * reference image, both in its mip bulk data and in its render resource.
 */
#pragma once

#include "Engine/Texture2D.h"
#include "ImageTestEncoders.h"
#include "Misc/OutputDeviceCapture.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace TextureTest
{
/** Two pixels of distinct, unsaturated colours (lossy codecs keep them apart); the first half transparent. */
inline ImageTest::FRgbaImage TwoByOne(bool bWithAlpha)
{
	// Pixel 0 is (200, 40, 90) with alpha 0x80 or 0xFF, pixel 1 is (30, 180, 220, 0xFF); the Y
	// argument is ignored because the image is one row high.
	return ImageTest::FRgbaImage::Make(2, 1,
									   [bWithAlpha](int32 X, int32)
									   {
										   return X == 0 ? std::array<uint8, 4>{200, 40, 90,
																				uint8(bWithAlpha ? 0x80 : 0xFF)}
														 : std::array<uint8, 4>{30, 180, 220, 0xFF};
									   });
}

/** One encoded 2 x 1 image and what its texture must hold. */
struct FImageCase
{
	const char* Name;
	TArray<uint8> Bytes;
	ImageTest::FRgbaImage Expected;
	int32 Tolerance;
};

inline std::vector<FImageCase> TwoByOneImages()
{
	using namespace ImageTest;
	const FRgbaImage WithAlpha = TwoByOne(true);
	// JPEG and BMP get the opaque variant, while PNG and WebP are encoded with the translucent
	// first pixel.
	const FRgbaImage Opaque = TwoByOne(false);
	FJpegOptions Jpeg;
	// JPEG stays lossy even at quality 100, so its case allows each channel to differ by up to 8;
	// the other three formats must match exactly.
	Jpeg.Quality = 100;
	return {
		{"PNG", EncodePng(WithAlpha), WithAlpha, 0},
		{"JPEG", EncodeJpeg(Opaque, Jpeg), Opaque, 8},
		{"WebP", EncodeWebpLossless(WithAlpha), WithAlpha, 0},
		{"BMP", EncodeBmp(Opaque), Opaque, 0},
	};
}

inline TArray<uint8> Bytes(const std::string& Text)
{
	TArray<uint8> Result;
	// Copies the characters byte for byte, with no encoding conversion.
	Result.Append(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
	return Result;
}

inline const char* HtmlPage()
{
	return "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head><body>Not Found</body></html>\n";
}

/** Checks size, format, the single mip's BGRA bytes and that the same bytes reached the texture's resource. */
inline void ExpectTexture(UTexture2D* Texture, const ImageTest::FRgbaImage& Expected, int32 Tolerance)
{
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), Expected.Width);
	EXPECT_EQ(Texture->GetSizeY(), Expected.Height);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
	ASSERT_EQ(Texture->GetNumMips(), 1);

	FByteBulkData& MipData = Texture->GetPlatformData()->Mips[0].BulkData;
	// Four bytes per pixel: the 2 x 1 reference needs 2 * 1 * 4 = 8 bytes.
	ASSERT_EQ(MipData.GetBulkDataSize(), int64(Expected.Width) * Expected.Height * 4);
	const uint8* Pixels = static_cast<const uint8*>(MipData.LockReadOnly());
	for (int32 Index = 0; Index < Expected.Width * Expected.Height; ++Index)
	{
		// Row-major: Index 1 of a width-2 image is x = 1, y = 0.
		const std::array<uint8, 4> Want = Expected.At(Index % Expected.Width, Index / Expected.Width);
		// Blue, green, red, alpha.
		const int32 Order[4] = {2, 1, 0, 3};
		for (int32 Byte = 0; Byte < 4; ++Byte)
		{
			EXPECT_LE(std::abs(int32(Pixels[Index * 4 + Byte]) - int32(Want[Order[Byte]])), Tolerance)
				<< "pixel " << Index << " byte " << Byte << ": got " << int32(Pixels[Index * 4 + Byte]) << ", want "
				<< int32(Want[Order[Byte]]);
		}
	}

	const FTexture2DResource* Resource = static_cast<const FTexture2DResource*>(Texture->GetResource());
	ASSERT_NE(Resource, nullptr) << "the render resource was never updated";
	// The render resource must hold a copy of the same length and content as the mip, proving the
	// texture was pushed to the renderer.
	EXPECT_EQ(Resource->GetMipData().Num(), MipData.GetBulkDataSize());
	EXPECT_EQ(std::memcmp(Resource->GetMipData().GetData(), Pixels, static_cast<size_t>(MipData.GetBulkDataSize())), 0);
	MipData.Unlock();
}

/** The LogTemp error messages, in order. */
inline std::vector<std::string> TempErrors(const FOutputDeviceCapture& Log)
{
	std::vector<std::string> Errors;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// Keeps only Error verbosity in LogTemp; warnings and other categories are dropped.
		if (Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == ELogVerbosity::Error)
		{
			Errors.push_back(std::string(TCHAR_TO_UTF8(*Line.Message)));
		}
	}
	return Errors;
}
} // namespace TextureTest
