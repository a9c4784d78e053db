/*
 * Reads short OBJ snippets and compares both the fast loader and OBJReference::Parse against
 * hand-written expected lists, bit for bit. Each FParseCase is turned into an FOBJData by
 * ExpectedModel and checked for every list. Further tests check that coordinates keep float
 * precision and that 60 generated models parse the same in both parsers.
 */
#include "OBJTestSupport.h"

#include <vector>

namespace
{
// The expected lists; indices are zero-based, with -1 for a field that is missing or resolves to
// -1.
struct FParseCase
{
	const char* Name;
	const char* Text;
	std::vector<FVector> Vertices;
	std::vector<FVector2D> UVs;
	std::vector<FVector> Normals;
	std::vector<int32> VertexIndices;
	std::vector<int32> UVIndices;
	std::vector<int32> NormalIndices;
};

// Copies the elements in order, so expected lists can be written as braced initialisers in the
// table.
template <typename ElementType> TArray<ElementType> ToTArray(const std::vector<ElementType>& Elements)
{
	TArray<ElementType> Result;
	for (const ElementType& Element : Elements)
	{
		Result.Add(Element);
	}
	return Result;
}

FOBJData ExpectedModel(const FParseCase& Case)
{
	FOBJData Data;
	Data.Vertices = ToTArray(Case.Vertices);
	Data.UVs = ToTArray(Case.UVs);
	Data.Normals = ToTArray(Case.Normals);
	Data.VertexIndices = ToTArray(Case.VertexIndices);
	Data.UVIndices = ToTArray(Case.UVIndices);
	Data.NormalIndices = ToTArray(Case.NormalIndices);
	return Data;
}

// A missing field reads as 0, and 0 - 1 gives -1 for each of the three corners.
const std::vector<int32> NoCornerIndices = {-1, -1, -1};
// A macro rather than a std::string, so that it joins adjacent string literals such as "f 1 2" in
// the table.
#define OBJ_TRIANGLE_POSITIONS "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
// The file's (0, 1, 0) reads as (0, 0, 1), because positions swap Y and Z.
const std::vector<FVector> TrianglePositions = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)};

// Faces fan from corner 0, so n corners give n - 2 triangles. In HugeIndicesSaturate, 99999999999
// and 2147483648 saturate to 2147483647, minus one. In TabsSeparateNothing, "v\t1\t2\t3" is a
// single token, and "1\t2" reads as 1. In NegativeIndicesCountOnlyWhatCameBefore, the second face
// sees 2 positions, so -3 resolves to -1. In NonFiniteReadsAsZero, 1e39 overflows a float and
// reads as zero.
const FParseCase ParseCases[] = {
	{"Position", "v 1 2 3", {FVector(1, 3, 2)}, {}, {}, {}, {}, {}},
	{"PositionFourthCoordinateIgnored", "v 1 2 3 1", {FVector(1, 3, 2)}, {}, {}, {}, {}, {}},
	{"ShortLinesIgnored", "v 1 2\nvt 1\nvn 1 2\nf", {}, {}, {}, {}, {}, {}},
	{"TexCoordUnchanged", "vt 0.25 0.75 0.5", {}, {FVector2D(0.25, 0.75)}, {}, {}, {}, {}},
	{"NormalTakesThePositionsAxes", "vn 0 1 0\nvn 1 2 3", {}, {}, {FVector(0, 0, 1), FVector(1, 3, 2)}, {}, {}, {}},
	{"QuadIsAFan",
	 "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4",
	 {FVector(0, 0, 0), FVector(1, 0, 0), FVector(1, 0, 1), FVector(0, 0, 1)},
	 {},
	 {},
	 {0, 1, 2, 0, 2, 3},
	 {-1, -1, -1, -1, -1, -1},
	 {-1, -1, -1, -1, -1, -1}},
	{"PentagonFanKeepsTheWinding",
	 "f 1 2 3 4 5",
	 {},
	 {},
	 {},
	 {0, 1, 2, 0, 2, 3, 0, 3, 4},
	 std::vector<int32>(9, -1),
	 std::vector<int32>(9, -1)},
	{"TwoCornersAddNothing", OBJ_TRIANGLE_POSITIONS "f 1 2", TrianglePositions, {}, {}, {}, {}, {}},
	{"NegativeIndicesCountBack",
	 OBJ_TRIANGLE_POSITIONS "f -3 -2 -1",
	 TrianglePositions,
	 {},
	 {},
	 {0, 1, 2},
	 NoCornerIndices,
	 NoCornerIndices},
	{"NegativeIndicesCountOnlyWhatCameBefore",
	 "v 0 0 0\nf -1 -1 -1\nv 1 1 1\nf -1 -2 -3",
	 {FVector(0, 0, 0), FVector(1, 1, 1)},
	 {},
	 {},
	 {0, 0, 0, 1, 0, -1},
	 std::vector<int32>(6, -1),
	 std::vector<int32>(6, -1)},
	{"NormalWithoutTexCoord",
	 OBJ_TRIANGLE_POSITIONS "vn 0 0 1\nvn 0 1 0\nf 1//2 2//2 3//2",
	 TrianglePositions,
	 {},
	 {FVector(0, 1, 0), FVector(0, 0, 1)},
	 {0, 1, 2},
	 NoCornerIndices,
	 {1, 1, 1}},
	{"FullTriplesAndExtraFields",
	 OBJ_TRIANGLE_POSITIONS "vt 0 0\nvt 1 1\nf 1/2/1 2/1/ 3/2/1/9",
	 TrianglePositions,
	 {FVector2D(0, 0), FVector2D(1, 1)},
	 {},
	 {0, 1, 2},
	 {1, 0, 1},
	 {0, -1, 0}},
	{"UpperCaseKeywords",
	 "V 1 2 3\nVT 0.5 0.5\nVn 0 0 1\nF 1/1/1 1/1/1 1/1/1",
	 {FVector(1, 3, 2)},
	 {FVector2D(0.5, 0.5)},
	 {FVector(0, 1, 0)},
	 {0, 0, 0},
	 {0, 0, 0},
	 {0, 0, 0}},
	{"TabsSeparateNothing", "v\t1\t2\t3\nv 1\t2 3 4\nf\t1 1 1", {FVector(1, 4, 3)}, {}, {}, {}, {}, {}},
	{"RunsOfSpaces", "   v   1    2  3   \n  f  1   1 1  ", {FVector(1, 3, 2)}, {}, {}, {0, 0, 0}, NoCornerIndices, NoCornerIndices},
	{"EveryLineEnd",
	 "v 1 2 3\r\nv 4 5 6\rv 7 8 9\n\n\r\nv 1 1 1",
	 {FVector(1, 3, 2), FVector(4, 6, 5), FVector(7, 9, 8), FVector(1, 1, 1)},
	 {},
	 {},
	 {},
	 {},
	 {}},
	{"Empty", "", {}, {}, {}, {}, {}, {}},
	{"OtherKeywordsIgnored",
	 "# v 1 2 3\no cube\ng side\ns 1\nusemtl red\nmtllib a.mtl\nl 1 2\np 1\nvp 1 2 3\nfo 1 2 3",
	 {},
	 {},
	 {},
	 {},
	 {},
	 {}},
	{"NumbersAsTheCLibraryReadsThem",
	 "v +1.5 0x10 -2.5e2\nv .5 5. 1.5abc\nv abc \t7 1e",
	 {FVector(1.5, -250, 16), FVector(0.5, 1.5, 5), FVector(0, 1, 7)},
	 {},
	 {},
	 {},
	 {},
	 {}},
	{"NonFiniteReadsAsZero",
	 "v nan inf -inf\nv 1e39 1 -1e39\nvt INFINITY 2",
	 {FVector(0, 0, 0), FVector(0, 0, 1)},
	 {FVector2D(0, 2)},
	 {},
	 {},
	 {},
	 {}},
	{"IndicesAsTheCLibraryReadsThem",
	 OBJ_TRIANGLE_POSITIONS "f +1 \t2 3abc\nf x 0 -",
	 TrianglePositions,
	 {},
	 {},
	 {0, 1, 2, -1, -1, -1},
	 std::vector<int32>(6, -1),
	 std::vector<int32>(6, -1)},
	{"HugeIndicesSaturate",
	 "f 99999999999 -99999999999 2147483648",
	 {},
	 {},
	 {},
	 {2147483646, -2147483647 - 1, 2147483646},
	 NoCornerIndices,
	 NoCornerIndices},
	{"OutOfRangeIndicesKept", OBJ_TRIANGLE_POSITIONS "f 1 2 7", TrianglePositions, {}, {}, {0, 1, 6}, NoCornerIndices, NoCornerIndices},
};

