/*
 * Tests the ImageWrapper module and the contract every IImageWrapper keeps. The module tests cover
 * loading the module by name, which formats get a decoder, format detection from the bytes alone,
 * and each decoder refusing other formats' bytes. The interface tests run once per supported
 * format, each encoding a small gradient with that format's encoder. They check that only 8-bit
 * BGRA is offered, that missing or refused input leaves no image, that the wrapper keeps its own
 * copy of the input, and that a later image replaces an earlier one.
 */
#include "ImageWrapperTestSupport.h"

#include <cstring>
#include <string>

using namespace ImageTest;

namespace
{
// Uses the string's length rather than a terminating zero, so embedded zero bytes such as those in
// the RIFF case are kept.
TArray<uint8> BytesOf(const std::string& Text)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
}

// A body of the kind a server returns instead of an image. Detection must give Invalid for it, and
// every decoder must refuse it.
const std::string HtmlPage = "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
							 "<body><h1>Not Found</h1></body></html>\n";

TEST(ImageWrapperModuleTest, LoadsByNameAsOneModule)
{
	IImageWrapperModule& Module = GetImageWrapperModule();
	// The helper and a direct load by name must yield the same object, so only one instance of the
	// module exists.
	EXPECT_EQ(&Module, &FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper")));
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("ImageWrapper")));
}

TEST(ImageWrapperModuleTest, CreatesDecodersForTheFourFormatsOnly)
{
	IImageWrapperModule& Module = GetImageWrapperModule();
	for (const EImageFormat Format : {EImageFormat::PNG, EImageFormat::JPEG, EImageFormat::WebP, EImageFormat::BMP})
	{
		const TSharedPtr<IImageWrapper> First = Module.CreateImageWrapper(Format);
		const TSharedPtr<IImageWrapper> Second = Module.CreateImageWrapper(Format);
		ASSERT_TRUE(First.IsValid()) << FormatName(Format);
		// Every call must return a distinct wrapper. A fresh wrapper reports width 0 and an
		// Invalid format until bytes are set.
		EXPECT_NE(First.Get(), Second.Get()) << "each call makes a new decoder";
		EXPECT_EQ(First->GetWidth(), 0);
		EXPECT_EQ(First->GetFormat(), ERGBFormat::Invalid);
	}
	// Every other listed format, Invalid included, must give an empty pointer.
	for (const EImageFormat Format :
		 {EImageFormat::Invalid, EImageFormat::GrayscaleJPEG, EImageFormat::ICO, EImageFormat::EXR, EImageFormat::ICNS,
		  EImageFormat::TGA, EImageFormat::HDR, EImageFormat::TIFF, EImageFormat::DDS, EImageFormat::UEJPEG,
		  EImageFormat::GrayscaleUEJPEG})
	{
		EXPECT_FALSE(Module.CreateImageWrapper(Format).IsValid()) << static_cast<int>(Format);
	}
}

struct FDetectionCase
{
	const char* Name;
	TArray<uint8> Bytes;
	EImageFormat Expected;
};

TEST(ImageWrapperModuleTest, DetectsTheFormatFromTheContentAlone)
{
	const FRgbaImage Image = FRgbaImage::Gradient(3, 2);
	// The cases are valid files of each format and variant, and bare signatures (eight PNG bytes,
	// three JPEG bytes) that are enough for detection. The rest must give Invalid: text, empty
	// input, a PNG signature one byte short or with its last byte changed, a JPEG start whose
	// third byte is not 0xFF, RIFF data of another form type or too short to hold one, GIF, and a
	// lone B.
	const FDetectionCase Cases[] = {
		{"png", EncodePng(Image), EImageFormat::PNG},
		{"interlaced png", EncodePng(Image, true), EImageFormat::PNG},
		{"jpeg", EncodeJpeg(Image), EImageFormat::JPEG},
		{"progressive jpeg", EncodeJpeg(Image, FJpegOptions::Progressive()), EImageFormat::JPEG},
		{"webp lossless", EncodeWebpLossless(Image), EImageFormat::WebP},
		{"webp lossy", EncodeWebpLossy(Image), EImageFormat::WebP},
		{"bmp", EncodeBmp(Image), EImageFormat::BMP},
		{"png signature alone", TArray<uint8>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, EImageFormat::PNG},
		{"jpeg signature alone", TArray<uint8>{0xFF, 0xD8, 0xFF}, EImageFormat::JPEG},
		{"html page", BytesOf(HtmlPage), EImageFormat::Invalid},
		{"json error", BytesOf("{\"errors\":[{\"message\":\"not found\"}]}"), EImageFormat::Invalid},
		{"empty", TArray<uint8>(), EImageFormat::Invalid},
		{"png signature cut short", TArray<uint8>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, EImageFormat::Invalid},
		{"png signature with a wrong byte", TArray<uint8>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B},
		 EImageFormat::Invalid},
		{"jpeg start without a marker", TArray<uint8>{0xFF, 0xD8, 0x00, 0x10}, EImageFormat::Invalid},
		{"riff wave audio", BytesOf(std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)), EImageFormat::Invalid},
		{"riff without a form type", BytesOf("RIFF\x04"), EImageFormat::Invalid},
		{"gif", BytesOf("GIF89a\x01\x00\x01\x00"), EImageFormat::Invalid},
		{"single B", BytesOf("B"), EImageFormat::Invalid},
	};
	IImageWrapperModule& Module = GetImageWrapperModule();
	for (const FDetectionCase& Case : Cases)
	{
		EXPECT_EQ(Module.DetectImageFormat(Case.Bytes.GetData(), Case.Bytes.Num()), Case.Expected) << Case.Name;
	}
	const TArray<uint8> Png = EncodePng(Image);
	// Null data and sizes of zero or below must give Invalid. The last check passes seven bytes of
	// a real PNG, so detection must read only within the given size.
	EXPECT_EQ(Module.DetectImageFormat(nullptr, 8), EImageFormat::Invalid);
	EXPECT_EQ(Module.DetectImageFormat(Png.GetData(), 0), EImageFormat::Invalid);
	EXPECT_EQ(Module.DetectImageFormat(Png.GetData(), -1), EImageFormat::Invalid);
	EXPECT_EQ(Module.DetectImageFormat(Png.GetData(), 7), EImageFormat::Invalid) << "the size bounds the look";
}

