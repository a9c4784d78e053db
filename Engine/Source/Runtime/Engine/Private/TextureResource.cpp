/*
 * Holds texture data on the CPU: a 2D texture keeps shared mip bytes, and a render target keeps
 * one linear colour per pixel that can be cleared or read back as 8-bit colours.
 */
#include "TextureResource.h"

FTexture2DResource::FTexture2DResource(int32 InSizeX, int32 InSizeY, EPixelFormat InPixelFormat,
									   TSharedRef<const TArray<uint8>> InMipData)
	: SizeX(InSizeX), SizeY(InSizeY), PixelFormat(InPixelFormat), MipData(MoveTemp(InMipData))
{
}

FTextureRenderTargetResource::FTextureRenderTargetResource(int32 InSizeX, int32 InSizeY, bool bInSRGBRead)
	: SizeX(InSizeX), SizeY(InSizeY), bSRGBRead(bInSRGBRead)
{
	// Every pixel starts zeroed, that is black with zero alpha.
	Pixels.SetNumZeroed(SizeX * SizeY);
}

bool FTextureRenderTargetResource::ReadPixels(TArray<FColor>& OutImageData) const
{
	OutImageData.Reset();
	// A zero-size target reads back nothing and reports false.
	if (Pixels.IsEmpty())
	{
		return false;
	}
	OutImageData.Reserve(Pixels.Num());
	for (const FLinearColor& Pixel : Pixels)
	{
		// bSRGBRead decides whether ToFColor applies the sRGB conversion.
		OutImageData.Add(Pixel.ToFColor(bSRGBRead));
	}
	return true;
}

void FTextureRenderTargetResource::ClearToColor(const FLinearColor& Color)
{
	for (FLinearColor& Pixel : Pixels)
	{
		Pixel = Color;
	}
}
