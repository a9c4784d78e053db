/*
 * Checks that the OBJ loader refuses a model over the configured file-size or triangle limit with
 * exactly one Warning, leaving the caller's lists as they were, while a model at a limit loads.
 * FModelLimitsScope puts both limits into GConfig for the duration of a test, and FModelFolder
 * holds the model file that each case writes and then loads both synchronously and in the
 * background. A second suite shows that empty, zero and negative settings fall back to the
 * defaults. A third calls ParseOBJText directly with small options and checks the Warning text
 * that DescribeOBJRefusal gives for each limit.
 */
#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "OBJTestSupport.h"
#include "Utils/OBJLoaderParser.h"

#include <ostream>
#include <string>

namespace
{
/** [VantoroSDK] limits of the game config for one test; the config is read from its file again afterwards. */
class FModelLimitsScope
{
public:
	FModelLimitsScope(const TCHAR* MaxFileSize, const TCHAR* MaxTriangles)
	{
		GConfig->SetString(TEXT("VantoroSDK"), TEXT("MaxModelFileSize"), MaxFileSize, GGameIni);
		GConfig->SetString(TEXT("VantoroSDK"), TEXT("MaxModelTriangles"), MaxTriangles, GGameIni);
	}
	// Unloading the file throws away the values set in the constructor, so the scope has to
	// outlive every load the test makes.
	~FModelLimitsScope() { GConfig->UnloadFile(GGameIni); }
};

// Joins Count copies of Piece; a Count of zero or less gives an empty string.
std::string Repeat(const std::string& Piece, int32 Count)
{
	std::string Text;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Text += Piece;
	}
	return Text;
}

/** A text of exactly Size bytes: the model, then a comment to fill. */
std::string PaddedTo(const std::string& Model, size_t Size)
{
	// The '#' and the final '\n' take two bytes. For example, Triangle plus "f 1 2 3\n" is 32
	// bytes, so a Size of 4096 adds 4096 - 32 - 2 = 4062 'x' bytes.
	return Model + "#" + std::string(Size - Model.size() - 2, 'x') + "\n";
}

// Three positions in 24 bytes; every face in the tables points at them with 1-based indices.
const std::string Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

struct FHostileModel
{
	const char* Name;
	std::string Text;
	/** The Warning that refuses it, with %s for the path; null when it loads. */
	const TCHAR* Refusal;
	// Triangles the load yields, 0 when the model is refused, which gives 3 * Triangles corner
	// indices. OneHugeFace's 2000 corners fan into 2000 - 2 = 1998 triangles. The 2-, 1- and
	// 0-corner faces of the last case add none, so it sits at exactly 100.
	int32 Triangles;
};

// Limits of the table: 4096 bytes, 100 triangles.
const FHostileModel HostileModels[] = {
	{"AtTheSizeLimit", PaddedTo(Triangle + "f 1 2 3\n", 4096), nullptr, 1},
	{"OverTheSizeLimit", PaddedTo(Triangle + "f 1 2 3\n", 4097),
	 TEXT("OBJ model %s is 4097 bytes, more than MaxModelFileSize (4096 bytes); it is not loaded."), 0},
	{"AtTheTriangleLimit", Triangle + Repeat("f 1 2 3\n", 100), nullptr, 100},
	{"OverTheTriangleLimit", Triangle + Repeat("f 1 2 3\n", 101),
	 TEXT("OBJ model %s holds 101 triangles, more than MaxModelTriangles (100); it is not loaded."), 0},
	{"OneHugeFace", Triangle + "f" + Repeat(" 1", 2000) + "\n",
	 TEXT("OBJ model %s holds 1998 triangles, more than MaxModelTriangles (100); it is not loaded."), 0},
	{"ManyTinyFacesAndLinesThatAddNothing", Triangle + Repeat("f 1 2\nf 3\nf\n", 200) + Repeat("f 1 2 3\n", 100),
	 nullptr, 100},
};

// Counts Warning lines of every category, so any extra Warning from the load makes the count fail.
int32 CountWarnings(const FOutputDeviceCapture& Log)
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		Count += Line.Verbosity == ELogVerbosity::Warning ? 1 : 0;
	}
	return Count;
}

class OBJLimitsTest : public testing::TestWithParam<FHostileModel>
{
};

