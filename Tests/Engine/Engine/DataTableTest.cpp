#include "EngineTestTypes.h"

#include "Engine/DataTable.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
class DataTableTest : public testing::Test
{
protected:
	DataTableTest()
	{
		Table = NewObject<UDataTable>(GetTransientPackage(), FName(TEXT("TestRows")));
		Table->AddToRoot();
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

	const FTestRow* AsBase = Table->FindRow<FTestRow>(FName(TEXT("lobby")), TEXT("test"));
	EXPECT_EQ(AsBase, Child) << "row names ignore case, and a base structure reads the same row";
	EXPECT_EQ(Table->FindRow<FTableRowBase>(FName(TEXT("Lobby")), TEXT("test")), Child);
	EXPECT_TRUE(Capture.GetLines().IsEmpty());
}

TEST_F(DataTableTest, AWrongRowTypeGivesNullWithAnError)
{
	const FString Path = Table->GetPathName();
	EXPECT_EQ(Table->FindRow<FUnrelatedRow>(FName(TEXT("Lobby")), TEXT("WrongType")), nullptr);
	EXPECT_TRUE(
		Logged(ELogVerbosity::Error,
			   TEXT("UDataTable::FindRow : 'WrongType' specified incorrect type for DataTable '") + Path + TEXT("'.")));

	Table->RowStruct = FTestRow::StaticStruct();
	Table->EmptyTable();
	FTestRow Plain;
	Table->AddRow(FName(TEXT("Plain")), Plain);
	EXPECT_EQ(Table->FindRow<FTestChildRow>(FName(TEXT("Plain")), TEXT("Derived")), nullptr)
		<< "a table of the base holds no derived rows";
	EXPECT_TRUE(
		Logged(ELogVerbosity::Error,
			   TEXT("UDataTable::FindRow : 'Derived' specified incorrect type for DataTable '") + Path + TEXT("'.")));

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
	EXPECT_EQ(Table->FindRow<FTestRow>(NAME_None, TEXT("Banner")), nullptr);
	EXPECT_TRUE(Logged(ELogVerbosity::Warning,
					   TEXT("UDataTable::FindRow : 'Banner' requested invalid row 'None' from DataTable '") + Path +
						   TEXT("'.")));

	Capture.Clear();
	EXPECT_EQ(Table->FindRow<FTestRow>(FName(TEXT("Hall")), TEXT("Banner"), false), nullptr);
	EXPECT_TRUE(Capture.GetLines().IsEmpty());

	UDataTable* Untyped = NewObject<UDataTable>();
	EXPECT_EQ(Untyped->FindRow<FTestRow>(FName(TEXT("Lobby")), TEXT("NoStruct")), nullptr);
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("UDataTable::FindRow : 'NoStruct' specified no row for DataTable '") +
												 Untyped->GetPathName() + TEXT("'.")));
}

TEST_F(DataTableTest, RowHandlesLookUpThroughTheirTable)
{
	FDataTableRowHandle Handle;
	EXPECT_TRUE(Handle.IsNull());
	EXPECT_EQ(Handle.GetRow<FTestRow>(TEXT("Empty")), nullptr);
	EXPECT_TRUE(Capture.GetLines().IsEmpty()) << "an empty handle is no error";

	Handle.RowName = FName(TEXT("Lobby"));
	EXPECT_FALSE(Handle.IsNull());
	EXPECT_EQ(Handle.GetRow<FTestRow>(TEXT("NoTable")), nullptr);
	EXPECT_TRUE(
		Logged(ELogVerbosity::Warning, TEXT("FDataTableRowHandle::FindRow : No DataTable for row Lobby (NoTable).")));

	Handle.DataTable = Table;
	const FTestRow* Row = Handle.GetRow<FTestRow>(TEXT("Handle"));
	ASSERT_NE(Row, nullptr);
	EXPECT_EQ(Row->Value, 3);
	EXPECT_EQ(Handle.GetRow<FUnrelatedRow>(TEXT("Handle")), nullptr);

	// The handle is a reflected structure, as editable properties hold it.
	UScriptStruct* HandleStruct = FDataTableRowHandle::StaticStruct();
	ASSERT_NE(HandleStruct, nullptr);
	EXPECT_NE(HandleStruct->FindPropertyByName(FName(TEXT("DataTable"))), nullptr);
	EXPECT_NE(HandleStruct->FindPropertyByName(FName(TEXT("RowName"))), nullptr);
}
