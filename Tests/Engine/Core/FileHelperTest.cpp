/*
 * Checks FFileHelper loading and saving inside a temporary directory. The tests cover byte round
 * trips that create missing folders and replace whole files, and failures that leave both the
 * output argument and the disk as they were. They also check that a reader on another thread never
 * sees a half-written file, that loading detects the text encoding, and that saving writes the
 * encoding asked for. The local helpers read and write files through the standard library, so the
 * expected bytes are checked without going through the code under test. CountEntries shows after
 * saves that no extra files remain in a folder.
 */
#include "TemporaryDirectory.h"

#include "Containers/Array.h"
#include "Misc/FileHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using EEncodingOptions = FFileHelper::EEncodingOptions;

std::string ReadBytes(const fs::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	// Reads the whole file as raw bytes; if the file cannot be opened the result is empty.
	return std::string(std::istreambuf_iterator<char>(Stream), {});
}

void WriteBytes(const fs::path& Path, const std::string& Bytes)
{
	std::ofstream(Path, std::ios::binary) << Bytes;
}

TArray<uint8> ToArray(const std::string& Bytes)
{
	// Copies the bytes into a TArray; the cast is needed because std::string holds char.
	return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
}

size_t CountEntries(const fs::path& Directory)
{
	// Counts only the folder's direct entries, not nested ones.
	return static_cast<size_t>(std::distance(fs::directory_iterator(Directory), fs::directory_iterator()));
}
} // namespace

TEST(FileHelperTest, BytesRoundTripAndReplaceTheWholeFile)
{
	FTemporaryDirectory Temp;
	std::string AllBytes;
	// Every byte value from 0 to 255, so the round trip also covers zero and high bytes.
	for (int32 Value = 0; Value < 256; ++Value)
	{
		AllBytes.push_back(static_cast<char>(Value));
	}
	// None of the folders on this path exist yet, so the save must create them.
	const FString File = Temp / "Saved/Deep/Folder/Data.bin";

	ASSERT_TRUE(FFileHelper::SaveArrayToFile(ToArray(AllBytes + AllBytes), *File));
	// The second, shorter save must truncate: the file ends with 256 bytes, not 512.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(ToArray(AllBytes), *File));
	EXPECT_EQ(ReadBytes(Temp.Path() / "Saved/Deep/Folder/Data.bin"), AllBytes);

	// Loaded starts non-empty to show that loading replaces its contents instead of appending.
	TArray<uint8> Loaded{9};
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *File));
	EXPECT_EQ(Loaded, ToArray(AllBytes));
	EXPECT_EQ(CountEntries(Temp.Path() / "Saved/Deep/Folder"), 1u);

	// An empty array saves as an empty file and loads back as an empty array.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *File));
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *File));
	EXPECT_TRUE(Loaded.IsEmpty());
}

TEST(FileHelperTest, FailuresLeaveResultsAndFilesAlone)
{
	FTemporaryDirectory Temp;
	fs::create_directories(Temp.Path() / "Folder");
	WriteBytes(Temp.Path() / "Folder/Inside.txt", "old");

	TArray<uint8> Bytes{1, 2};
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *(Temp / "Missing.bin")));
	// A folder cannot be loaded as a file, and neither failed load touches Bytes.
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *(Temp / "Folder")));
	EXPECT_EQ(Bytes, (TArray<uint8>{1, 2}));
	FString Text(TEXT("unchanged"));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *(Temp / "Missing.txt")));
	EXPECT_TRUE(Text.Equals(TEXT("unchanged"), ESearchCase::CaseSensitive));

	// A folder in the way of the target: nothing is replaced and no temporary file stays behind.
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(ToArray("new"), *(Temp / "Folder")));
	EXPECT_EQ(ReadBytes(Temp.Path() / "Folder/Inside.txt"), "old");
	// Only Folder remains in the temporary directory.
	EXPECT_EQ(CountEntries(Temp.Path()), 1u);

	WriteBytes(Temp.Path() / "NotAFolder", "file");
	// A file standing where a parent folder should be makes the save fail and leaves that file
	// unchanged.
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *(Temp / "NotAFolder/File.txt")));
	EXPECT_EQ(ReadBytes(Temp.Path() / "NotAFolder"), "file");
}

