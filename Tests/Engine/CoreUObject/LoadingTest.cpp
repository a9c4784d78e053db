/*
 * Tests loading assets from JSON files in a project folder made for each test. The LoadingTest
 * fixture creates a scratch folder with a Content subfolder, points the project directory at it,
 * writes assets as "<path>.json" under Content, and collects garbage after each test. The tests
 * cover reading properties by reflection, equivalent path forms, soft object paths, missing and
 * malformed files, paths that leave Content, reloading after collection, object names set in the
 * file, and JSON members that go to the object rather than to reflected properties.
 */
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"
#include "ScratchDirectory.h"

#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	class LoadingTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::filesystem::create_directories(Root / "Content");
			// The project directory is set with a trailing slash; each test's assets then resolve
			// under Root/Content.
			FPaths::SetProjectDir(FString(UTF8_TO_TCHAR((Root.string() + "/").c_str())));
		}

		// Collecting after each test removes the assets it loaded, so a later test reads its own
		// files instead of finding objects already in memory.
		void TearDown() override { CollectGarbage(); }

		void WriteAsset(const std::string& RelativePath, const std::string& Text)
		{
			// For example, "Data/Board" becomes Root/Content/Data/Board.json, which the path
			// "/Game/Data/Board" loads.
			const std::filesystem::path File = Root / "Content" / (RelativePath + ".json");
			std::filesystem::create_directories(File.parent_path());
			std::ofstream(File, std::ios::binary) << Text;
		}

		// Scratch is declared before Root because members are initialised in declaration order,
		// and Root refers to Scratch's path.
		FScratchDirectory Scratch{"CoreUObjectLoading"};
		const std::filesystem::path& Root = Scratch.Path();
	};

	// The expected values show that key matching ignores case ("count" sets Count), enumerator
	// names ignore case ("red" gives Red), unknown keys such as NotAProperty are skipped, and
	// Other loads the separate asset at that path.
	const char* FullAsset = R"({
		"Class": "/Script/CoreUObjectTests.TestAsset",
		"Properties": {
			"Title": "Stadium \u00e9 board",
			"count": 12,
			"Ratio": 0.25,
			"Precise": 1e-9,
			"bEnabled": true,
			"Tag": "Arena",
			"Label": "Shown",
			"Color": "red",
			"Legacy": "Legacy_Second",
			"Point": { "X": 4, "Label": "corner" },
			"Names": ["a", "b"],
			"Points": [ { "X": 1 }, { "Label": "second" } ],
			"Other": "/Game/Data/Other",
			"ComponentClass": "/Script/CoreUObjectTests.TestComponent",
			"NotAProperty": 1
		}
	})";
}

TEST_F(LoadingTest, PresentAssetIsReadByReflection)
{
	WriteAsset("Data/Board", FullAsset);
	WriteAsset("Data/Other", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Title": "other" } })");

	UTestAsset* Asset = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Board"));
	ASSERT_NE(Asset, nullptr);
	EXPECT_EQ(Asset->GetName(), TEXT("Board"));
	EXPECT_EQ(Asset->GetPathName(), TEXT("/Game/Data/Board.Board"));
	EXPECT_EQ(Asset->Title, FString(UTF8_TO_TCHAR("Stadium \xc3\xa9 board")));
	EXPECT_EQ(Asset->Count, 12);
	EXPECT_EQ(Asset->Ratio, 0.25f);
	EXPECT_EQ(Asset->Precise, 1e-9);
	EXPECT_TRUE(Asset->bEnabled);
	EXPECT_EQ(Asset->Tag, FName(TEXT("Arena")));
	EXPECT_EQ(Asset->Label.ToString(), TEXT("Shown"));
	EXPECT_EQ(Asset->Color, ETestColor::Red);
	EXPECT_EQ(Asset->Legacy, Legacy_Second);
	EXPECT_EQ(Asset->Point.X, 4);
	EXPECT_EQ(Asset->Point.Label, TEXT("corner"));
	EXPECT_EQ(Asset->Names, (TArray<FString>{TEXT("a"), TEXT("b")}));
	ASSERT_EQ(Asset->Points.Num(), 2);
	EXPECT_EQ(Asset->Points[0].X, 1);
	// The first point gives only X, so its Label keeps the structure's default "origin".
	EXPECT_EQ(Asset->Points[0].Label, TEXT("origin"));
	EXPECT_EQ(Asset->Points[1].Label, TEXT("second"));
	ASSERT_NE(Asset->Other, nullptr);
	EXPECT_EQ(Asset->Other->Title, TEXT("other"));
	EXPECT_EQ(Asset->ComponentClass.Get(), UTestComponent::StaticClass());
	EXPECT_EQ(Asset->PostLoadCalls, 1);
	EXPECT_TRUE(Asset->HasAnyFlags(RF_WasLoaded | RF_LoadCompleted));

	// Every form of the path gives the same object, and nothing is read twice.
	EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Board.Board")), Asset);
	// The Class'path' form names the same object; none of these lookups reads the file again, as
	// the PostLoad count shows.
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("TestAsset'/Game/Data/Board.Board'")), Asset);
	UPackage* Package = LoadPackage(nullptr, TEXT("/Game/Data/Board"), LOAD_None);
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->IsFullyLoaded());
	EXPECT_EQ(StaticFindObject(UTestAsset::StaticClass(), Package, TEXT("Board"), false), Asset);
	EXPECT_EQ(Asset->PostLoadCalls, 1);
	// Asking for the wrong class at an existing path gives null.
	EXPECT_EQ(LoadObject<UTestComponent>(nullptr, TEXT("/Game/Data/Board")), nullptr);
}

