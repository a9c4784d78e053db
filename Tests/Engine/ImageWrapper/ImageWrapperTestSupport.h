#pragma once

#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageTestEncoders.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>

namespace ImageTest
{
inline IImageWrapperModule& GetImageWrapperModule()
{
	return FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
}

/** What a wrapper made of the bytes, step by step, as the texture code calls it. */
struct FDecodeResult
{
	bool bCreated = false;
	bool bSetCompressed = false;
	bool bGotRaw = false;
	int64 Width = 0;
	int64 Height = 0;
	int32 BitDepth = 0;
	ERGBFormat Format = ERGBFormat::Invalid;
	TArray<uint8> Bgra;
};

inline FDecodeResult Decode(EImageFormat ImageFormat, const TArray<uint8>& Bytes)
{
	FDecodeResult Result;
	const TSharedPtr<IImageWrapper> Wrapper = GetImageWrapperModule().CreateImageWrapper(ImageFormat);
	Result.bCreated = Wrapper.IsValid();
	if (!Result.bCreated)
	{
		return Result;
	}
	Result.bSetCompressed = Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num());
	Result.Width = Wrapper->GetWidth();
	Result.Height = Wrapper->GetHeight();
	Result.BitDepth = Wrapper->GetBitDepth();
	Result.Format = Wrapper->GetFormat();
	if (Result.bSetCompressed)
	{
		Result.bGotRaw = Wrapper->GetRaw(ERGBFormat::BGRA, 8, Result.Bgra);
	}
	return Result;
}

/** True when the wrapper refused the bytes at one of the two steps and handed out no pixels. */
inline bool IsRefused(const FDecodeResult& Result)
{
	return Result.bCreated && !(Result.bSetCompressed && Result.bGotRaw) && Result.Bgra.IsEmpty();
}

inline std::string FormatName(EImageFormat ImageFormat)
{
	switch (ImageFormat)
	{
		case EImageFormat::PNG:
			return "PNG";
		case EImageFormat::JPEG:
			return "JPEG";
		case EImageFormat::WebP:
			return "WebP";
		case EImageFormat::BMP:
			return "BMP";
		default:
			return "Other";
	}
}

/** The image with every pixel opaque, as decoded from an encoding without alpha. */
inline FRgbaImage Opaque(FRgbaImage Image)
{
	for (size_t Index = 3; Index < Image.Pixels.size(); Index += 4)
	{
		Image.Pixels[Index] = 0xFF;
	}
	return Image;
}

/** Expects the decoded BGRA pixels to be the image's RGBA ones, each channel within Tolerance. */
inline void ExpectPixelsNear(const TArray<uint8>& Bgra, const FRgbaImage& Expected, int32 Tolerance)
{
	ASSERT_EQ(Bgra.Num(), Expected.Width * Expected.Height * 4);
	int32 Mismatches = 0;
	for (int32 Y = 0; Y < Expected.Height; ++Y)
	{
		for (int32 X = 0; X < Expected.Width; ++X)
		{
			const std::array<uint8, 4> Want = Expected.At(X, Y);
			const uint8* Got = Bgra.GetData() + (static_cast<size_t>(Y) * Expected.Width + X) * 4;
			const std::array<uint8, 4> GotRgba = {Got[2], Got[1], Got[0], Got[3]};
			for (int32 Channel = 0; Channel < 4; ++Channel)
			{
				if (std::abs(GotRgba[Channel] - Want[Channel]) > Tolerance && ++Mismatches <= 5)
				{
					ADD_FAILURE() << "pixel (" << X << ", " << Y << ") channel "
								  << "RGBA"[Channel] << ": got " << int(GotRgba[Channel]) << ", want "
								  << int(Want[Channel]) << " +- " << Tolerance;
				}
			}
		}
	}
}
} // namespace ImageTest