TEST_P(OBJLimitsTest, AModelOverALimitIsRefusedWithOneWarning)
{
	const FHostileModel& Model = GetParam();
	const FModelLimitsScope Limits(TEXT("4096"), TEXT("100"));
	OBJTest::FModelFolder Folder;
	const FString Path = Folder.Write("model.obj", Model.Text);

	FOutputDeviceCapture Log;
	FOBJData Data;
	// This seed element checks that the load appends to the lists, and that a refusal leaves the
	// single earlier index, hence the 1 + 3 * Triangles below.
	Data.VertexIndices.Add(7);
	const bool bLoaded = OBJLoader::LoadOBJFromFile(Path, Data);
	EXPECT_EQ(bLoaded, Model.Refusal == nullptr);
	EXPECT_EQ(Data.VertexIndices.Num(), 1 + 3 * Model.Triangles);
	// Three positions come from Triangle when the model loads; none are appended when it is
	// refused.
	EXPECT_EQ(Data.Vertices.Num(), Model.Refusal == nullptr ? 3 : 0);
	if (Model.Refusal != nullptr)
	{
		EXPECT_EQ(CountWarnings(Log), 1);
		EXPECT_TRUE(Log.Contains(TEXT("LogTemp"), ELogVerbosity::Warning, *FString(Model.Refusal).Replace(TEXT("%s"), *Path)));
	}
	else
	{
		EXPECT_EQ(CountWarnings(Log), 0);
	}

	// The background load gives an empty model for a refused file, and says it loaded only the others.
	FOutputDeviceCapture AsyncLog;
	OBJLoader Loader;
	TFuture<FOBJData> Future = Loader.LoadOBJFromFileAsync(Path);
	// The future yields a fresh FOBJData with no seed element, so a refused file gives 0 indices
	// here.
	EXPECT_EQ(Future.Get().VertexIndices.Num(), 3 * Model.Triangles);
	// Either way there is one Warning: the "Loaded OBJ file" line for a model that loads, or the
	// refusal for one that does not.
	EXPECT_EQ(CountWarnings(AsyncLog), 1);
	EXPECT_EQ(AsyncLog.Contains(TEXT("LogTemp"), ELogVerbosity::Warning, *(TEXT("Loaded OBJ file: ") + Path)),
			  Model.Refusal == nullptr);
}

// The case's Name becomes the test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(HostileModels, OBJLimitsTest, testing::ValuesIn(HostileModels),
						 [](const testing::TestParamInfo<FHostileModel>& Info) { return std::string(Info.param.Name); });

// The 4000003 corners fan into 4000001 triangles, one over the default of 4000000 expected in the
// Warning. Each setting applies to both limits at once.
TEST(OBJLimitsDefaultsTest, ALimitThatIsMissingOrNotAboveZeroTakesItsDefault)
{
	OBJTest::FModelFolder Folder;
	// Just over the default triangle limit, as one face in a file well under the default size limit.
	const FString Path = Folder.Write("model.obj", Triangle + "f" + Repeat(" 1", 4000003) + "\n");
	for (const TCHAR* Setting : {TEXT(""), TEXT("0"), TEXT("-5")})
	{
		// Tags any failure with the setting under test.
		SCOPED_TRACE(TCHAR_TO_UTF8(Setting));
		const FModelLimitsScope Limits(Setting, Setting);
		FOutputDeviceCapture Log;
		FOBJData Data;
		EXPECT_FALSE(OBJLoader::LoadOBJFromFile(Path, Data));
		EXPECT_TRUE(Log.Contains(
			TEXT("LogTemp"), ELogVerbosity::Warning,
			*FString::Printf(TEXT("OBJ model %s holds 4000001 triangles, more than MaxModelTriangles (4000000); it is "
								  "not loaded."),
							 *Path)));
	}
}