class OBJParseTableTest : public testing::TestWithParam<FParseCase>
{
};

// The loader and the reference must each match the table, not just each other.
TEST_P(OBJParseTableTest, ReadsTheListsAndAgreesWithTheReference)
{
	const FParseCase& Case = GetParam();
	const FString Text = OBJTest::FromUtf8(Case.Text);

	FOBJData Fast;
	OBJLoader::LoadOBJFromMemory(Text, Fast);
	FOBJData Reference;
	OBJReference::Parse(Text, Reference);

	SCOPED_TRACE(Case.Name);
	OBJTest::ExpectSameModel(Fast, ExpectedModel(Case));
	OBJTest::ExpectSameModel(Reference, ExpectedModel(Case));
}

INSTANTIATE_TEST_SUITE_P(Snippets, OBJParseTableTest, testing::ValuesIn(ParseCases),
						 [](const testing::TestParamInfo<FParseCase>& Info) { return std::string(Info.param.Name); });

// The values are parsed to float and then widened, so they equal 0.1f rather than 0.1; Y and Z are
// swapped as usual.
TEST(OBJParseTest, CoordinatesAreSinglePrecision)
{
	FOBJData Data;
	OBJLoader::LoadOBJFromMemory(TEXT("v 0.1 0.2 0.3\nvt 0.7 0.9"), Data);
	ASSERT_EQ(Data.Vertices.Num(), 1);
	EXPECT_EQ(Data.Vertices[0], FVector(0.1f, 0.3f, 0.2f));
	ASSERT_EQ(Data.UVs.Num(), 1);
	EXPECT_EQ(Data.UVs[0], FVector2D(0.7f, 0.9f));
}

TEST(OBJParseTest, GeneratedModelsAgreeWithTheReference)
{
	for (uint32 Seed = 1; Seed <= 60; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		const FString Text = OBJTest::FromUtf8(OBJTest::GenerateModel(Seed, 300));
		FOBJData Fast;
		OBJLoader::LoadOBJFromMemory(Text, Fast);
		FOBJData Reference;
		OBJReference::Parse(Text, Reference);
		OBJTest::ExpectSameModel(Fast, Reference);
		// Stops at the first seed that differs, so its trace stays the only one reported.
		if (HasFailure())
		{
			return;
		}
	}
}
} // namespace
#undef OBJ_TRIANGLE_POSITIONS
