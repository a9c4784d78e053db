/*
 * Checks the WebP wrapper. Lossy files with and without alpha must decode close to their source,
 * an animated file must be refused at SetCompressed even though it is detected as WebP, and
 * encoded files with one damaged field must be refused. Smooth supplies gentle gradients for the
 * lossy cases, and Riff wraps hand-built chunks in a file header.
 */
#include "ImageWrapperTestSupport.h"

using namespace ImageTest;

namespace
{
// Red rises from 40 toward 200 across the image and green falls from 200 toward 80 down it.
// Translucent images get alpha 0x40 on the left half and opaque on the right.
FRgbaImage Smooth(int32 Width, int32 Height, bool bTranslucent)
{
	return FRgbaImage::Make(Width, Height,
							[Width, Height, bTranslucent](int32 X, int32 Y)
							{
								return std::array<uint8, 4>{uint8(40 + X * 160 / Width), uint8(200 - Y * 120 / Height),
															90,
															uint8(bTranslucent ? (X < Width / 2 ? 0x40 : 0xFF) : 0xFF)};
							});
}

TEST(WebpImageWrapperTest, DecodesLossyImagesWithAndWithoutAlpha)
{
	for (const bool bTranslucent : {false, true})
	{
		SCOPED_TRACE(bTranslucent ? "with alpha" : "opaque");
		const FRgbaImage Image = Smooth(32, 24, bTranslucent);
		const FDecodeResult Result = Decode(EImageFormat::WebP, EncodeWebpLossy(Image));
		ASSERT_TRUE(Result.bGotRaw);
		EXPECT_EQ(Result.Width, 32);
		EXPECT_EQ(Result.Height, 24);
		EXPECT_EQ(Result.BitDepth, 8);
		EXPECT_EQ(Result.Format, ERGBFormat::RGBA);
		// Lossy coding changes values, so pixels are compared with a tolerance of 12.
		ExpectPixelsNear(Result.Bgra, Image, 12);
	}
}

/** A RIFF WebP file made of the given chunks. */
TArray<uint8> Riff(const TArray<uint8>& Chunks)
{
	TArray<uint8> Bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
	// The RIFF size covers the 4-byte WEBP tag plus the chunks, not the first 8 bytes.
	StoreUInt32(Bytes, 4, static_cast<uint32>(4 + Chunks.Num()));
	Bytes.Append(Chunks);
	return Bytes;
}

TEST(WebpImageWrapperTest, AnimationsAreRefused)
{
	// VP8X with the animation flag and a 2 x 2 canvas, then ANIM; frames would follow.
	TArray<uint8> Chunks = {'V', 'P', '8', 'X', 10,	 0,	  0, 0, 0x02, 0, 0, 0, 1, 0, 0, 1,
							0,	 0,	  'A', 'N', 'I', 'M', 6, 0, 0,	  0, 0, 0, 0, 0, 0, 0};
	const TArray<uint8> Animation = Riff(Chunks);
	// Detection must still say WebP, so the refusal below comes from the wrapper, not from format
	// sniffing.
	ASSERT_EQ(GetImageWrapperModule().DetectImageFormat(Animation.GetData(), Animation.Num()), EImageFormat::WebP);
	// The refusal is checked at bSetCompressed, before any raw data is requested.
	EXPECT_FALSE(Decode(EImageFormat::WebP, Animation).bSetCompressed);
}

TEST(WebpImageWrapperTest, DamagedFilesAreRefused)
{
	const TArray<uint8> Lossless = EncodeWebpLossless(FRgbaImage::Gradient(16, 16));
	const TArray<uint8> Lossy = EncodeWebpLossy(Smooth(16, 16, false));
	ASSERT_TRUE(Decode(EImageFormat::WebP, Lossless).bGotRaw);
	ASSERT_TRUE(Decode(EImageFormat::WebP, Lossy).bGotRaw);
	// Chunk layout after the 12-byte RIFF header: fourcc (4), size (4), payload.
	const struct
	{
		const char* Name;
		// Refers to Lossless or Lossy, which outlive this array.
		const TArray<uint8>& Source;
		std::function<void(TArray<uint8>&)> Damage;
	} Cases[] = {
		{"riff size past the end", Lossless, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 4, Bytes.Num() + 100); }},
		{"chunk size past the end", Lossless, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 16, 0x7FFFFF00); }},
		{"unknown image chunk", Lossless, [](TArray<uint8>& Bytes) { Bytes[15] = 'Q'; }},
		{"lossless signature", Lossless, [](TArray<uint8>& Bytes) { Bytes[20] = 0x00; }},
		{"lossless version", Lossless, [](TArray<uint8>& Bytes) { Bytes[24] |= 0xE0; }},
		{"lossy frame start code", Lossy, [](TArray<uint8>& Bytes) { Bytes[23] = 0x00; }},
		{"lossy first partition size", Lossy, [](TArray<uint8>& Bytes) { Bytes[21] = 0xFF; }},
	};
	for (const auto& Case : Cases)
	{
		// The offsets in Cases assume the image chunk (VP8L or VP8) follows the RIFF header
		// directly, so its payload starts at byte 20. Each case damages its own copy.
		TArray<uint8> Damaged = Case.Source;
		Case.Damage(Damaged);
		EXPECT_TRUE(IsRefused(Decode(EImageFormat::WebP, Damaged))) << Case.Name;
	}
}
} // namespace
