/*
 * Decodes still WebP images with libwebp. LoadHeader takes the width and height from the bitstream
 * features and refuses animations. DecodeBGRA8 decodes into a buffer that libwebp owns, checks its
 * size against the header and copies it out.
 */
#include "Formats/WebpImageWrapper.h"

#include <webp/decode.h>

#include <memory>

namespace
{
struct FWebpDeleter
{
	void operator()(uint8_t* Pixels) const { WebPFree(Pixels); }
};
} // namespace

bool FWebpImageWrapper::LoadHeader()
{
	WebPBitstreamFeatures Features;
	if (WebPGetFeatures(CompressedData.GetData(), static_cast<size_t>(CompressedData.Num()), &Features) !=
			VP8_STATUS_OK ||
		Features.has_animation)
	{
		return false;
	}
	Width = Features.width;
	Height = Features.height;
	BitDepth = 8;
	Format = ERGBFormat::RGBA;
	return true;
}

bool FWebpImageWrapper::DecodeBGRA8(TArray<uint8>& OutPixels)
{
	int DecodedWidth = 0;
	int DecodedHeight = 0;
	// libwebp's own buffer is not zero-filled first, so a truncated image fails cheaply however large it claims to be.
	const std::unique_ptr<uint8_t, FWebpDeleter> Pixels(WebPDecodeBGRA(
		CompressedData.GetData(), static_cast<size_t>(CompressedData.Num()), &DecodedWidth, &DecodedHeight));
	// The copy below takes exactly Width x Height x 4 bytes, so a decoded size that differs from
	// the header is refused first.
	if (Pixels == nullptr || DecodedWidth != Width || DecodedHeight != Height)
	{
		return false;
	}
	OutPixels.Append(Pixels.get(), static_cast<int32>(Width * Height * 4));
	return true;
}
