/*
 * Tests OBJLoader's file entry points. Every supported text encoding must give the same model as
 * the in-memory load. Files with invalid UTF-8 and embedded NUL bytes, and every file of the
 * fuzzer's seed corpus, must agree with OBJReference::LoadFile. A missing file must be reported
 * correctly by both the synchronous and the asynchronous load. Log output is captured so LogTemp
 * errors and warnings can be counted.
 */
#include "Misc/OutputDeviceCapture.h"
#include "OBJTestSupport.h"

namespace
{
const char* const TriangleModel = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.5 0.25\nf 1/1 2/1 3/1\n";

std::string Utf16(const std::string& Ascii, bool bBigEndian)
{
	// Writes the byte order mark chosen by bBigEndian, then each ASCII character as two bytes,
	// with the zero byte first for big-endian and second for little-endian.
	std::string Bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
	for (const char Char : Ascii)
	{
		Bytes += bBigEndian ? std::string{'\0', Char} : std::string{Char, '\0'};
	}
	return Bytes;
}

int32 CountLogTempLines(const FOutputDeviceCapture& Log, ELogVerbosity::Type Verbosity)
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// The bool adds 1 only when both the category and the verbosity match.
		Count += Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == Verbosity;
	}
	return Count;
}

TEST(OBJFileTest, EveryTextEncodingReadsAsTheEngineReadsText)
{
	OBJTest::FModelFolder Folder;
	const struct
	{
		const char* Name;
		std::string Bytes;
	} Files[] = {
		{"utf8.obj", TriangleModel},
		{"utf8-bom.obj", "\xEF\xBB\xBF" + std::string(TriangleModel)},
		{"utf16le.obj", Utf16(TriangleModel, false)},
		{"utf16be.obj", Utf16(TriangleModel, true)},
		{"utf16le-odd.obj", Utf16(TriangleModel, false) + "v"},
	};
	FOBJData Expected;
	// The in-memory load of the plain text is the expected model for every encoding.
	OBJLoader::LoadOBJFromMemory(OBJTest::FromUtf8(TriangleModel), Expected);
	ASSERT_EQ(Expected.Vertices.Num(), 3);

	for (const auto& File : Files)
	{
		SCOPED_TRACE(File.Name);
		const FString Path = Folder.Write(File.Name, File.Bytes);
		FOBJData Data;
		EXPECT_TRUE(OBJLoader::LoadOBJFromFile(Path, Data));
		OBJTest::ExpectSameModel(Data, Expected);
	}
}

TEST(OBJFileTest, GeneratedFilesWithStrayBytesAgreeWithTheReference)
{
	OBJTest::FModelFolder Folder;
	for (uint32 Seed = 100; Seed < 120; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		std::string Bytes = OBJTest::GenerateModel(Seed, 200);
		// Invalid UTF-8 of every kind: a lone continuation, a truncated sequence, an overlong NUL, a surrogate.
		Bytes.insert(Bytes.size() / 3, "\x80v 1 2 3\n\xE2\x82 v 4 5 6\n\xC0\x80 1\n\xED\xA0\x80");
		// The explicit length of 18 keeps the embedded NUL bytes that a C-string constructor would
		// stop at.
		Bytes.insert(Bytes.size() / 2, std::string("\0v 1 2 3\nv 1\0 2 3\n", 18));
		const FString Path = Folder.Write("model.obj", Bytes);
		FOBJData Fast;
		ASSERT_TRUE(OBJLoader::LoadOBJFromFile(Path, Fast));
		FOBJData Reference;
		ASSERT_TRUE(OBJReference::LoadFile(Path, Reference));
		OBJTest::ExpectSameModel(Fast, Reference);
	}
}

TEST(OBJFileTest, TheFuzzersSeedFilesAgreeWithTheReference)
{
	int32 Files = 0;
	// Every entry in the corpus folder is loaded; the final count check fails if the folder is
	// empty.
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(VANTORO_OBJ_CORPUS_DIR))
	{
		SCOPED_TRACE(Entry.path().filename().string());
		const FString Path = OBJTest::FromUtf8(Entry.path().string());
		FOBJData Fast;
		ASSERT_TRUE(OBJLoader::LoadOBJFromFile(Path, Fast));
		FOBJData Reference;
		ASSERT_TRUE(OBJReference::LoadFile(Path, Reference));
		OBJTest::ExpectSameModel(Fast, Reference);
		++Files;
	}
	EXPECT_GT(Files, 0);
}

TEST(OBJFileTest, MissingFileLogsOneErrorAndLeavesTheOutputAlone)
{
	OBJTest::FModelFolder Folder;
	const FString Path = Folder.PathOf("missing.obj");
	FOBJData Data;
	// A sentinel entry that must survive the failed load unchanged.
	Data.VertexIndices.Add(7);

	FOutputDeviceCapture Log;
	EXPECT_FALSE(OBJLoader::LoadOBJFromFile(Path, Data));
	EXPECT_TRUE(Log.Contains(TEXT("LogTemp"), ELogVerbosity::Error, *(TEXT("Failed to load file: ") + Path)));
	EXPECT_EQ(CountLogTempLines(Log, ELogVerbosity::Error), 1);
	EXPECT_EQ(CountLogTempLines(Log, ELogVerbosity::Warning), 0);
	ASSERT_EQ(Data.VertexIndices.Num(), 1);
	EXPECT_EQ(Data.VertexIndices[0], 7);
}

TEST(OBJFileTest, AsyncLoadYieldsTheModelAndSaysSo)
{
	OBJTest::FModelFolder Folder;
	const FString Path = Folder.Write("model.obj", TriangleModel);
	FOBJData Expected;
	// The synchronous result serves as the expected model for the asynchronous load.
	ASSERT_TRUE(OBJLoader::LoadOBJFromFile(Path, Expected));

	FOutputDeviceCapture Log;
	OBJLoader Loader;
	TFuture<FOBJData> Future = Loader.LoadOBJFromFileAsync(Path);
	OBJTest::ExpectSameModel(Future.Get(), Expected);
	// A successful load is logged at Warning verbosity, and no error may appear.
	EXPECT_TRUE(Log.Contains(TEXT("LogTemp"), ELogVerbosity::Warning, *(TEXT("Loaded OBJ file: ") + Path)));
	EXPECT_EQ(CountLogTempLines(Log, ELogVerbosity::Error), 0);
}

TEST(OBJFileTest, AsyncLoadOfAMissingFileYieldsAnEmptyModelAndOnlyTheError)
{
	OBJTest::FModelFolder Folder;
	const FString Path = Folder.PathOf("missing.obj");

	FOutputDeviceCapture Log;
	OBJLoader Loader;
	TFuture<FOBJData> Future = Loader.LoadOBJFromFileAsync(Path);
	// Get blocks until the load finishes; a missing file yields a default-constructed model.
	const FOBJData& Data = Future.Get();
	OBJTest::ExpectSameModel(Data, FOBJData());
	EXPECT_EQ(CountLogTempLines(Log, ELogVerbosity::Error), 1);
	EXPECT_EQ(CountLogTempLines(Log, ELogVerbosity::Warning), 0);
}
} // namespace
