/*
 * Tests turning image bytes in memory and files on disk into textures. CreateTextureFromImageData
 * is run on every format in TwoByOneImages and on bytes that stop at successive decoding steps;
 * each failure gives null and exactly one LogTemp error. LoadTextureFromDisk is checked to decode
 * by content whatever the file's extension, and for which of its failure messages include the
 * path. Files are written into a scoped project folder.
 */
#include "API/TransportTestSupport.h"
#include "TextureTestSupport.h"
#include "UObject/Package.h"
#include "Utils/FileUtils.h"

#include <filesystem>
#include <fstream>

using namespace TextureTest;

namespace
{
// Writes the raw bytes in binary mode with no text conversion, replacing any earlier file of that
// name.
void WriteBytes(const std::string& Path, const TArray<uint8>& Data)
{
	std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Data.GetData()), Data.Num());
}

/** A valid PNG cut after its header chunk: the decoder takes it, the pixel data is missing. */
TArray<uint8> TruncatedPng()
{
	TArray<uint8> Png = ImageTest::EncodePng(TwoByOne(true));
	const int32 Idat = ImageTest::FindBytes(Png, {'I', 'D', 'A', 'T'});
	TArray<uint8> Cut;
	// Keeps everything up to the IDAT chunk type found above plus two more bytes, so the chunks
	// before the image data stay intact while the compressed pixels are cut off.
	Cut.Append(Png.GetData(), Idat + 6);
	return Cut;
}

/** The PNG signature followed by no valid header. */
TArray<uint8> PngSignatureOnly()
{
	// Format detection accepts these bytes, so the failure is reported one step later, when the
	// compressed data is set.
	return Bytes(std::string("\x89PNG\r\n\x1a\n", 8) + "not a header chunk at all");
}
} // namespace

TEST(TextureFromImageDataTest, TwoByOneImagesOfEveryFormatBecomeBgraTextures)
{
	for (const FImageCase& Case : TwoByOneImages())
	{
		SCOPED_TRACE(Case.Name);
		// Constructed inside the loop, so each format's capture starts empty.
		FOutputDeviceCapture Log;
		ExpectTexture(CreateTextureFromImageData(Case.Bytes), Case.Expected, Case.Tolerance);
		EXPECT_TRUE(TempErrors(Log).empty());
	}
}

TEST(TextureFromImageDataTest, EachCallMakesANewTransientTexture)
{
	const TArray<uint8> Png = ImageTest::EncodePng(TwoByOne(true));
	UTexture2D* First = CreateTextureFromImageData(Png);
	UTexture2D* Second = CreateTextureFromImageData(Png);
	ASSERT_NE(First, nullptr);
	EXPECT_NE(First, Second);
	// The texture's outer is the transient package rather than any asset package.
	EXPECT_EQ(First->GetOuter(), static_cast<UObject*>(GetTransientPackage()));
}

TEST(TextureFromImageDataTest, UndecodableBytesLogTheirStepAndGiveNull)
{
	struct FCase
	{
		const char* Name;
		TArray<uint8> Bytes;
		const char* Message;
	};
	// Ordered by the step at which decoding stops: format detection, setting the compressed data,
	// then decompression.
	const FCase Cases[] = {
		{"empty", TArray<uint8>(), "Unrecognized image format."},
		{"HTML page", Bytes(HtmlPage()), "Unrecognized image format."},
		{"PNG signature only", PngSignatureOnly(), "Failed to set compressed data or invalid ImageWrapper."},
		{"truncated PNG", TruncatedPng(), "Failed to decompress image data."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FOutputDeviceCapture Log;
		EXPECT_EQ(CreateTextureFromImageData(Case.Bytes), nullptr);
		EXPECT_EQ(TempErrors(Log), std::vector<std::string>{Case.Message});
	}
}

TEST(LoadTextureFromDiskTest, FilesWithoutExtensionDecodeByTheirContent)
{
	TransportTest::FProjectScope Project;
	for (const FImageCase& Case : TwoByOneImages())
	{
		SCOPED_TRACE(Case.Name);
		// A misleading extension must not matter either.
		for (const std::string& Name : {std::string("Image") + Case.Name, std::string(Case.Name) + ".html"})
		{
			WriteBytes(Project.PathOf(Name), Case.Bytes);
			FOutputDeviceCapture Log;
			ExpectTexture(LoadTextureFromDisk(TransportTest::ToF(Project.PathOf(Name))), Case.Expected, Case.Tolerance);
			EXPECT_TRUE(TempErrors(Log).empty());
		}
	}
}

TEST(LoadTextureFromDiskTest, FailuresNameTheFileWhereTheirMessageHasRoomForIt)
{
	TransportTest::FProjectScope Project;
	WriteBytes(Project.PathOf("Page"), Bytes(HtmlPage()));
	WriteBytes(Project.PathOf("Header"), PngSignatureOnly());
	WriteBytes(Project.PathOf("Truncated"), TruncatedPng());
	std::filesystem::create_directories(Project.PathOf("Folder"));

	struct FCase
	{
		std::string Name;
		std::string Message;
	};
	// Only the not-found and unrecognized-format messages carry the path; the header and
	// truncation failures have fixed text. A directory is reported as not found.
	const FCase Cases[] = {
		{"Missing", "Texture file not found: " + Project.PathOf("Missing")},
		{"Folder", "Texture file not found: " + Project.PathOf("Folder")},
		{"Page", "Unrecognized image format for file: " + Project.PathOf("Page")},
		{"Header", "Failed to set image data."},
		{"Truncated", "Failed to decompress image data."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FOutputDeviceCapture Log;
		EXPECT_EQ(LoadTextureFromDisk(TransportTest::ToF(Project.PathOf(Case.Name))), nullptr);
		EXPECT_EQ(TempErrors(Log), std::vector<std::string>{Case.Message});
	}
}