struct FRefusalCase
{
	const char* Name;
	std::string Text;
	/** Corner indices the model holds before the parse, whose new ones are appended. */
	int32 CornersBefore;
	// The limit expected to refuse the text, or None when it parses.
	VantoroOBJ::EOBJLimit Limit;
	/** The loader's Warning, with %s for the path; empty when the text loads. */
	const TCHAR* Warning;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const FRefusalCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Limits of the table: 3 triangles, 4 elements per list.
const FRefusalCase RefusalCases[] = {
	{"AtEveryLimit", Repeat("v 0 0 0\n", 4) + Repeat("vt 0 0\n", 4) + Repeat("vn 0 0 1\n", 4) + "f 1 2 3\n", 1,
	 VantoroOBJ::EOBJLimit::None, TEXT("")},
	{"Triangles", "v 0 0 0\nf 1 1 1 1 1 1\n", 0, VantoroOBJ::EOBJLimit::Triangles,
	 TEXT("OBJ model %s holds 4 triangles, more than MaxModelTriangles (3); it is not loaded.")},
	{"Positions", Repeat("v 0 0 0\n", 5), 0, VantoroOBJ::EOBJLimit::Positions,
	 TEXT("OBJ model %s holds 5 positions, more than a list holds (4); it is not loaded.")},
	{"TexCoords", "v 0 0 0\n" + Repeat("vt 0 0\n", 5), 0, VantoroOBJ::EOBJLimit::TexCoords,
	 TEXT("OBJ model %s holds 5 texture coordinates, more than a list holds (4); it is not loaded.")},
	{"Normals", "v 0 0 0\n" + Repeat("vn 0 0 1\n", 5), 0, VantoroOBJ::EOBJLimit::Normals,
	 TEXT("OBJ model %s holds 5 normals, more than a list holds (4); it is not loaded.")},
	{"Corners", "v 0 0 0\nf 1 1 1\nf 1 1 1\n", 0, VantoroOBJ::EOBJLimit::Corners,
	 TEXT("OBJ model %s needs 6 corner indices, more than a list holds (4); it is not loaded.")},
	{"CornersWithThoseAlreadyThere", "v 0 0 0\nf 1 1 1\n", 2, VantoroOBJ::EOBJLimit::Corners,
	 TEXT("OBJ model %s needs 5 corner indices, more than a list holds (4); it is not loaded.")},
	{"TrianglesBeforeTheLists", Repeat("v 0 0 0\n", 5) + "f 1 1 1 1 1 1\n", 0, VantoroOBJ::EOBJLimit::Triangles,
	 TEXT("OBJ model %s holds 4 triangles, more than MaxModelTriangles (3); it is not loaded.")},
};

class OBJRefusalTest : public testing::TestWithParam<FRefusalCase>
{
};

TEST_P(OBJRefusalTest, TheWarningNamesTheLimitThatRefusedTheModelWithItsOwnNumbers)
{
	const FRefusalCase& Case = GetParam();
	VantoroOBJ::FOBJParseOptions Options;
	// With these limits, AtEveryLimit holds 1 + 3 = 4 corners, while the Corners case needs 6 and
	// CornersWithThoseAlreadyThere needs 2 + 3 = 5. "f 1 1 1 1 1 1" fans into 4 triangles.
	// TrianglesBeforeTheLists is over both the triangle limit and the position limit, yet is
	// reported as a triangle refusal.
	Options.MaxTriangles = 3;
	Options.MaxListElements = 4;
	Options.ChunkBytes = 8;
	FOBJData Data;
	// Fills the list with CornersBefore zeros ahead of the parse, so those corners count against
	// MaxListElements.
	Data.VertexIndices.Init(0, Case.CornersBefore);

	const VantoroOBJ::FOBJParseResult Result = VantoroOBJ::ParseOBJText(
		reinterpret_cast<const uint8*>(Case.Text.data()), static_cast<int64>(Case.Text.size()), Data, Options);

	EXPECT_EQ(Result.bParsed, Case.Limit == VantoroOBJ::EOBJLimit::None);
	EXPECT_EQ(Result.Refusal.Limit, Case.Limit);
	const FString Path = TEXT("/Game/Models/Chair.obj");
	// Runs for None too, where the description must be the empty string.
	EXPECT_EQ(VantoroOBJ::DescribeOBJRefusal(Path, Result.Refusal), FString(Case.Warning).Replace(TEXT("%s"), *Path));
	if (!Result.bParsed)
	{
		EXPECT_EQ(Data.VertexIndices.Num(), Case.CornersBefore) << "a refused model leaves the lists alone";
		EXPECT_EQ(Data.Vertices.Num(), 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Limits, OBJRefusalTest, testing::ValuesIn(RefusalCases),
						 [](const testing::TestParamInfo<FRefusalCase>& Info) { return std::string(Info.param.Name); });
} // namespace
