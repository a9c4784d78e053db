#pragma once

#include "CoreMinimal.h"
#include "PixelFormat.h"
#include "Templates/SharedPointer.h"

/**
 * What the renderer holds of a texture. The stand-in has no GPU: a resource keeps the pixels a renderer would
 * have been given.
 */
class ENGINE_API FTextureResource
{
public:
	virtual ~FTextureResource() = default;

	virtual uint32 GetSizeX() const = 0;
	virtual uint32 GetSizeY() const = 0;
};

/** The resource of a 2D texture: a copy of mip 0 taken when the texture's resource was last updated. */
class ENGINE_API FTexture2DResource : public FTextureResource
{
public:
	FTexture2DResource(int32 InSizeX, int32 InSizeY, EPixelFormat InPixelFormat,
					   TSharedRef<const TArray<uint8>> InMipData);

	virtual uint32 GetSizeX() const override { return static_cast<uint32>(SizeX); }
	virtual uint32 GetSizeY() const override { return static_cast<uint32>(SizeY); }
	EPixelFormat GetPixelFormat() const { return PixelFormat; }
	/** The pixels of mip 0 as uploaded. */
	const TArray<uint8>& GetMipData() const { return *MipData; }

private:
	int32 SizeX;
	int32 SizeY;
	EPixelFormat PixelFormat;
	TSharedRef<const TArray<uint8>> MipData;
};

/** The surface of a render target: its pixels, which drawing fills and clearing sets to one colour. */
class ENGINE_API FTextureRenderTargetResource : public FTextureResource
{
public:
	FTextureRenderTargetResource(int32 InSizeX, int32 InSizeY, bool bInSRGBRead);

	virtual uint32 GetSizeX() const override { return static_cast<uint32>(SizeX); }
	virtual uint32 GetSizeY() const override { return static_cast<uint32>(SizeY); }
	FIntPoint GetSizeXY() const { return FIntPoint(SizeX, SizeY); }

	/** Every pixel, row by row from the top, as 8-bit colours; false for an empty surface. */
	bool ReadPixels(TArray<FColor>& OutImageData) const;

	/** Sets every pixel to Color. */
	void ClearToColor(const FLinearColor& Color);

private:
	int32 SizeX;
	int32 SizeY;
	/** Reading to 8 bits encodes with the sRGB curve. */
	bool bSRGBRead;
	TArray<FLinearColor> Pixels;
};
