/*
 * Tests decoding specific to JPEG. Colour and greyscale streams, in baseline, progressive and
 * 4:2:0 form, must decode to within 12 per channel. CMYK data, a scan count over the limit,
 * damaged headers and damaged entropy data must be refused, and bytes after end of image must be
 * ignored. FindSegment walks the marker segments after the start-of-image marker to find the
 * frame, Huffman and scan headers; the damage cases patch those headers at fixed offsets.
 * FirstScanData gives the start of the first scan's coded data.
 */
#include "ImageWrapperTestSupport.h"

using namespace ImageTest;

namespace
{
/** Offset of the first segment with this marker, or INDEX_NONE; segments are walked, not searched. */
int32 FindSegment(const TArray<uint8>& Jpeg, uint8 Marker)
{
	// Starts just past the two-byte SOI marker. Each segment's big-endian length counts its own
	// two bytes but not the marker, hence the extra 2: a segment at 2 with length 0x0010 moves the
	// walk to 20.
	int32 Offset = 2;
	while (Offset + 4 <= Jpeg.Num() && Jpeg[Offset] == 0xFF)
	{
		if (Jpeg[Offset + 1] == Marker)
		{
			return Offset;
		}
		// Coded data follows start of scan and has no segment lengths to walk, so later markers
		// are not found.
		if (Jpeg[Offset + 1] == 0xDA)
		{
			break;
		}
		Offset += 2 + ((Jpeg[Offset + 2] << 8) | Jpeg[Offset + 3]);
	}
	return INDEX_NONE;
}

/** Where the entropy-coded data of the first scan starts. */
int32 FirstScanData(const TArray<uint8>& Jpeg)
{
	const int32 Scan = FindSegment(Jpeg, 0xDA);
	// The caller must make sure a scan exists, since INDEX_NONE would be used here as an offset.
	return Scan + 2 + ((Jpeg[Scan + 2] << 8) | Jpeg[Scan + 3]);
}

FRgbaImage Photo(int32 Width, int32 Height)
{
	return FRgbaImage::Make(Width, Height,
							[Width, Height](int32 X, int32 Y)
							{
								// Red rises and blue falls along X, and green rises along Y, each
								// from 0 to 255. With width 40, X = 39 gives red 255 and blue 0.
								// Width and Height must exceed 1, or the division is by zero.
								return std::array<uint8, 4>{uint8(X * 255 / (Width - 1)), uint8(Y * 255 / (Height - 1)),
															uint8(255 - X * 255 / (Width - 1)), 0xFF};
							});
}

TEST(JpegImageWrapperTest, DecodesColourAndGreyscaleBaselineAndProgressive)
{
	const FRgbaImage Image = Photo(40, 24);
	const FRgbaImage GreyImage = FRgbaImage::Make(40, 24,
												  [&Image](int32 X, int32 Y)
												  {
													  // The greyscale cases are expected to decode to the
													  // source's red channel, repeated in all three
													  // colours.
													  const uint8 Grey = Image.At(X, Y)[0];
													  return std::array<uint8, 4>{Grey, Grey, Grey, 0xFF};
												  });
	FJpegOptions Subsampled;
	Subsampled.bFullChroma = false;
	FJpegOptions GreyProgressive = FJpegOptions::Grayscale();
	GreyProgressive.bProgressive = true;
	const struct
	{
		const char* Name;
		TArray<uint8> Bytes;
		const FRgbaImage& Expected;
		// Greyscale streams must report Gray and colour ones RGBA, while GetRaw still hands out
		// BGRA for both.
		ERGBFormat Format;
	} Cases[] = {
		{"baseline", EncodeJpeg(Image), Image, ERGBFormat::RGBA},
		{"progressive", EncodeJpeg(Image, FJpegOptions::Progressive()), Image, ERGBFormat::RGBA},
		{"4:2:0", EncodeJpeg(Image, Subsampled), Image, ERGBFormat::RGBA},
		{"greyscale", EncodeJpeg(Image, FJpegOptions::Grayscale()), GreyImage, ERGBFormat::Gray},
		{"greyscale progressive", EncodeJpeg(Image, GreyProgressive), GreyImage, ERGBFormat::Gray},
	};
	for (const auto& Case : Cases)
	{
		// Adds the case name to every failure in this iteration, including those raised inside
		// ExpectPixelsNear.
		SCOPED_TRACE(Case.Name);
		const FDecodeResult Result = Decode(EImageFormat::JPEG, Case.Bytes);
		ASSERT_TRUE(Result.bGotRaw);
		EXPECT_EQ(Result.Format, Case.Format);
		EXPECT_EQ(Result.BitDepth, 8);
		ExpectPixelsNear(Result.Bgra, Case.Expected, 12);
	}
}

TEST(JpegImageWrapperTest, CmykIsRefused)
{
	FJpegOptions Cmyk;
	Cmyk.bCmyk = true;
	const TArray<uint8> Bytes = EncodeJpeg(Photo(8, 8), Cmyk);
	// Detection must still see a JPEG, so the refusal has to come from SetCompressed.
	ASSERT_EQ(GetImageWrapperModule().DetectImageFormat(Bytes.GetData(), Bytes.Num()), EImageFormat::JPEG);
	EXPECT_FALSE(Decode(EImageFormat::JPEG, Bytes).bSetCompressed);
}

std::vector<jpeg_scan_info> SuccessiveApproximationScans(int32 Refinements)
{
	// Greyscale: the DC band, then each AC coefficient alone, each sent in 1 + Refinements bit-planes.
	std::vector<jpeg_scan_info> Scans;
	const auto AddBand = [&Scans, Refinements](int Start, int End)
	{
		// The first scan of a band sends the bits from Refinements up (Ah 0, Al Refinements). Each
		// following scan adds one lower bit (Ah Bit, Al Bit - 1), down to bit 0.
		Scans.push_back({1, {0}, Start, End, 0, Refinements});
		for (int Bit = Refinements; Bit > 0; --Bit)
		{
			Scans.push_back({1, {0}, Start, End, Bit, Bit - 1});
		}
	};
	AddBand(0, 0);
	for (int Coefficient = 1; Coefficient < 64; ++Coefficient)
	{
		AddBand(Coefficient, Coefficient);
	}
	return Scans;
}

TEST(JpegImageWrapperTest, MoreThanFiveHundredScansAreRefused)
{
	const FRgbaImage Image = Photo(16, 16);
	FJpegOptions Allowed = FJpegOptions::Grayscale();
	Allowed.Scans = SuccessiveApproximationScans(6);
	FJpegOptions TooMany = FJpegOptions::Grayscale();
	TooMany.Scans = SuccessiveApproximationScans(7);
	// There are 64 bands of 1 + Refinements scans each: 64 x 7 = 448 is under 500, and 64 x 8 =
	// 512 is over it.
	ASSERT_EQ(Allowed.Scans.size(), 448u);
	ASSERT_EQ(TooMany.Scans.size(), 512u);

	EXPECT_TRUE(Decode(EImageFormat::JPEG, EncodeJpeg(Image, Allowed)).bGotRaw);
	const FDecodeResult Result = Decode(EImageFormat::JPEG, EncodeJpeg(Image, TooMany));
	EXPECT_TRUE(Result.bSetCompressed) << "the header is fine";
	EXPECT_TRUE(IsRefused(Result));
}

TEST(JpegImageWrapperTest, DamagedStreamsAreRefused)
{
	const TArray<uint8> Jpeg = EncodeJpeg(Photo(32, 32));
	ASSERT_TRUE(Decode(EImageFormat::JPEG, Jpeg).bGotRaw);
	const int32 Frame = FindSegment(Jpeg, 0xC0);
	const int32 Huffman = FindSegment(Jpeg, 0xC4);
	const int32 Scan = FindSegment(Jpeg, 0xDA);
	const int32 Data = FirstScanData(Jpeg);
	ASSERT_NE(Frame, INDEX_NONE);
	ASSERT_NE(Huffman, INDEX_NONE);

	// The frame header holds precision at +4, height at +5, width at +7 and the component count at
	// +9. Each component then gives its id, sampling byte and table index from +10. In the Huffman
	// segment, +5 is the first code count. In the scan header, +5 is the first component id and +6
	// its table selectors. The data cases place EOI or RST3 markers 20 bytes into the coded data.
	const struct
	{
		const char* Name;
		std::function<void(TArray<uint8>&)> Damage;
	} Cases[] = {
		{"frame header length", [Frame](TArray<uint8>& Bytes) { Bytes[Frame + 3] += 3; }},
		{"frame precision", [Frame](TArray<uint8>& Bytes) { Bytes[Frame + 4] = 7; }},
		{"zero width", [Frame](TArray<uint8>& Bytes) { StoreUInt16BigEndian(Bytes, Frame + 7, 0); }},
		{"undefined quantization table", [Frame](TArray<uint8>& Bytes) { Bytes[Frame + 10 + 2] = 3; }},
		{"sampling factor 0", [Frame](TArray<uint8>& Bytes) { Bytes[Frame + 10 + 1] = 0x00; }},
		{"huffman code counts", [Huffman](TArray<uint8>& Bytes) { Bytes[Huffman + 5] = 0xFF; }},
		{"scan with an unknown component", [Scan](TArray<uint8>& Bytes) { Bytes[Scan + 5] = 9; }},
		{"scan with an undefined huffman table", [Scan](TArray<uint8>& Bytes) { Bytes[Scan + 6] = 0x33; }},
		{"end of image inside the data",
		 [Data](TArray<uint8>& Bytes)
		 {
			 Bytes[Data + 20] = 0xFF;
			 Bytes[Data + 21] = 0xD9;
		 }},
		{"restart marker without restarts",
		 [Data](TArray<uint8>& Bytes)
		 {
			 Bytes[Data + 20] = 0xFF;
			 Bytes[Data + 21] = 0xD3;
		 }},
		{"no end of image",
		 [](TArray<uint8>& Bytes)
		 {
			 Bytes[Bytes.Num() - 2] = 0x00;
			 Bytes[Bytes.Num() - 1] = 0x00;
		 }},
	};
	for (const auto& Case : Cases)
	{
		// Each case damages a fresh copy, so one case's damage does not carry into the next.
		TArray<uint8> Damaged = Jpeg;
		Case.Damage(Damaged);
		EXPECT_TRUE(IsRefused(Decode(EImageFormat::JPEG, Damaged))) << Case.Name;
	}
}

TEST(JpegImageWrapperTest, BytesAfterTheEndOfImageAreIgnored)
{
	const FRgbaImage Image = Photo(16, 8);
	TArray<uint8> Jpeg = EncodeJpeg(Image);
	// The trailing bytes, including a 0xFF pair, come after the EOI marker. Decoding must still
	// succeed and match the image.
	Jpeg.Append({0x00, 0x12, 0xFF, 0xFF, 'j', 'u', 'n', 'k'});
	const FDecodeResult Result = Decode(EImageFormat::JPEG, Jpeg);
	ASSERT_TRUE(Result.bGotRaw);
	ExpectPixelsNear(Result.Bgra, Image, 12);
}
} // namespace