TEST(ImageWrapperModuleTest, EachDecoderRefusesWhatIsNotItsFormat)
{
	const FRgbaImage Image = FRgbaImage::Gradient(3, 2);
	const struct
	{
		EImageFormat Format;
		TArray<uint8> Bytes;
	} Encoded[] = {
		{EImageFormat::PNG, EncodePng(Image)},
		{EImageFormat::JPEG, EncodeJpeg(Image)},
		{EImageFormat::WebP, EncodeWebpLossless(Image)},
		{EImageFormat::BMP, EncodeBmp(Image)},
	};
	for (const auto& Decoder : Encoded)
	{
		// Every decoder must refuse the HTML page at SetCompressed.
		EXPECT_FALSE(Decode(Decoder.Format, BytesOf(HtmlPage)).bSetCompressed) << FormatName(Decoder.Format);
		for (const auto& Other : Encoded)
		{
			// Each decoder must accept its own format's bytes and refuse the other three, so bytes
			// labelled with the wrong format are not decoded.
			const FDecodeResult Result = Decode(Decoder.Format, Other.Bytes);
			EXPECT_EQ(Result.bSetCompressed, Decoder.Format == Other.Format)
				<< FormatName(Decoder.Format) << " given " << FormatName(Other.Format);
		}
	}
}

// Runs each interface test once for PNG, JPEG, WebP and BMP.
class ImageWrapperInterfaceTest : public ::testing::TestWithParam<EImageFormat>
{
protected:
	// The default branch is BMP, the only other format the suite is instantiated with.
	TArray<uint8> Encode(const FRgbaImage& Image) const
	{
		switch (GetParam())
		{
			case EImageFormat::PNG:
				return EncodePng(Image);
			case EImageFormat::JPEG:
				return EncodeJpeg(Image);
			case EImageFormat::WebP:
				return EncodeWebpLossless(Image);
			default:
				return EncodeBmp(Image);
		}
	}

	/** The encodings above keep alpha for PNG and WebP only. */
	FRgbaImage Expected(const FRgbaImage& Image) const
	{
		switch (GetParam())
		{
			case EImageFormat::PNG:
			case EImageFormat::WebP:
				return Image;
			default:
				return Opaque(Image);
		}
	}
};

TEST_P(ImageWrapperInterfaceTest, OffersOnlyEightBitBgraAndLeavesTheArrayEmptyOtherwise)
{
	const TArray<uint8> Bytes = Encode(FRgbaImage::Gradient(4, 3));
	const TSharedPtr<IImageWrapper> Wrapper = GetImageWrapperModule().CreateImageWrapper(GetParam());
	ASSERT_TRUE(Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()));
	// Other bit depths of BGRA, other channel orders and Invalid are all refused. The array is
	// seeded with three bytes, so the test shows that a refusal also clears what the caller passed
	// in.
	const struct
	{
		ERGBFormat Format;
		int32 BitDepth;
	} Refused[] = {{ERGBFormat::BGRA, 16}, {ERGBFormat::BGRA, 0},	{ERGBFormat::RGBA, 8},
				   {ERGBFormat::Gray, 8},  {ERGBFormat::RGBAF, 32}, {ERGBFormat::Invalid, 8}};
	for (const auto& Layout : Refused)
	{
		TArray<uint8> Raw = {1, 2, 3};
		EXPECT_FALSE(Wrapper->GetRaw(Layout.Format, Layout.BitDepth, Raw))
			<< static_cast<int>(Layout.Format) << " " << Layout.BitDepth;
		EXPECT_TRUE(Raw.IsEmpty());
	}
	TArray<uint8> Raw = {1, 2, 3};
	ASSERT_TRUE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
	// 4 x 3 pixels at 4 bytes each is 48 bytes, so the three seeded bytes must not remain in
	// front.
	EXPECT_EQ(Raw.Num(), 4 * 3 * 4) << "the earlier content is replaced";
	TArray<uint8> Again;
	// A second GetRaw on the same wrapper must succeed and give byte-identical pixels.
	ASSERT_TRUE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Again)) << "the image can be decoded again";
	EXPECT_EQ(std::memcmp(Raw.GetData(), Again.GetData(), Raw.Num()), 0);
}

