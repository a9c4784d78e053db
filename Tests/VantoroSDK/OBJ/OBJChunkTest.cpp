/*
 * Tests that VantoroOBJ::ParseOBJText gives the same model however the text is split into chunks,
 * and whether the chunks are parsed on one thread or many, with OBJReference::Parse as the
 * expected result. Hand-written cases put the natural split inside a face line, inside a number,
 * between CR and LF, and after negative indices. A sweep then runs growing chunk sizes over
 * generated models. A last test checks that the triangle limit refuses a text without touching the
 * output.
 */
#include "OBJTestSupport.h"
#include "Utils/OBJLoaderParser.h"

#include <limits>
#include <string>

namespace
{
/** The text parsed in chunks of ChunkBytes, on one thread or on many. */
FOBJData ParseInChunks(const std::string& Text, int64 ChunkBytes, bool bSingleThread)
{
	VantoroOBJ::FOBJParseOptions Options;
	Options.ChunkBytes = ChunkBytes;
	Options.bSingleThread = bSingleThread;
	FOBJData Data;
	// The parse must report success; the data is returned in any case so the caller's comparison
	// still runs.
	EXPECT_TRUE(VantoroOBJ::ParseOBJText(reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()),
										 Data, Options)
					.bParsed);
	return Data;
}

FOBJData ParseWhole(const std::string& Text)
{
	// The largest int64 as chunk size keeps the whole text in one chunk.
	return ParseInChunks(Text, std::numeric_limits<int64>::max(), true);
}

struct FBoundaryCase
{
	const char* Name;
	const char* Text;
	/** Where the first chunk would end if no line had to be kept whole. */
	const char* SplitBefore;
};

// The offset of SplitBefore, found by searching the text, becomes ChunkBytes; "3456 7.5" cuts
// 0.123456 after "0.12", for example.
const FBoundaryCase BoundaryCases[] = {
	{"InsideAFaceLine", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3 4\nf 4 3 2\n", "3 4\nf 4"},
	{"InsideANumber", "v 0.123456 7.5 8\nv 1.25 -3.75 2\nvt 0.5 0.25\nf 1/1 2/1 1/1\n", "3456 7.5"},
	{"BetweenCRAndLF", "v 1 2 3\r\nv 4 5 6\r\nvn 0 0 1\r\nf 1//1 2//1 1//1\r\n", "\nv 4"},
	{"AfterANegativeIndex", "v 1 2 3\nv 4 5 6\nvt 0 1\nvn 1 0 0\nf -2/-1/-1 -1/-1/-1 -2\nv 7 8 9\nf -1 -2 -3\n",
	 "\nv 7 8 9"},
};

class OBJChunkBoundaryTest : public testing::TestWithParam<FBoundaryCase>
{
};

TEST_P(OBJChunkBoundaryTest, GivesWhatOnePassGives)
{
	const std::string Text = GetParam().Text;
	// The first occurrence is used, so each SplitBefore must first appear at the intended place.
	const size_t Split = Text.find(GetParam().SplitBefore);
	ASSERT_NE(Split, std::string::npos);
	FOBJData Reference;
	OBJReference::Parse(OBJTest::FromUtf8(Text), Reference);
	// Makes sure the reference has faces, so agreement cannot come from two empty models.
	ASSERT_GT(Reference.VertexIndices.Num(), 0);
	OBJTest::ExpectSameModel(ParseWhole(Text), Reference);
	for (const bool bSingleThread : {true, false})
	{
		SCOPED_TRACE(bSingleThread ? "one thread" : "many threads");
		OBJTest::ExpectSameModel(ParseInChunks(Text, static_cast<int64>(Split), bSingleThread), Reference);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, OBJChunkBoundaryTest, testing::ValuesIn(BoundaryCases),
						 [](const testing::TestParamInfo<FBoundaryCase>& Info) { return std::string(Info.param.Name); });

TEST(OBJChunkTest, EveryChunkSizeOnOneThreadAndOnManyGivesTheSameModel)
{
	for (uint32 Seed = 200; Seed < 206; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		const std::string Text = OBJTest::GenerateModel(Seed, 120);
		FOBJData Reference;
		OBJReference::Parse(OBJTest::FromUtf8(Text), Reference);
		// Steps by 1 + ChunkBytes / 8: sizes 1 to 8 one at a time, then 10, 12, 14, 16, 19,
		// growing about an eighth each step.
		for (int64 ChunkBytes = 1; ChunkBytes <= static_cast<int64>(Text.size()); ChunkBytes += 1 + ChunkBytes / 8)
		{
			SCOPED_TRACE(testing::Message() << "chunks of " << ChunkBytes);
			OBJTest::ExpectSameModel(ParseInChunks(Text, ChunkBytes, false), Reference);
			OBJTest::ExpectSameModel(ParseInChunks(Text, ChunkBytes, true), Reference);
			// Stops at the first failure instead of repeating it for every later size.
			if (HasFailure())
			{
				return;
			}
		}
	}
}

TEST(OBJChunkTest, ATextOverTheTriangleLimitIsRefusedAndLeavesTheModelAlone)
{
	// The five-index face gives 3 triangles, the three-index face 1 and the two-index face none, 4
	// in all, so a limit of 3 refuses the text and 4 accepts it.
	const std::string Text = "v 0 0 0\nf 1 1 1 1 1\nf 1 1 1\nf 1 1\n";
	for (const int64 MaxTriangles : {3, 4})
	{
		SCOPED_TRACE(MaxTriangles);
		FOBJData Data;
		Data.UVIndices.Add(5);
		VantoroOBJ::FOBJParseOptions Options;
		Options.MaxTriangles = MaxTriangles;
		Options.ChunkBytes = 4;
		const VantoroOBJ::FOBJParseResult Result = VantoroOBJ::ParseOBJText(
			reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()), Data, Options);
		EXPECT_EQ(Result.Triangles, 4);
		EXPECT_EQ(Result.bParsed, MaxTriangles == 4);
		EXPECT_EQ(Data.Vertices.Num(), MaxTriangles == 4 ? 1 : 0);
		EXPECT_EQ(Data.VertexIndices.Num(), MaxTriangles == 4 ? 12 : 0);
		// The pre-filled UV index is kept: 1 + 12 = 13 on success, and the single entry alone on
		// refusal, so parsing appends rather than replaces.
		EXPECT_EQ(Data.UVIndices.Num(), MaxTriangles == 4 ? 13 : 1);
		EXPECT_EQ(Data.UVIndices[0], 5);
	}
}
} // namespace
