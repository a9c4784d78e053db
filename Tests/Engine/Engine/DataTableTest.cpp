/*
 * Tests UDataTable row lookup and JSON asset loading with the FTestRow family of row structures.
 * DataTableTest builds a rooted table typed by FTestChildRow that holds one "Lobby" row, plus a
 * log capture whose LogDataTable lines the tests match by verbosity and text. Its destructor
 * unroots the table and marks it garbage. DataTableAssetTest points the project directory at a
 * temporary folder per process and test, writes JSON under Content/Tables, and loads it by its
 * /Game/Tables path. Each malformed case is expected to yield null.
 */
#include "EngineTestTypes.h"

#include "Engine/DataTable.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
class DataTableTest : public testing::Test
{
protected:
	DataTableTest()
	{
		// The table is rooted so that garbage collection during a test cannot reclaim it; the
		// destructor undoes this.
		Table = NewObject<UDataTable>(GetTransientPackage(), FName(TEXT("TestRows")));
		Table->AddToRoot();
		// RowStruct is set before AddRow. Lookups below as FTestRow or FTableRowBase return the
		// same pointer as the FTestChildRow lookup.
		Table->RowStruct = FTestChildRow::StaticStruct();
		FTestChildRow Lobby;
		Lobby.Label = TEXT("Lobby banner");
		Lobby.Value = 3;
		Lobby.Extra = 1.5f;
		Table->AddRow(FName(TEXT("Lobby")), Lobby);
	}

	~DataTableTest() override
	{
		Table->RemoveFromRoot();
		Table->MarkAsGarbage();
	}

	// True when the capture holds a LogDataTable line at this verbosity with this message.
	bool Logged(ELogVerbosity::Type Verbosity, const FString& Message) const
	{
		return Capture.Contains(FName(TEXT("LogDataTable")), Verbosity, *Message);
	}

	UDataTable* Table = nullptr;
	FOutputDeviceCapture Capture;
};
} // namespace

TEST_F(DataTableTest, FindsRowsAsTheirStructureOrABase)
{
	const FTestChildRow* Child = Table->FindRow<FTestChildRow>(FName(TEXT("Lobby")), TEXT("test"));
	ASSERT_NE(Child, nullptr);
	EXPECT_TRUE(Child->Label.Equals(TEXT("Lobby banner"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Child->Extra, 1.5f);

	// The lowercase "lobby" still finds "Lobby", because FName comparison ignores case.
	const FTestRow* AsBase = Table->FindRow<FTestRow>(FName(TEXT("lobby")), TEXT("test"));
	EXPECT_EQ(AsBase, Child) << "row names ignore case, and a base structure reads the same row";
	EXPECT_EQ(Table->FindRow<FTableRowBase>(FName(TEXT("Lobby")), TEXT("test")), Child);
	EXPECT_TRUE(Capture.GetLines().IsEmpty());
}

TEST_F(DataTableTest, AWrongRowTypeGivesNullWithAnError)
{
	// The expected messages embed the table's path name, so it is read once up front.
	const FString Path = Table->GetPathName();
	EXPECT_EQ(Table->FindRow<FUnrelatedRow>(FName(TEXT("Lobby")), TEXT("WrongType")), nullptr);
	EXPECT_TRUE(
		Logged(ELogVerbosity::Error,
			   TEXT("UDataTable::FindRow : 'WrongType' specified incorrect type for DataTable '") + Path + TEXT("'.")));

	// EmptyTable removes the FTestChildRow row, so the table now holds only one plain FTestRow.
	Table->RowStruct = FTestRow::StaticStruct();
	Table->EmptyTable();
	FTestRow Plain;
	Table->AddRow(FName(TEXT("Plain")), Plain);
	// Asking a base-typed table for a derived row fails the same way as an unrelated type, with
	// the same "incorrect type" error.
	EXPECT_EQ(Table->FindRow<FTestChildRow>(FName(TEXT("Plain")), TEXT("Derived")), nullptr)
		<< "a table of the base holds no derived rows";
	EXPECT_TRUE(
		Logged(ELogVerbosity::Error,
			   TEXT("UDataTable::FindRow : 'Derived' specified incorrect type for DataTable '") + Path + TEXT("'.")));

	// Clearing the capture means the check below sees only output from the call with
	// bWarnIfRowMissing set to false.
	Capture.Clear();
	EXPECT_EQ(Table->FindRow<FUnrelatedRow>(FName(TEXT("Plain")), TEXT("Quiet"), false), nullptr);
	EXPECT_TRUE(Capture.GetLines().IsEmpty()) << "no message when asked not to warn";
}

TEST_F(DataTableTest, MissingRowsWarnUnlessAskedNotTo)
{
	const FString Path = Table->GetPathName();
	EXPECT_EQ(Table->FindRow<FTestRow>(FName(TEXT("Hall")), TEXT("Banner")), nullptr);
	EXPECT_TRUE(
		Logged(ELogVerbosity::Warning,
			   TEXT("UDataTable::FindRow : 'Banner' requested row 'Hall' not in DataTable '") + Path + TEXT("'.")));
	// NAME_None takes its own path, reported as an "invalid row 'None'" rather than a row that is
	// "not in" the table.
	EXPECT_EQ(Table->FindRow<FTestRow>(NAME_None, TEXT("Banner")), nullptr);
	EXPECT_TRUE(Logged(ELogVerbosity::Warning,
					   TEXT("UDataTable::FindRow : 'Banner' requested invalid row 'None' from DataTable '") + Path +
						   TEXT("'.")));

	Capture.Clear();
	EXPECT_EQ(Table->FindRow<FTestRow>(FName(TEXT("Hall")), TEXT("Banner"), false), nullptr);
	EXPECT_TRUE(Capture.GetLines().IsEmpty());

	// This table has no RowStruct, so the lookup is an Error ("specified no row") rather than a
	// missing-row Warning.
	UDataTable* Untyped = NewObject<UDataTable>();
	EXPECT_EQ(Untyped->FindRow<FTestRow>(FName(TEXT("Lobby")), TEXT("NoStruct")), nullptr);
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("UDataTable::FindRow : 'NoStruct' specified no row for DataTable '") +
												 Untyped->GetPathName() + TEXT("'.")));
}

