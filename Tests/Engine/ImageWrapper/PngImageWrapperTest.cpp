/*
 * Checks that the PNG wrapper decodes many sample layouts to 8-bit BGRA and refuses damaged files.
 * MakeCases builds one FPngCase per colour type and bit depth. Each case pairs an FPngDescription,
 * which EncodePng turns into a file, with a function giving the pixel each position must decode
 * to. Every plain case is then repeated interlaced. The parameterized test decodes each file and
 * compares its size, reported format, reported bit depth and pixels within the case's tolerance.
 * Two corruption tests either flip single bytes in a known-good file or put a small image's data
 * under a larger header, and expect a refusal.
 */
#include "ImageWrapperTestSupport.h"

using namespace ImageTest;

namespace
{
// Every layout is 9 x 9, so Grey's largest value, 8 * 28 + 8 = 232, still fits in a byte.
constexpr int32 Width = 9;
constexpr int32 Height = 9;

/** One PNG layout: how its samples are written and what BGRA pixel each must decode to. */
struct FPngCase
{
	std::string Name;
	FPngDescription Description;
	// The pixel each position must decode to, in RGBA order.
	std::function<std::array<uint8, 4>(int32 X, int32 Y)> ExpectedRgba;
	/** 16-bit samples may round either way to 8 bits. */
	int32 Tolerance = 0;
	// The format and bit depth the wrapper must report for the source file, which can differ from
	// the 8-bit output; Rgba16, for example, reports 16.
	ERGBFormat Format = ERGBFormat::RGBA;
	int32 BitDepth = 8;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const FPngCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

uint8 Grey(int32 X, int32 Y)
{
	// Y stays below 28, so each pixel of the 9 x 9 image gets a distinct value and a transparent
	// key matches one pixel only; for example, Grey(2, 3) = 59.
	return static_cast<uint8>(X * 28 + Y);
}

// The high byte cycles with position and channel and the low byte is fixed. Wide(8, 8, 3) = (56 +
// 24 + 150) << 8 | 0x5A = 230 * 256 + 90 = 58970.
uint16 Wide(int32 X, int32 Y, int32 Channel)
{
	// The low byte differs from the high one, so that keeping the wrong byte shows.
	return static_cast<uint16>(((X * 7 + Y * 3 + Channel * 50) % 256) << 8 | 0x5A);
}

// Scales a 16-bit sample to 8 bits, rounding to nearest. For 58970, (58970 * 255 + 32767) / 65535
// = 229, while keeping the high byte gives 230, so the 16-bit cases allow a tolerance of 1.
uint8 Narrow(uint16 Sample)
{
	return static_cast<uint8>((Sample * 255 + 32767) / 65535);
}

// Five entries, so PaletteAt's indices 0 to 4 also fit the 4-bit palette case.
const std::vector<png_color> Palette = {
	{0xFF, 0x00, 0x00}, {0x00, 0xC0, 0x00}, {0x10, 0x20, 0xF0}, {0x80, 0x80, 0x80}, {0x01, 0x02, 0x03}};

// Every description shares the fixed 9 x 9 size. SamplesAt returns one value per channel of
// ColorType, or a palette index.
FPngDescription Describe(int ColorType, int BitDepth, std::function<std::vector<uint16>(int32, int32)> SamplesAt)
{
	FPngDescription Description;
	Description.Width = Width;
	Description.Height = Height;
	Description.ColorType = ColorType;
	Description.BitDepth = BitDepth;
	Description.SamplesAt = std::move(SamplesAt);
	return Description;
}

// Takes the case by value so the plain case stays unchanged; the prefix keeps generated test names
// unique.
FPngCase Interlaced(FPngCase Case)
{
	Case.Name = "Interlaced" + Case.Name;
	Case.Description.bInterlaced = true;
	return Case;
}

std::vector<FPngCase> MakeCases()
{
	std::vector<FPngCase> Cases;
	Cases.push_back(
		{"Rgba8",
		 Describe(PNG_COLOR_TYPE_RGBA, 8,
				  [](int32 X, int32 Y) {
					  // The values stay inside a byte for X and Y up to 8: Y * 20 peaks at 160,
					  // and 255 - Y * 9 bottoms out at 183.
					  return std::vector<uint16>{Grey(X, Y), uint16(Y * 20), uint16(X * 20), uint16(255 - Y * 9)};
				  }),
		 [](int32 X, int32 Y) {
			 return std::array<uint8, 4>{Grey(X, Y), uint8(Y * 20), uint8(X * 20), uint8(255 - Y * 9)};
		 }});
	Cases.push_back({"Rgb8",
					 Describe(PNG_COLOR_TYPE_RGB, 8,
							  [](int32 X, int32 Y) {
								  return std::vector<uint16>{Grey(X, Y), 7, uint16(X * 20)};
							  }),
					 [](int32 X, int32 Y) {
						 // The source has no alpha channel, so every pixel must decode as opaque.
						 return std::array<uint8, 4>{Grey(X, Y), 7, uint8(X * 20), 0xFF};
					 }});
	Cases.push_back({"Grey8",
					 Describe(PNG_COLOR_TYPE_GRAY, 8, [](int32 X, int32 Y) { return std::vector<uint16>{Grey(X, Y)}; }),
					 [](int32 X, int32 Y) {
						 // Grey is copied to all three colour channels, yet the wrapper must still
						 // report Gray.
						 return std::array<uint8, 4>{Grey(X, Y), Grey(X, Y), Grey(X, Y), 0xFF};
					 },
					 0, ERGBFormat::Gray});
	Cases.push_back({"GreyAlpha8",
					 Describe(PNG_COLOR_TYPE_GRAY_ALPHA, 8,
							  [](int32 X, int32 Y) {
								  return std::vector<uint16>{Grey(X, Y), uint16(Y * 30)};
							  }),
					 [](int32 X, int32 Y) {
						 // Unlike plain grey, grey with alpha is reported as RGBA, the field's
						 // default.
						 return std::array<uint8, 4>{Grey(X, Y), Grey(X, Y), Grey(X, Y), uint8(Y * 30)};
					 }});
	Cases.push_back(
		{"Grey1",
		 Describe(PNG_COLOR_TYPE_GRAY, 1, [](int32 X, int32 Y) { return std::vector<uint16>{uint16((X + Y) % 2)}; }),
		 [](int32 X, int32 Y)
		 {
			 // 1-bit samples expand to 0 or 255, giving a checkerboard.
			 const uint8 Value = (X + Y) % 2 ? 0xFF : 0x00;
			 return std::array<uint8, 4>{Value, Value, Value, 0xFF};
		 },
		 0, ERGBFormat::Gray});
	Cases.push_back(
		{"Grey4",
		 Describe(PNG_COLOR_TYPE_GRAY, 4, [](int32 X, int32 Y) { return std::vector<uint16>{uint16((X + Y) % 16)}; }),
		 [](int32 X, int32 Y)
		 {
			 // 4-bit samples scale by 17, so 15 maps to 255; at (3, 4), 7 * 17 = 119.
			 const uint8 Value = static_cast<uint8>(((X + Y) % 16) * 17);
			 return std::array<uint8, 4>{Value, Value, Value, 0xFF};
		 },
		 0, ERGBFormat::Gray});

	FPngDescription GreyKey =
		Describe(PNG_COLOR_TYPE_GRAY, 8, [](int32 X, int32 Y) { return std::vector<uint16>{Grey(X, Y)}; });
	GreyKey.bHasTransparentColor = true;
	// Because Grey is distinct per pixel, this key matches pixel (2, 3) only.
	GreyKey.TransparentColor.gray = Grey(2, 3);
	Cases.push_back({"GreyWithTransparentValue", GreyKey,
					 [](int32 X, int32 Y)
					 {
						 const uint8 Value = Grey(X, Y);
						 return std::array<uint8, 4>{Value, Value, Value, uint8(Value == Grey(2, 3) ? 0 : 0xFF)};
					 }});

	FPngDescription RgbKey = Describe(PNG_COLOR_TYPE_RGB, 8,
									  [](int32 X, int32 Y) {
										  return std::vector<uint16>{uint16(X * 20), uint16(Y * 20), 0x33};
									  });
	RgbKey.bHasTransparentColor = true;
	// 40, 60, 0x33 is the colour at X = 2, Y = 3 (X * 20, Y * 20, constant blue), so that one
	// pixel alone turns transparent.
	RgbKey.TransparentColor.red = 40;
	RgbKey.TransparentColor.green = 60;
	RgbKey.TransparentColor.blue = 0x33;
	Cases.push_back(
		{"RgbWithTransparentColor", RgbKey, [](int32 X, int32 Y) {
			 return std::array<uint8, 4>{uint8(X * 20), uint8(Y * 20), 0x33, uint8(X == 2 && Y == 3 ? 0 : 0xFF)};
		 }});

	// The index cycles through the five entries; at (1, 0) it is (1 + 0) % 5 = 1.
	const auto PaletteAt = [](int32 X, int32 Y) { return static_cast<int32>((X + Y * 2) % Palette.size()); };
	// Builds the expected-pixel function for a given tRNS alpha list; an empty list leaves every
	// entry opaque.
	const auto PaletteRgba = [PaletteAt](const std::vector<uint8>& Alpha)
	{
		return [PaletteAt, Alpha](int32 X, int32 Y)
		{
			const int32 Index = PaletteAt(X, Y);
			const png_color Color = Palette[Index];
			// For example, index 1 with the PaletteWithAlpha list gives {0x00, 0xC0, 0x00, 0x80}.
			return std::array<uint8, 4>{Color.red, Color.green, Color.blue,
										Index < static_cast<int32>(Alpha.size()) ? Alpha[Index] : uint8(0xFF)};
		};
	};
	// The same palette and indices are written at 8 and at 4 bits, producing the names Palette8
	// and Palette4.
	for (const int BitDepth : {8, 4})
	{
		FPngDescription Indexed =
			Describe(PNG_COLOR_TYPE_PALETTE, BitDepth,
					 [PaletteAt](int32 X, int32 Y) { return std::vector<uint16>{uint16(PaletteAt(X, Y))}; });
		Indexed.Palette = Palette;
		Cases.push_back({"Palette" + std::to_string(BitDepth), Indexed, PaletteRgba({})});
	}
	FPngDescription IndexedAlpha =
		Describe(PNG_COLOR_TYPE_PALETTE, 8,
				 [PaletteAt](int32 X, int32 Y) { return std::vector<uint16>{uint16(PaletteAt(X, Y))}; });
	IndexedAlpha.Palette = Palette;
	// Entries past the tRNS list stay opaque.
	IndexedAlpha.PaletteAlpha = {0x00, 0x80, 0xFE};
	Cases.push_back({"PaletteWithAlpha", IndexedAlpha, PaletteRgba(IndexedAlpha.PaletteAlpha)});

	Cases.push_back(
		{"Rgba16",
		 Describe(PNG_COLOR_TYPE_RGBA, 16,
				  [](int32 X, int32 Y) {
					  return std::vector<uint16>{Wide(X, Y, 0), Wide(X, Y, 1), Wide(X, Y, 2), Wide(X, Y, 3)};
				  }),
		 [](int32 X, int32 Y)
		 {
			 return std::array<uint8, 4>{Narrow(Wide(X, Y, 0)), Narrow(Wide(X, Y, 1)), Narrow(Wide(X, Y, 2)),
										 Narrow(Wide(X, Y, 3))};
		 },
		 1, ERGBFormat::RGBA, 16});
	Cases.push_back(
		{"Grey16",
		 Describe(PNG_COLOR_TYPE_GRAY, 16, [](int32 X, int32 Y) { return std::vector<uint16>{Wide(X, Y, 0)}; }),
		 [](int32 X, int32 Y)
		 {
			 const uint8 Value = Narrow(Wide(X, Y, 0));
			 return std::array<uint8, 4>{Value, Value, Value, 0xFF};
		 },
		 1, ERGBFormat::Gray, 16});

	// The count is taken before the loop so the interlaced copies appended below are not
	// interlaced again.
	const size_t Plain = Cases.size();
	for (size_t Index = 0; Index < Plain; ++Index)
	{
		Cases.push_back(Interlaced(Cases[Index]));
	}
	return Cases;
}

class PngImageWrapperTest : public ::testing::TestWithParam<FPngCase>
{
};

TEST_P(PngImageWrapperTest, DecodesToEightBitBgra)
{
	const FPngCase& Case = GetParam();
	const FDecodeResult Result = Decode(EImageFormat::PNG, EncodePng(Case.Description));
	// ASSERT rather than EXPECT: without raw data, the size and pixel checks below have nothing
	// valid to compare.
	ASSERT_TRUE(Result.bSetCompressed);
	ASSERT_TRUE(Result.bGotRaw);
	EXPECT_EQ(Result.Width, Width);
	EXPECT_EQ(Result.Height, Height);
	EXPECT_EQ(Result.Format, Case.Format);
	EXPECT_EQ(Result.BitDepth, Case.BitDepth);
	ExpectPixelsNear(Result.Bgra, FRgbaImage::Make(Width, Height, Case.ExpectedRgba), Case.Tolerance);
}

// Test names come from FPngCase::Name, so each name must be unique and made only of characters
// gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Layouts, PngImageWrapperTest, ::testing::ValuesIn(MakeCases()),
						 [](const ::testing::TestParamInfo<FPngCase>& Info) { return Info.param.Name; });

int32 FindChunk(const TArray<uint8>& Png, const char* Type)
{
	// Returns the offset of the chunk's 4-byte length field, which comes just before its type. The
	// first match of the type bytes in the file is used.
	return FindBytes(Png, {uint8(Type[0]), uint8(Type[1]), uint8(Type[2]), uint8(Type[3])}) - 4;
}

TEST(PngImageWrapperCorruptionTest, DamagedChunksAreRefused)
{
	const TArray<uint8> Png = EncodePng(FRgbaImage::Gradient(16, 16));
	const int32 Header = FindChunk(Png, "IHDR");
	const int32 Data = FindChunk(Png, "IDAT");
	const int32 End = FindChunk(Png, "IEND");
	// The intact file must decode, so each refusal below comes from the single flipped byte.
	ASSERT_TRUE(Decode(EImageFormat::PNG, Png).bGotRaw);

	// Offsets follow the chunk layout of length (4), type (4), data, CRC (4). Header + 8 + 9 is
	// IHDR's colour type byte, and Header + 8 + 13 is the first CRC byte after IHDR's 13 data
	// bytes.
	const struct
	{
		const char* Name;
		int32 Offset;
		uint8 Xor;
	} Flips[] = {
		{"signature", 3, 0x20},
		{"header width", Header + 8 + 3, 0x01},
		{"header colour type", Header + 8 + 9, 0x04},
		{"header CRC", Header + 8 + 13, 0x80},
		{"image data", Data + 8 + 10, 0x10},
		{"image data CRC", End - 1, 0x01},
		{"image data length", Data + 3, 0x40},
		{"end chunk type", End + 4, 0x20},
	};
	for (const auto& Flip : Flips)
	{
		// A fresh copy for each flip, so every case damages exactly one byte.
		TArray<uint8> Damaged = Png;
		Damaged[Flip.Offset] ^= Flip.Xor;
		EXPECT_TRUE(IsRefused(Decode(EImageFormat::PNG, Damaged))) << Flip.Name;
	}
}

TEST(PngImageWrapperCorruptionTest, ImageDataThatDoesNotInflateToTheRowsIsRefused)
{
	// A valid stream for a smaller image under the header of a larger one.
	const TArray<uint8> Small = EncodePng(FRgbaImage::Gradient(4, 4));
	// A 4 x 5 or 5 x 4 header needs more decoded bytes than the 4 x 4 stream inflates to: one more
	// row in one case, one more column per row in the other.
	EXPECT_TRUE(IsRefused(Decode(EImageFormat::PNG, WithPngSize(Small, 4, 5))));
	EXPECT_TRUE(IsRefused(Decode(EImageFormat::PNG, WithPngSize(Small, 5, 4))));
}
} // namespace