TEST_F(LoadingTest, SoftObjectPathLoadsAPackagePath)
{
	WriteAsset("Vantoro/VantAPIData", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 9 } })");
	FSoftObjectPath Path;
	Path.SetPath(TEXT("/Game/Vantoro/VantAPIData"));
	EXPECT_EQ(Path.ToString(), TEXT("/Game/Vantoro/VantAPIData"));
	EXPECT_EQ(Path.GetLongPackageName(), TEXT("/Game/Vantoro/VantAPIData"));
	EXPECT_EQ(Path.ResolveObject(), nullptr);
	UObject* Loaded = Path.TryLoad();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(CastChecked<UTestAsset>(Loaded)->Count, 9);
	EXPECT_EQ(Path.ResolveObject(), Loaded);

	FSoftObjectPath Full(TEXT("/Game/Vantoro/VantAPIData.VantAPIData"));
	EXPECT_EQ(Full.GetAssetName(), TEXT("VantAPIData"));
	EXPECT_EQ(Full.TryLoad(), Loaded);
	EXPECT_EQ(FSoftObjectPath(Loaded), Full);

	TSoftObjectPtr<UTestAsset> Soft(Full);
	EXPECT_EQ(Soft.Get(), Loaded);

	FSoftObjectPath Empty;
	Empty.SetPath(TEXT("None"));
	EXPECT_TRUE(Empty.IsNull());
	EXPECT_EQ(Empty.TryLoad(), nullptr);
	EXPECT_TRUE(FSoftObjectPath(TEXT("NoLeadingSlash")).IsNull());
}

TEST_F(LoadingTest, MissingAssetGivesNull)
{
	EXPECT_EQ(LoadPackage(nullptr, TEXT("/Game/Nowhere/Missing"), LOAD_None), nullptr);
	EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("/Game/Nowhere/Missing")), nullptr);
	EXPECT_EQ(FSoftObjectPath(TEXT("/Game/Nowhere/Missing")).TryLoad(), nullptr);
	EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("")), nullptr);
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Game/Nowhere/Missing")), nullptr);
}

TEST_F(LoadingTest, MalformedAssetGivesNullAndLeavesNothingBehind)
{
	struct FCase
	{
		const char* What;
		std::string Text;
	};
	// Every case must fail and leave no object behind: 4294967296 does not fit an int32, "Crimson"
	// is a display name rather than an enumerator name, and the last case opens 100000 nested
	// arrays, which must fail instead of loading.
	const FCase Cases[] = {
		{"empty file", ""},
		{"not JSON", "Class = TestAsset"},
		{"trailing garbage", R"({ "Class": "/Script/CoreUObjectTests.TestAsset" } trailing)"},
		{"array at the top", R"([ "/Script/CoreUObjectTests.TestAsset" ])"},
		{"no class", R"({ "Properties": {} })"},
		{"class is no string", R"({ "Class": 7 })"},
		{"unknown class", R"({ "Class": "/Script/CoreUObjectTests.NoSuchClass" })"},
		{"abstract class", R"({ "Class": "/Script/CoreUObject.Object" })"},
		{"properties not an object", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": [] })"},
		{"string for a number", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": "12" } })"},
		{"fraction for an integer", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 1.5 } })"},
		{"integer out of range", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 4294967296 } })"},
		{"unknown enumerator", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Color": "Purple" } })"},
		{"display name for an enumerator", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Color": "Crimson" } })"},
		{"number for a bool", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "bEnabled": 1 } })"},
		{"array for a structure", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Point": [1] } })"},
		{"bad array element", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Names": ["a", 2] } })"},
		{"class outside the meta class", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "ComponentClass": "/Script/CoreUObjectTests.TestScorer" } })"},
		{"deep nesting", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Names": )" + std::string(100000, '[')},
	};
	for (const FCase& Case : Cases)
	{
		WriteAsset("Broken/Asset", Case.Text);
		// The same file is rewritten each round, so a failed load must not be remembered; the
		// corrected file below then loads at the same path.
		EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("/Game/Broken/Asset")), nullptr) << Case.What;
		EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Broken/Asset.Asset")), nullptr) << Case.What;
	}

	// The same path loads once the file is fixed.
	WriteAsset("Broken/Asset", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 1 } })");
	UTestAsset* Fixed = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Broken/Asset"));
	ASSERT_NE(Fixed, nullptr);
	EXPECT_EQ(Fixed->Count, 1);
}