TEST_F(DataTableTest, RowHandlesLookUpThroughTheirTable)
{
	FDataTableRowHandle Handle;
	EXPECT_TRUE(Handle.IsNull());
	// A default handle has no table and a None name, and GetRow returns null without logging.
	EXPECT_EQ(Handle.GetRow<FTestRow>(TEXT("Empty")), nullptr);
	EXPECT_TRUE(Capture.GetLines().IsEmpty()) << "an empty handle is no error";

	Handle.RowName = FName(TEXT("Lobby"));
	EXPECT_FALSE(Handle.IsNull());
	// With a name but no table, the warning names the row and the context string.
	EXPECT_EQ(Handle.GetRow<FTestRow>(TEXT("NoTable")), nullptr);
	EXPECT_TRUE(
		Logged(ELogVerbosity::Warning, TEXT("FDataTableRowHandle::FindRow : No DataTable for row Lobby (NoTable).")));

	Handle.DataTable = Table;
	const FTestRow* Row = Handle.GetRow<FTestRow>(TEXT("Handle"));
	ASSERT_NE(Row, nullptr);
	EXPECT_EQ(Row->Value, 3);
	// The handle defers to the table's type check, so an unrelated row type gives null.
	EXPECT_EQ(Handle.GetRow<FUnrelatedRow>(TEXT("Handle")), nullptr);

	// The handle is a reflected structure, as editable properties hold it.
	UScriptStruct* HandleStruct = FDataTableRowHandle::StaticStruct();
	ASSERT_NE(HandleStruct, nullptr);
	EXPECT_NE(HandleStruct->FindPropertyByName(FName(TEXT("DataTable"))), nullptr);
	EXPECT_NE(HandleStruct->FindPropertyByName(FName(TEXT("RowName"))), nullptr);
}

