/*
 * Sets the size and format of a 2D render target and builds its render-target resource. Each init
 * or resize call checks that both sides are in 1..16384, stores the size, and rebuilds through
 * UpdateResource, which calls CreateResource. ResizeTarget skips the rebuild when the size is
 * unchanged and a resource already exists. UpdateResourceImmediate rebuilds only when the resource
 * is missing or has a different size, and otherwise clears it if asked. GetFormat falls back to
 * PF_FloatRGBA when no override format is set.
 */
#include "Engine/TextureRenderTarget2D.h"

#include "TextureResource.h"

namespace
{
// The engine's largest 2D texture on desktop platforms.
constexpr uint32 MaxRenderTargetDimension = 16384;

void CheckRenderTargetSize(uint32 InSizeX, uint32 InSizeY)
{
	// Both sides must be between 1 and MaxRenderTargetDimension inclusive. So 16384x1 passes,
	// while 16385x1 or 0x512 asserts.
	checkf(InSizeX > 0 && InSizeY > 0 && InSizeX <= MaxRenderTargetDimension && InSizeY <= MaxRenderTargetDimension,
		   TEXT("Render target size %ux%u out of range"), InSizeX, InSizeY);
}
} // namespace

UTextureRenderTarget2D::UTextureRenderTarget2D() = default;

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat,
											  bool bInForceLinearGamma)
{
	CheckRenderTargetSize(InSizeX, InSizeY);
	checkf(GetPixelFormatBytesPerPixel(InOverrideFormat) > 0, TEXT("Render target format %d is not supported"),
		   static_cast<int32>(InOverrideFormat));
	SizeX = static_cast<int32>(InSizeX);
	SizeY = static_cast<int32>(InSizeY);
	OverrideFormat = InOverrideFormat;
	bForceLinearGamma = bInForceLinearGamma;
	UpdateResource();
}

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	CheckRenderTargetSize(InSizeX, InSizeY);
	SizeX = static_cast<int32>(InSizeX);
	SizeY = static_cast<int32>(InSizeY);
	UpdateResource();
}

void UTextureRenderTarget2D::ResizeTarget(uint32 InSizeX, uint32 InSizeY)
{
	CheckRenderTargetSize(InSizeX, InSizeY);
	// A missing resource also forces a rebuild, so resizing to the current size still creates a
	// resource after the old one was released.
	if (static_cast<uint32>(SizeX) != InSizeX || static_cast<uint32>(SizeY) != InSizeY || !GetResource())
	{
		SizeX = static_cast<int32>(InSizeX);
		SizeY = static_cast<int32>(InSizeY);
		UpdateResource();
	}
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	FTextureRenderTargetResource* Surface = GameThread_GetRenderTargetResource();
	if (!Surface || Surface->GetSizeXY() != FIntPoint(SizeX, SizeY))
	{
		UpdateResource();
	}
	else if (bClearRenderTarget)
	{
		Surface->ClearToColor(ClearColor);
	}
}

EPixelFormat UTextureRenderTarget2D::GetFormat() const
{
	return OverrideFormat == PF_Unknown ? PF_FloatRGBA : OverrideFormat;
}

FTextureResource* UTextureRenderTarget2D::CreateResource()
{
	// A non-positive size produces no resource instead of asserting.
	if (SizeX <= 0 || SizeY <= 0)
	{
		return nullptr;
	}
	CheckRenderTargetSize(static_cast<uint32>(SizeX), static_cast<uint32>(SizeY));
	// Float targets read back gamma-encoded, as the engine's default read flags ask; 8-bit targets as stored.
	const bool bSRGBRead = !(GetFormat() == PF_B8G8R8A8 && bForceLinearGamma);
	FTextureRenderTargetResource* Surface = new FTextureRenderTargetResource(SizeX, SizeY, bSRGBRead);
	// Every new resource starts cleared to ClearColor.
	Surface->ClearToColor(ClearColor);
	return Surface;
}