TEST(FileHelperTest, ReadersNeverSeeAHalfWrittenFile)
{
	FTemporaryDirectory Temp;
	const FString File = Temp / "Shared.bin";
	// The two contents differ in size and bytes, so a partial or mixed read matches neither.
	const TArray<uint8> Contents[] = {ToArray(std::string(256 * 1024, 'a')), ToArray(std::string(128 * 1024, 'b'))};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Contents[0], *File));

	std::atomic<bool> bWriting{true};
	std::atomic<int32> BadReads{0};
	std::thread Reader(
		[&]
		{
			TArray<uint8> Loaded;
			while (bWriting)
			{
				// A failed load, or any content other than one of the two complete versions,
				// counts as a bad read.
				if (!FFileHelper::LoadFileToArray(Loaded, *File) || (Loaded != Contents[0] && Loaded != Contents[1]))
				{
					++BadReads;
				}
			}
		});
	for (int32 Round = 0; Round < 100; ++Round)
	{
		// Alternates the two contents 100 times while the reader loops.
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(Contents[Round % 2], *File));
	}
	bWriting = false;
	Reader.join();

	EXPECT_EQ(BadReads.load(), 0);
	EXPECT_EQ(CountEntries(Temp.Path()), 1u);
}

TEST(FileHelperTest, LoadFileToStringFollowsTheByteOrderMark)
{
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		const TCHAR* Expected;
	};
	// Without a byte order mark the bytes are read as UTF-8; invalid UTF-8, including a lone
	// Latin-1 byte, becomes U+FFFD; a trailing odd byte in UTF-16 is dropped; the mark itself
	// never appears in the text.
	const FCase Cases[] = {
		{"utf8 without bom", "h\xC3\xA9llo \xF0\x9F\x98\x80", TEXT("h\u00E9llo \U0001F600")},
		{"utf8 bom", "\xEF\xBB\xBFh\xC3\xA9", TEXT("h\u00E9")},
		{"utf16le bom", std::string("\xFF\xFEh\0\xE9\0=\xD8\0\xDE", 10), TEXT("h\u00E9\U0001F600")},
		{"utf16be bom", std::string("\xFE\xFF\0h\0\xE9\xD8=\xDE\0", 10), TEXT("h\u00E9\U0001F600")},
		{"utf16le odd byte dropped", std::string("\xFF\xFEh\0i", 5), TEXT("h")},
		{"invalid utf8",
		 "a\xFF"
		 "b\xC3",
		 TEXT("a\uFFFDb\uFFFD")},
		{"ansi latin1 byte", "caf\xE9", TEXT("caf\uFFFD")},
		{"bom only", "\xEF\xBB\xBF", TEXT("")},
		{"empty", "", TEXT("")},
		{"crlf kept", "a\r\nb", TEXT("a\r\nb")},
	};
	FTemporaryDirectory Temp;
	for (const FCase& Case : Cases)
	{
		WriteBytes(Temp.Path() / "Text.txt", Case.Bytes);
		// Starts as "previous" so that the empty cases show loading replaces the old text.
		FString Loaded(TEXT("previous"));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *(Temp / "Text.txt"))) << Case.Name;
		EXPECT_TRUE(Loaded.Equals(Case.Expected, ESearchCase::CaseSensitive))
			<< Case.Name << ": " << TCHAR_TO_UTF8(*Loaded);
	}
}

TEST(FileHelperTest, SaveStringToFileWritesTheChosenEncoding)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		EEncodingOptions Encoding;
		std::string Bytes;
		bool bRoundTrips;
	};
	// AutoDetect writes plain bytes for ASCII text and little-endian UTF-16 with a mark otherwise;
	// ForceAnsi writes '?' for characters it cannot store, so that case does not round-trip.
	const FCase Cases[] = {
		{"auto ascii", TEXT("Key=1\r\n"), EEncodingOptions::AutoDetect, "Key=1\r\n", true},
		{"auto non-ascii", TEXT("\u00E9"), EEncodingOptions::AutoDetect, std::string("\xFF\xFE\xE9\0", 4), true},
		{"auto empty", TEXT(""), EEncodingOptions::AutoDetect, "", true},
		{"ansi", TEXT("a\u00E9\u20AC"), EEncodingOptions::ForceAnsi, "a??", false},
		{"unicode", TEXT("a\U0001F600"), EEncodingOptions::ForceUnicode,
		 std::string("\xFF\xFE"
					 "a\0=\xD8\0\xDE",
					 8),
		 true},
		{"utf8 bom", TEXT("\u00E9"), EEncodingOptions::ForceUTF8, "\xEF\xBB\xBF\xC3\xA9", true},
		{"utf8", TEXT("\u20AC"), EEncodingOptions::ForceUTF8WithoutBOM, "\xE2\x82\xAC", true},
	};
	FTemporaryDirectory Temp;
	for (const FCase& Case : Cases)
	{
		const FString File = Temp / "Out.txt";
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *File, Case.Encoding)) << Case.Name;
		EXPECT_EQ(ReadBytes(Temp.Path() / "Out.txt"), Case.Bytes) << Case.Name;

		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *File));
		// Each saved file is loaded back and must match the text exactly, except where bRoundTrips
		// is false.
		EXPECT_EQ(Loaded.Equals(Case.Text, ESearchCase::CaseSensitive), Case.bRoundTrips) << Case.Name;
	}
}
