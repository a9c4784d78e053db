#include "ImageWrapperTestSupport.h"

using namespace ImageTest;

namespace
{
/** Odd widths, so that 24-bit rows carry padding. */
const FRgbaImage Image = FRgbaImage::Make(
	5, 3,
	[](int32 X, int32 Y) {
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
		// The reserved fourth byte carries the source alpha here, which must not show.
		{"32-bit", Options(40, 32, false, false), false},
		{"32-bit top-down", Options(40, 32, false, true), false},
		{"32-bit bitfields after an info header", Options(40, 32, true, false), false},
		{"32-bit bitfields V3 header", Options(56, 32, true, false), true},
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

TEST(BmpImageWrapperTest, ScalesMasksOfOtherWidthsToEightBits)
{
	FBmpOptions TenBit = Options(124, 32, true, false);
	TenBit.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
	FBmpOptions FiveBit = Options(124, 32, true, false);
	FiveBit.Masks = {0x00007C00, 0x000003E0, 0x0000001F, 0x00008000};
	FBmpOptions NoAlphaMask = Options(124, 32, true, false);
	NoAlphaMask.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0};
	const auto Quantized = [](int32 Bits)
	{
		return FRgbaImage::Make(Image.Width, Image.Height,
								[Bits](int32 X, int32 Y)
								{
									std::array<uint8, 4> Pixel = Image.At(X, Y);
									const int32 Max = (1 << Bits) - 1;
									for (int32 Channel = 0; Channel < 3; ++Channel)
									{
										const int32 Stored = (Pixel[Channel] * Max + 127) / 255;
										Pixel[Channel] = static_cast<uint8>(Bits >= 8 ? Stored >> (Bits - 8)
																					  : (Stored * 255 + Max / 2) / Max);
									}
									return Pixel;
								});
	};
	const auto WithAlphaBits = [](FRgbaImage Source, int32 Bits)
	{
		const int32 Max = (1 << Bits) - 1;
		for (size_t Index = 3; Index < Source.Pixels.size(); Index += 4)
		{
			const int32 Stored = (Source.Pixels[Index] * Max + 127) / 255;
			Source.Pixels[Index] = static_cast<uint8>((Stored * 255 + Max / 2) / Max);
		}
		return Source;
	};

	const FDecodeResult Ten = Decode(EImageFormat::BMP, EncodeBmp(Image, TenBit));
	ASSERT_TRUE(Ten.bGotRaw);
	ExpectPixelsNear(Ten.Bgra, WithAlphaBits(Quantized(10), 2), 0);

	const FDecodeResult Five = Decode(EImageFormat::BMP, EncodeBmp(Image, FiveBit));
	ASSERT_TRUE(Five.bGotRaw);
	ExpectPixelsNear(Five.Bgra, WithAlphaBits(Quantized(5), 1), 0);

	const FDecodeResult Shuffled = Decode(EImageFormat::BMP, EncodeBmp(Image, NoAlphaMask));
	ASSERT_TRUE(Shuffled.bGotRaw);
	ExpectPixelsNear(Shuffled.Bgra, Opaque(Image), 0);
}

TEST(BmpImageWrapperTest, TheLastRowNeedNotBePadded)
{
	FBmpOptions Unpadded;
	Unpadded.bPadLastRow = false;
	const FDecodeResult Result = Decode(EImageFormat::BMP, EncodeBmp(Image, Unpadded));
	ASSERT_TRUE(Result.bGotRaw);
	ExpectPixelsNear(Result.Bgra, Opaque(Image), 0);
}

TEST(BmpImageWrapperTest, RefusesWhatItDoesNotRead)
{
	const TArray<uint8> Plain = EncodeBmp(Image);
	const TArray<uint8> V5 = EncodeBmp(Image, FBmpOptions::BitFieldsV5());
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
		{"8-bit palette", Plain, [](TArray<uint8>& Bytes) { StoreUInt16(Bytes, 28, 8); }},
		{"16-bit", Plain, [](TArray<uint8>& Bytes) { StoreUInt16(Bytes, 28, 16); }},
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
		{"mask with a gap", V5, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 54, 0x00F0F000); }},
		{"alpha mask with a gap", V5, [](TArray<uint8>& Bytes) { StoreUInt32(Bytes, 66, 0x81000000); }},
		{"not BM", Plain, [](TArray<uint8>& Bytes) { Bytes[1] = 'A'; }},
	};
	for (const auto& Case : Cases)
	{
		TArray<uint8> Damaged = Case.Source;
		Case.Damage(Damaged);
		EXPECT_TRUE(IsRefused(Decode(EImageFormat::BMP, Damaged))) << Case.Name;
	}
}
} // namespace