namespace
{
/** Writes content assets into a project folder of the test's own. */
class DataTableAssetTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The pid and the test name keep parallel processes and tests out of each other's folders;
		// remove_all clears leftovers from an earlier run.
		const std::string Name = std::string("EngineTests-DataTable-") + std::to_string(getpid()) + "-" +
								 testing::UnitTest::GetInstance()->current_test_info()->name();
		ProjectDir = std::filesystem::temp_directory_path() / Name;
		std::filesystem::remove_all(ProjectDir);
		std::filesystem::create_directories(ProjectDir / "Content" / "Tables");
		// After this call, ProjectContentDir and /Game paths resolve inside the temporary folder.
		FPaths::SetProjectDir(FString(UTF8_TO_TCHAR(ProjectDir.string().c_str())));
	}

	void TearDown() override { std::filesystem::remove_all(ProjectDir); }

	UDataTable* LoadTable(const char* AssetName, const FString& Json)
	{
		// The asset /Game/Tables/Name is read from Content/Tables/Name.json. EXPECT is used
		// because gtest's ASSERT cannot return from a function that returns a value.
		const FString File = FPaths::ProjectContentDir() + TEXT("Tables/") + UTF8_TO_TCHAR(AssetName) + TEXT(".json");
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Json, *File));
		return LoadObject<UDataTable>(nullptr, *(FString(TEXT("/Game/Tables/")) + UTF8_TO_TCHAR(AssetName)));
	}

	std::filesystem::path ProjectDir;
	FOutputDeviceCapture Capture;
};
} // namespace

TEST_F(DataTableAssetTest, FillsRowsFromTheContentAsset)
{
	const FString RowStruct = FTestChildRow::StaticStruct()->GetPathName();
	UDataTable* Table =
		LoadTable("Banners", FString(TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"")) + RowStruct +
								 TEXT("\", \"Rows\": {\"Lobby\": {\"Label\": \"Lobby banner\", \"Value\": 3, "
									  "\"Extra\": 0.5}, \"Hall\": {\"Value\": -1}}}"));
	ASSERT_NE(Table, nullptr);
	EXPECT_EQ(Table->GetRowStruct(), FTestChildRow::StaticStruct());
	// Row names come back in the order they appear in the JSON, Lobby before Hall.
	EXPECT_EQ(Table->GetRowNames(), (TArray<FName>{FName(TEXT("Lobby")), FName(TEXT("Hall"))}));

	FDataTableRowHandle Handle;
	Handle.DataTable = Table;
	Handle.RowName = FName(TEXT("lobby"));
	const FTestChildRow* Lobby = Handle.GetRow<FTestChildRow>(TEXT("Asset"));
	ASSERT_NE(Lobby, nullptr);
	EXPECT_TRUE(Lobby->Label.Equals(TEXT("Lobby banner"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Lobby->Value, 3);
	EXPECT_EQ(Lobby->Extra, 0.5f);
	const FTestRow* Hall = Table->FindRow<FTestRow>(FName(TEXT("Hall")), TEXT("Asset"));
	ASSERT_NE(Hall, nullptr);
	EXPECT_EQ(Hall->Value, -1);
	// Hall gives only Value, so Label and Extra keep their defaults.
	EXPECT_TRUE(Hall->Label.IsEmpty()) << "a value missing from the asset keeps its default";
	EXPECT_EQ(Table->FindRow<FUnrelatedRow>(FName(TEXT("Hall")), TEXT("Asset"), false), nullptr);
}

TEST_F(DataTableAssetTest, AMalformedTableDoesNotLoad)
{
	const FString RowStruct = FTestRow::StaticStruct()->GetPathName();
	struct FCase
	{
		const char* Name;
		FString Json;
	};
	// Each case differs from a loadable table in one respect: no RowStruct, an unknown struct
	// path, a struct not derived from FTableRowBase, a row that is a number, a string where an
	// int32 belongs, and a member the loader does not know. Each case has its own asset name, so
	// the files do not collide.
	const FCase Cases[] = {
		{"NoRowStruct", TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"Rows\": {}}")},
		{"UnknownRowStruct",
		 TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"/Script/EngineTests.Nothing\"}")},
		{"NotARowStruct", FString(TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"")) +
							  FTestSaveNested::StaticStruct()->GetPathName() + TEXT("\"}")},
		{"RowNotAnObject", FString(TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"")) + RowStruct +
							   TEXT("\", \"Rows\": {\"Lobby\": 5}}")},
		{"ValueOfTheWrongKind", FString(TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"")) +
									RowStruct + TEXT("\", \"Rows\": {\"Lobby\": {\"Value\": \"three\"}}}")},
		{"UnknownMember", FString(TEXT("{\"Class\": \"/Script/Engine.DataTable\", \"RowStruct\": \"")) + RowStruct +
							  TEXT("\", \"Colums\": []}")},
	};
	for (const FCase& Case : Cases)
	{
		// Streaming the name labels which case failed.
		EXPECT_EQ(LoadTable(Case.Name, Case.Json), nullptr) << Case.Name;
	}
}
