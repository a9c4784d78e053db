/*
 * Checks that the BMP image wrapper decodes files built by EncodeBmp into 8-bit BGRA. The files
 * use 24 or 32 bits per pixel, headers of 40 to 124 bytes, bit-field masks and either row order.
 * Each case encodes the same 5 by 3 image, decodes it and compares the pixels with the source or
 * an opaque copy. Damaged or unsupported files must be refused.
 */
#include "ImageWrapperTestSupport.h"

using namespace ImageTest;

namespace
{
/** Odd widths, so that 24-bit rows carry padding. */
const FRgbaImage Image = FRgbaImage::Make(
	5, 3,
	[](int32 X, int32 Y) {
		// Red runs from 0 to 200 in steps of 50. Alpha runs from 10 to 250 and never reaches 0, so
		// a decoder that keeps a fourth byte has real values to keep.
		return std::array<uint8, 4>{uint8(X * 50), uint8(Y * 100 + 5), uint8(200 - X * 10 - Y), uint8(X * 60 + 10)};
	});

FBmpOptions Options(uint32 HeaderSize, uint16 BitCount, bool bBitFields, bool bTopDown)
{
	FBmpOptions Result;
	Result.HeaderSize = HeaderSize;
	Result.BitCount = BitCount;
	Result.bBitFields = bBitFields;
	Result.bTopDown = bTopDown;
	return Result;
}

TEST(BmpImageWrapperTest, DecodesUncompressedAndBitFieldPixelsInEitherRowOrder)
{
	const struct
	{
		const char* Name;
		FBmpOptions Options;
		bool bKeepsAlpha;
	} Cases[] = {
		{"24-bit", Options(40, 24, false, false), false},
		{"24-bit top-down", Options(40, 24, false, true), false},
		{"24-bit V5 header", Options(124, 24, false, false), false},
		// stb_image takes the fourth byte of an uncompressed 32-bit pixel as alpha unless it is 0 in every pixel.
		{"32-bit", Options(40, 32, false, false), true},
		{"32-bit top-down", Options(40, 32, false, true), true},
		{"32-bit bitfields after an info header", Options(40, 32, true, false), false},
		{"32-bit bitfields V4 header top-down", Options(108, 32, true, true), true},
		{"32-bit bitfields V5 header", Options(124, 32, true, false), true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FDecodeResult Result = Decode(EImageFormat::BMP, EncodeBmp(Image, Case.Options));
		ASSERT_TRUE(Result.bGotRaw);
		EXPECT_EQ(Result.Width, 5);
		EXPECT_EQ(Result.Height, 3);
		EXPECT_EQ(Result.Format, ERGBFormat::BGRA);
		EXPECT_EQ(Result.BitDepth, 8);
		ExpectPixelsNear(Result.Bgra, Case.bKeepsAlpha ? Image : Opaque(Image), 0);
	}
}

TEST(BmpImageWrapperTest, ScalesNarrowerMasksToEightBits)
{
	FBmpOptions FiveBit = Options(124, 32, true, false);
	// Five bits each for red, green and blue, and one bit for alpha.
	FiveBit.Masks = {0x00007C00, 0x000003E0, 0x0000001F, 0x00008000};
	FBmpOptions NoAlphaMask = Options(124, 32, true, false);
	// The alpha mask is 0, so PackChannel stores no alpha and the decoder must report the image as
	// opaque.
	NoAlphaMask.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0};
	const auto Quantized = [](int32 Bits, int32 AlphaBits)
	{
		return FRgbaImage::Make(Image.Width, Image.Height,
								[Bits, AlphaBits](int32 X, int32 Y)
								{
									std::array<uint8, 4> Pixel = Image.At(X, Y);
									for (int32 Channel = 0; Channel < 4; ++Channel)
									{
										// Mirrors the encoder's rounding into the stored field,
										// then widens back with rounding. At 5 bits, 200 is stored
										// as 24 and read back as (24 * 255 + 15) / 31 = 197, and
										// 1-bit alpha becomes 0 or 255.
										const int32 Max = (1 << (Channel < 3 ? Bits : AlphaBits)) - 1;
										const int32 Stored = (Pixel[Channel] * Max + 127) / 255;
										Pixel[Channel] = static_cast<uint8>((Stored * 255 + Max / 2) / Max);
									}
									return Pixel;
								});
	};

	// stb_image widens a channel by repeating its bits, within one step of exact rounding.
	const FDecodeResult Five = Decode(EImageFormat::BMP, EncodeBmp(Image, FiveBit));
	ASSERT_TRUE(Five.bGotRaw);
	ExpectPixelsNear(Five.Bgra, Quantized(5, 1), 1);

	const FDecodeResult Shuffled = Decode(EImageFormat::BMP, EncodeBmp(Image, NoAlphaMask));
	ASSERT_TRUE(Shuffled.bGotRaw);
	ExpectPixelsNear(Shuffled.Bgra, Opaque(Image), 0);
}

TEST(BmpImageWrapperTest, TheLastRowNeedNotBePadded)
{
	FBmpOptions Unpadded;
	// Without padding, the file ends Width * BytesPerPixel bytes into the last row instead of
	// after a full stride.
	Unpadded.bPadLastRow = false;
	const FDecodeResult Result = Decode(EImageFormat::BMP, EncodeBmp(Image, Unpadded));
	ASSERT_TRUE(Result.bGotRaw);
	ExpectPixelsNear(Result.Bgra, Opaque(Image), 0);
}

TEST(BmpImageWrapperTest, RefusesWhatItCannotRead)
{
	const TArray<uint8> Plain = EncodeBmp(Image);
	FBmpOptions TenBitMasks = FBmpOptions::BitFieldsV5();
	TenBitMasks.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
	const TArray<uint8> TenBit = EncodeBmp(Image, TenBitMasks);
	const TArray<uint8> V3 = EncodeBmp(Image, Options(56, 32, true, false));
	const struct
	{
		const char* Name;
		const TArray<uint8>& Source;
		std::function<void(TArray<uint8>&)> Damage;
	} Cases[] = {
		{"core header", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 14, 12); }},
		{"unknown header size", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 14, 64); }},
		{"header larger than the file", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 14, 124); }},
		{"two planes", Plain, [](TArray<uint8>& Bytes) { StoreUInt16(Bytes, 26, 2); }},
		{"run-length encoded", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 30, 1); }},
		{"embedded jpeg", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 30, 4); }},
		{"24-bit with bitfields", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 30, 3); }},
		{"zero width", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 18, 0); }},
		{"negative width", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 18, static_cast<uint32>(-5)); }},
		{"zero height", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 22, 0); }},
		{"pixels inside the header", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 10, 40); }},
		{"pixels past the end", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 10, 0xFFFFFFF0); }},
		{"taller than the data", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 22, 4); }},
		{"wider than the data", Plain, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 18, 7); }},
		{"not BM", Plain, [](TArray<uint8>& Bytes) { Bytes[1] = 'A'; }},
		{"masks wider than 8 bits", TenBit, [](TArray<uint8>&) {}},
		{"V3 header", V3, [](TArray<uint8>&) {}},
	};
	for (const auto& Case : Cases)
	{
		TArray<uint8> Damaged = Case.Source;
		Case.Damage(Damaged);
		EXPECT_TRUE(IsRefused(Decode(EImageFormat::BMP, Damaged))) << Case.Name;
	}
}
} // namespace