TEST_P(ImageWrapperInterfaceTest, HoldsNoImageBeforeOrAfterRefusedBytes)
{
	const TArray<uint8> Bytes = Encode(FRgbaImage::Gradient(4, 3));
	const TSharedPtr<IImageWrapper> Wrapper = GetImageWrapperModule().CreateImageWrapper(GetParam());
	TArray<uint8> Raw;
	// A fresh wrapper holds nothing to decode.
	EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw)) << "nothing set yet";

	// Null data, or a size of zero or below, must be refused before any reading.
	EXPECT_FALSE(Wrapper->SetCompressed(nullptr, Bytes.Num()));
	EXPECT_FALSE(Wrapper->SetCompressed(Bytes.GetData(), 0));
	EXPECT_FALSE(Wrapper->SetCompressed(Bytes.GetData(), -5));

	ASSERT_TRUE(Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()));
	EXPECT_EQ(Wrapper->GetWidth(), 4);
	EXPECT_EQ(Wrapper->GetHeight(), 3);
	const std::string Html = HtmlPage;
	EXPECT_FALSE(Wrapper->SetCompressed(Html.data(), static_cast<int64>(Html.size())));
	EXPECT_EQ(Wrapper->GetWidth(), 0) << "refused bytes drop the earlier image";
	EXPECT_EQ(Wrapper->GetHeight(), 0);
	EXPECT_EQ(Wrapper->GetFormat(), ERGBFormat::Invalid);
	// After the failed SetCompressed, GetRaw must fail too, so the earlier image cannot be read.
	EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
}

TEST_P(ImageWrapperInterfaceTest, KeepsItsOwnCopyOfTheBytes)
{
	const FRgbaImage Image = FRgbaImage::Gradient(4, 3);
	TArray<uint8> Bytes = Encode(Image);
	const TSharedPtr<IImageWrapper> Wrapper = GetImageWrapperModule().CreateImageWrapper(GetParam());
	ASSERT_TRUE(Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()));
	// The caller's buffer is zeroed and freed after SetCompressed, so any correct pixels must come
	// from the wrapper's own copy. JPEG is allowed 12 per channel; the lossless encodings get 0.
	std::memset(Bytes.GetData(), 0, Bytes.Num());
	Bytes.Empty();
	TArray<uint8> Raw;
	ASSERT_TRUE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
	ExpectPixelsNear(Raw, Expected(Image), GetParam() == EImageFormat::JPEG ? 12 : 0);
}

TEST_P(ImageWrapperInterfaceTest, ASecondImageReplacesTheFirst)
{
	const FRgbaImage Small = FRgbaImage::Gradient(2, 2);
	const FRgbaImage Large = FRgbaImage::Gradient(9, 5);
	const TArray<uint8> SmallBytes = Encode(Small);
	const TArray<uint8> LargeBytes = Encode(Large);
	const TSharedPtr<IImageWrapper> Wrapper = GetImageWrapperModule().CreateImageWrapper(GetParam());
	// The larger image goes first, so leftover width, height or buffer size would show. The
	// expected 2 x 2 x 4 is 16 bytes.
	ASSERT_TRUE(Wrapper->SetCompressed(LargeBytes.GetData(), LargeBytes.Num()));
	ASSERT_TRUE(Wrapper->SetCompressed(SmallBytes.GetData(), SmallBytes.Num()));
	EXPECT_EQ(Wrapper->GetWidth(), 2);
	EXPECT_EQ(Wrapper->GetHeight(), 2);
	TArray<uint8> Raw;
	ASSERT_TRUE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
	EXPECT_EQ(Raw.Num(), 2 * 2 * 4);
}

// Test names end in each format's FormatName, such as .../PNG.
INSTANTIATE_TEST_SUITE_P(AllFormats, ImageWrapperInterfaceTest,
						 ::testing::Values(EImageFormat::PNG, EImageFormat::JPEG, EImageFormat::WebP,
										   EImageFormat::BMP),
						 [](const ::testing::TestParamInfo<EImageFormat>& Info) { return FormatName(Info.param); });
} // namespace