TEST_F(LoadingTest, PathsOutsideTheContentFolderAreRefused)
{
	std::ofstream(Root / "Secret.json") << R"({ "Class": "/Script/CoreUObjectTests.TestAsset" })";
	// These paths climb out of Content, name nothing after /Game/, contain an empty segment, use
	// another root, or climb with backslashes; every one must be refused even though
	// Root/Secret.json exists.
	for (const TCHAR* Path : {TEXT("/Game/../Secret"), TEXT("/Game/./../Secret"), TEXT("/Game/"), TEXT("/Game//Secret"),
			 TEXT("/Other/Secret"), TEXT("/Game/a\\..\\..\\Secret")})
	{
		EXPECT_EQ(LoadPackage(nullptr, Path, LOAD_None), nullptr) << Utf8(Path);
	}
}

TEST_F(LoadingTest, UnreferencedAssetIsCollectedAndLoadsAgain)
{
	WriteAsset("Data/Texture", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 1 } })");
	// Only a weak pointer holds the asset, so collection removes it and its package; the next load
	// then reads the rewritten file and gives Count 2.
	TWeakObjectPtr<UTestAsset> Weak = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Texture"));
	ASSERT_TRUE(Weak.IsValid());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Game/Data/Texture")), nullptr);

	WriteAsset("Data/Texture", R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Properties": { "Count": 2 } })");
	UTestAsset* Again = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Texture"));
	ASSERT_NE(Again, nullptr);
	EXPECT_EQ(Again->Count, 2);
}

TEST_F(LoadingTest, NamedObjectAndMissingReferenceLoad)
{
	// With "Name" set the object is called Inner, so the bare package path finds nothing, and an
	// Other path with no file behind it leaves the reference null without failing the load.
	WriteAsset("Data/Named",
		R"({ "Class": "/Script/CoreUObjectTests.TestAsset", "Name": "Inner", "Properties": { "Other": "/Game/Data/Gone" } })");
	EXPECT_EQ(LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Named")), nullptr);
	UTestAsset* Inner = LoadObject<UTestAsset>(nullptr, TEXT("/Game/Data/Named.Inner"));
	ASSERT_NE(Inner, nullptr);
	EXPECT_EQ(Inner->Other, nullptr);
}

TEST_F(LoadingTest, UnreflectedMembersReachTheObjectAsJson)
{
	// Top-level keys other than Class and Properties reach the object itself, which records their
	// names in order and reads Extra into a structure.
	WriteAsset("Data/Custom", R"({ "Class": "/Script/CoreUObjectTests.TestCustomAsset", "Properties": { "Version": 2 },
		"Extra": { "X": 5, "Label": "side" }, "Note": [1, "two"] })");
	UTestCustomAsset* Custom = LoadObject<UTestCustomAsset>(nullptr, TEXT("/Game/Data/Custom"));
	ASSERT_NE(Custom, nullptr);
	EXPECT_EQ(Custom->Version, 2);
	EXPECT_EQ(Custom->Extra.X, 5);
	EXPECT_EQ(Custom->Extra.Label, TEXT("side"));
	EXPECT_EQ(Custom->UnreflectedNames, (TArray<FString>{TEXT("Extra"), TEXT("Note")}));

	// Data the object refuses fails the whole load.
	WriteAsset("Data/Refused", R"({ "Class": "/Script/CoreUObjectTests.TestCustomAsset", "Extra": { "X": "five" } })");
	EXPECT_EQ(LoadObject<UTestCustomAsset>(nullptr, TEXT("/Game/Data/Refused")), nullptr);
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Data/Refused.Refused")), nullptr);

	FTestPoint Point;
	// Key matching ignores case here too ("x" sets X); a top-level array or an unterminated object
	// is refused.
	EXPECT_TRUE(ImportStructFromAssetJson(FTestPoint::StaticStruct(), &Point, TEXT("{\"x\": 3}"), nullptr));
	EXPECT_EQ(Point.X, 3);
	EXPECT_FALSE(ImportStructFromAssetJson(FTestPoint::StaticStruct(), &Point, TEXT("[3]"), nullptr));
	EXPECT_FALSE(ImportStructFromAssetJson(FTestPoint::StaticStruct(), &Point, TEXT("{\"X\": 3"), nullptr));
}
