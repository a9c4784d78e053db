/*
 * Checks each encoding listed in FormatCases against the wrapper's decode path. Each case's
 * encoder turns an FRgbaImage into bytes, and Decode runs those bytes through CreateImageWrapper,
 * SetCompressed and GetRaw; the BGRA result is then compared with the source, made opaque where
 * the case drops alpha. The parameterised suite covers channel order, row and column order, and
 * refusal of cut-off data. The limits tests cover three things: the largest accepted side, the
 * refusal of huge claimed sizes while the largest allocation stays under 64 KiB, and the failure
 * of a largest-size header that has almost no data behind it.
 */
#include "AllocationTracker.h"
#include "ImageWrapperTestSupport.h"

#include <functional>

using namespace ImageTest;

namespace
{
/** One way of encoding test images, and how exactly it keeps their pixels. */
struct FFormatCase
{
	std::string Name;
	EImageFormat Format;
	std::function<TArray<uint8>(const FRgbaImage&)> Encode;
	/** Largest difference per channel after the round trip. */
	int32 Tolerance;
	/** Whether the encoding keeps alpha; otherwise pixels decode opaque. */
	bool bKeepsAlpha;
};

// The JPEG cases get a tolerance of 12 to allow for lossy coding; the others must match exactly.
// The 24-bit BMP case drops alpha, while PNG, lossless WebP and the V5 bitfield BMP keep it.
const FFormatCase FormatCases[] = {
	{"Png", EImageFormat::PNG, [](const FRgbaImage& Image) { return EncodePng(Image); }, 0, true},
	{"InterlacedPng", EImageFormat::PNG, [](const FRgbaImage& Image) { return EncodePng(Image, true); }, 0, true},
	{"Jpeg", EImageFormat::JPEG, [](const FRgbaImage& Image) { return EncodeJpeg(Image); }, 12, false},
	{"ProgressiveJpeg", EImageFormat::JPEG,
	 [](const FRgbaImage& Image) { return EncodeJpeg(Image, FJpegOptions::Progressive()); }, 12, false},
	{"WebpLossless", EImageFormat::WebP, [](const FRgbaImage& Image) { return EncodeWebpLossless(Image); }, 0, true},
	{"Bmp24", EImageFormat::BMP, [](const FRgbaImage& Image) { return EncodeBmp(Image); }, 0, false},
	{"Bmp32BitFields", EImageFormat::BMP,
	 [](const FRgbaImage& Image) { return EncodeBmp(Image, FBmpOptions::BitFieldsV5()); }, 0, true},
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const FFormatCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class ImageWrapperFormatTest : public ::testing::TestWithParam<FFormatCase>
{
protected:
	// The source itself when the case keeps alpha, otherwise the same pixels with alpha forced to
	// 0xFF.
	FRgbaImage Expected(const FRgbaImage& Source) const { return GetParam().bKeepsAlpha ? Source : Opaque(Source); }
};

TEST_P(ImageWrapperFormatTest, TwoByOneImageDecodesToEightBytesFirstPixelBlueGreenRedAlphaFirst)
{
	// Channels far apart, so that any swap of red and blue or of the two pixels shows beyond the tolerance.
	const FRgbaImage Image = FRgbaImage::Make(
		2, 1,
		[](int32 X, int32) {
			// The first pixel's red 0xE0 and blue 0x20 differ by 0xC0, far beyond a tolerance of
			// 12, so a red-blue swap fails. The second pixel reverses that pattern (red 0x10, blue
			// 0xF0), so swapping the two pixels fails too.
			return X == 0 ? std::array<uint8, 4>{0xE0, 0x80, 0x20, 0xC0} : std::array<uint8, 4>{0x10, 0x50, 0xF0, 0x60};
		});
	const FDecodeResult Result = Decode(GetParam().Format, GetParam().Encode(Image));
	ASSERT_TRUE(Result.bSetCompressed);
	ASSERT_TRUE(Result.bGotRaw);
	EXPECT_EQ(Result.Width, 2);
	EXPECT_EQ(Result.Height, 1);
	// Two pixels at four bytes each; the indexed checks below must not run on a shorter array.
	ASSERT_EQ(Result.Bgra.Num(), 8);
	const int32 Tolerance = GetParam().Tolerance;
	// The output is BGRA, so index 0 must hold the first pixel's blue 0x20, not its red.
	EXPECT_NEAR(Result.Bgra[0], 0x20, Tolerance) << "blue";
	EXPECT_NEAR(Result.Bgra[1], 0x80, Tolerance) << "green";
	EXPECT_NEAR(Result.Bgra[2], 0xE0, Tolerance) << "red";
	// Alpha is compared exactly, so cases without alpha must decode fully opaque.
	EXPECT_EQ(Result.Bgra[3], GetParam().bKeepsAlpha ? 0xC0 : 0xFF) << "alpha";
	ExpectPixelsNear(Result.Bgra, Expected(Image), Tolerance);
}

TEST_P(ImageWrapperFormatTest, RowsComeTopToBottomAndColumnsLeftToRight)
{
	// Covers a single pixel, widths 9, 17, 3 and 1 that are not multiples of four, and the 17x3
	// and 3x17 pair, so row padding, edge handling or a swap of width and height would show.
	for (const auto& [Width, Height] : {std::pair{1, 1}, std::pair{9, 7}, std::pair{17, 3}, std::pair{3, 17}})
	{
		const FRgbaImage Image = FRgbaImage::Gradient(Width, Height);
		const FDecodeResult Result = Decode(GetParam().Format, GetParam().Encode(Image));
		ASSERT_TRUE(Result.bGotRaw) << Width << "x" << Height;
		EXPECT_EQ(Result.Width, Width);
		EXPECT_EQ(Result.Height, Height);
		ExpectPixelsNear(Result.Bgra, Expected(Image), GetParam().Tolerance);
	}
}

TEST_P(ImageWrapperFormatTest, TruncatedDataIsRefused)
{
	// The uncut file must decode first, so any refusal below is caused by the cut.
	const TArray<uint8> Whole = GetParam().Encode(FRgbaImage::Gradient(24, 16));
	ASSERT_TRUE(Decode(GetParam().Format, Whole).bGotRaw);
	// The cuts fall inside the signature and header (1 to 30 bytes), at the quarter points, and
	// just before the end; every prefix must be refused with no pixels.
	for (const int32 Kept :
		 {1, 2, 8, 16, 30, Whole.Num() / 4, Whole.Num() / 2, Whole.Num() * 3 / 4, Whole.Num() - 2, Whole.Num() - 1})
	{
		// Copies only the first Kept bytes, so the decoder has nothing past the cut to read.
		const TArray<uint8> Cut(Whole.GetData(), Kept);
		EXPECT_TRUE(IsRefused(Decode(GetParam().Format, Cut))) << Kept << " of " << Whole.Num() << " bytes";
	}
}

// Each test name ends in the case's Name, such as .../Jpeg or .../Bmp32BitFields.
INSTANTIATE_TEST_SUITE_P(AllFormats, ImageWrapperFormatTest, ::testing::ValuesIn(FormatCases),
						 [](const ::testing::TestParamInfo<FFormatCase>& Info) { return Info.param.Name; });

TEST(ImageWrapperLimitsTest, SixteenThousandThreeHundredEightyFourIsTheLargestSide)
{
	// Red follows X + Y, wrapping at 256 through the uint8 cast, so a misplaced pixel shows.
	// Green, blue and alpha stay constant.
	const auto Stripe = [](int32 Width, int32 Height)
	{
		return FRgbaImage::Make(Width, Height,
								[](int32 X, int32 Y) {
									return std::array<uint8, 4>{static_cast<uint8>(X + Y), 0x40, 0x80, 0xFF};
								});
	};
	// WebP cannot express a side above 16383.
	for (const FFormatCase& Case : FormatCases)
	{
		if (Case.Format == EImageFormat::WebP)
		{
			continue;
		}
		// A side of 16384 must decode. One more along either side must already be refused at
		// SetCompressed, not later at GetRaw.
		for (const auto& [Width, Height, bAccepted] : {std::tuple{16384, 1, true}, std::tuple{1, 16384, true},
													   std::tuple{16385, 1, false}, std::tuple{1, 16385, false}})
		{
			const FRgbaImage Image = Stripe(Width, Height);
			const FDecodeResult Result = Decode(Case.Format, Case.Encode(Image));
			EXPECT_EQ(Result.bSetCompressed, bAccepted) << Case.Name << " " << Width << "x" << Height;
			EXPECT_EQ(Result.bGotRaw, bAccepted) << Case.Name << " " << Width << "x" << Height;
			if (bAccepted)
			{
				// Only accepted results carry pixels to compare.
				ExpectPixelsNear(Result.Bgra, Image, Case.Tolerance);
			}
		}
	}
}

struct FOversizedCase
{
	const char* Name;
	EImageFormat Format;
	TArray<uint8> Bytes;
};

TEST(ImageWrapperLimitsTest, OversizedHeadersFailBeforeThePixelsAreAllocated)
{
	const FRgbaImage Image = FRgbaImage::Gradient(2, 1);
	const TArray<uint8> Png = EncodePng(Image);
	const TArray<uint8> Jpeg = EncodeJpeg(Image);
	// Overwrites the claimed size in the BMP info header: width at byte 18 and height at byte 22,
	// after the 14-byte file header and the 4-byte header size.
	const auto BmpClaiming = [&Image](int32 Width, int32 Height)
	{
		TArray<uint8> Bmp = EncodeBmp(Image);
		StoreUInt32(Bmp, 18, static_cast<uint32>(Width));
		StoreUInt32(Bmp, 22, static_cast<uint32>(Height));
		return Bmp;
	};
	// 20000 x 20000 x 4 still fits a 32-bit count, 30000 x 30000 x 4 no longer does; both exceed the side limit.
	const FOversizedCase Cases[] = {
		{"png 20000x20000", EImageFormat::PNG, WithPngSize(Png, 20000, 20000)},
		{"png 30000x30000", EImageFormat::PNG, WithPngSize(Png, 30000, 30000)},
		{"png 2^31-1 x 1", EImageFormat::PNG, WithPngSize(Png, 0x7FFFFFFF, 1)},
		{"jpeg 20000x20000", EImageFormat::JPEG, WithJpegSize(Jpeg, 20000, 20000)},
		{"jpeg 65535x65535", EImageFormat::JPEG, WithJpegSize(Jpeg, 65535, 65535)},
		{"bmp 20000x20000", EImageFormat::BMP, BmpClaiming(20000, 20000)},
		{"bmp 2^31-1 x -2^31", EImageFormat::BMP, BmpClaiming(0x7FFFFFFF, INT32_MIN)},
	};
	// A fresh scope for each case records the largest allocation made during that decode alone.
	// Staying under 64 KiB shows that the refusal came before a buffer for the claimed size was
	// made. The BMP height INT32_MIN is a negative, top-down height whose magnitude does not fit
	// in 32 bits.
	for (const FOversizedCase& Case : Cases)
	{
		FLargestAllocationScope Allocations;
		const FDecodeResult Result = Decode(Case.Format, Case.Bytes);
		EXPECT_FALSE(Result.bSetCompressed) << Case.Name;
		EXPECT_TRUE(IsRefused(Result)) << Case.Name;
		EXPECT_LT(Allocations.GetLargest(), 64u * 1024) << Case.Name;
	}
}

TEST(ImageWrapperLimitsTest, ALargestSizeHeaderWithAFewRowsOfDataFails)
{
	// A valid header claiming the largest accepted size, followed by a few rows' worth of data.
	const FRgbaImage Image = FRgbaImage::Gradient(2, 1);
	// 16384 x 16384 is within the side limit, so SetCompressed must accept the header and report
	// the width. The data behind it is only the 2x1 image's, so GetRaw must fail.
	const struct
	{
		const char* Name;
		EImageFormat Format;
		TArray<uint8> Bytes;
	} Cases[] = {
		{"png", EImageFormat::PNG, WithPngSize(EncodePng(Image), 16384, 16384)},
		{"jpeg", EImageFormat::JPEG, WithJpegSize(EncodeJpeg(Image), 16384, 16384)},
	};
	for (const auto& Case : Cases)
	{
		const FDecodeResult Result = Decode(Case.Format, Case.Bytes);
		EXPECT_TRUE(Result.bSetCompressed) << Case.Name;
		EXPECT_EQ(Result.Width, 16384) << Case.Name;
		EXPECT_FALSE(Result.bGotRaw) << Case.Name;
		// The failed decode must leave Bgra empty, with no partial buffer.
		EXPECT_TRUE(Result.Bgra.IsEmpty()) << Case.Name;
	}
}
} // namespace
