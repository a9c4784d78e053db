/*
 * Checks saving, loading, querying and deleting save games through UGameplayStatics slot
 * functions. SetUp points the project directory at a fresh temporary folder for each process and
 * test, and TearDown removes it. Tests round-trip a save game holding awkward strings and nested
 * data. They also write slot files by hand in the text format, a SaveGame 1 header, a Class= line
 * and Name=Value lines, to check that loading goes by property name. Missing, corrupt and foreign
 * content must load as null, and slot names that could reach outside the save folder are refused.
 */
#include "EngineTestTypes.h"

#include "HAL/PlatformFileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
/** Each test writes its save games under a project folder of its own. */
class SaveGameTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The process id and the test name keep concurrent runs and separate tests out of each
		// other's folders.
		const std::string Name = std::string("EngineTests-SaveGame-") + std::to_string(getpid()) + "-" +
								 testing::UnitTest::GetInstance()->current_test_info()->name();
		ProjectDir = std::filesystem::temp_directory_path() / Name;
		// Removing first clears anything left under the same name before the fresh folder is made.
		std::filesystem::remove_all(ProjectDir);
		std::filesystem::create_directories(ProjectDir);
		// Slot paths derive from the project's saved directory, so this must be set before any
		// slot call.
		FPaths::SetProjectDir(FString(UTF8_TO_TCHAR(ProjectDir.string().c_str())));
	}

	void TearDown() override { std::filesystem::remove_all(ProjectDir); }

	FString SlotFile(const TCHAR* Slot) const
	{
		// Builds the file a slot is expected at for user index 0, so tests can check it or write
		// it directly.
		return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), FString(Slot) + TEXT(".sav"));
	}

	static UTestSaveGame* MakeFilledSaveGame()
	{
		UTestSaveGame* SaveGame =
			Cast<UTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UTestSaveGame::StaticClass()));
		// The name holds quotes, a newline, a backslash and a non-ASCII letter. The tags include
		// an empty entry and a comma, and the note has parentheses and an equals sign. A
		// line-based Name=Value format must escape or quote all of these.
		SaveGame->PlayerName = TEXT("Zoë \"Z\" O'Hara\nsecond line \\ backslash");
		SaveGame->Score = -42;
		SaveGame->Ratio = 0.125f;
		SaveGame->bSoundOn = true;
		SaveGame->Region = FName(TEXT("EuropeWest"));
		SaveGame->Mood = ETestSaveMood::Tired;
		SaveGame->Tags = {TEXT("a"), TEXT(""), TEXT("c,d")};
		SaveGame->Nested.Note = TEXT("(nested) = text");
		SaveGame->Nested.Numbers = {1, -2, 3};
		SaveGame->SessionCounter = 7;
		return SaveGame;
	}

	std::filesystem::path ProjectDir;
};
} // namespace

TEST_F(SaveGameTest, RoundTripsEveryPropertyByName)
{
	ASSERT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr) << "the abstract base";
	ASSERT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);

	UTestSaveGame* Saved = MakeFilledSaveGame();
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Profile"), 0));
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("Profile"), 0));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Profile"), 0));
	EXPECT_TRUE(FPaths::FileExists(SlotFile(TEXT("Profile"))));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Profile"), 1)) << "another user's slot is another file";

	UTestSaveGame* Loaded = Cast<UTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("Profile"), 0));
	ASSERT_NE(Loaded, nullptr);
	// Loading builds a new object rather than returning the one that was saved.
	ASSERT_NE(Loaded, Saved);
	EXPECT_TRUE(Loaded->PlayerName.Equals(Saved->PlayerName, ESearchCase::CaseSensitive));
	EXPECT_EQ(Loaded->Score, -42);
	EXPECT_EQ(Loaded->Ratio, 0.125f);
	EXPECT_TRUE(Loaded->bSoundOn);
	EXPECT_EQ(Loaded->Region, FName(TEXT("EuropeWest")));
	EXPECT_EQ(Loaded->Mood, ETestSaveMood::Tired);
	ASSERT_EQ(Loaded->Tags.Num(), 3);
	EXPECT_TRUE(Loaded->Tags[2].Equals(TEXT("c,d"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Loaded->Tags[1].IsEmpty());
	EXPECT_TRUE(Loaded->Nested.Note.Equals(TEXT("(nested) = text"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Loaded->Nested.Numbers, (TArray<int32>{1, -2, 3}));
	EXPECT_EQ(Loaded->SessionCounter, 0) << "transient properties are not saved";

	// Deleting removes the file, so a second delete of the now-missing slot returns false.
	ASSERT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("Profile"), 0));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Profile"), 0));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Profile"), 0), nullptr);
	EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(TEXT("Profile"), 0));
}

TEST_F(SaveGameTest, ReadsPropertiesByNameWhateverTheirOrderOrPresence)
{
	// RemovedLongAgo names no property and is skipped, and the properties present may come in any
	// order.
	const FString Text = FString(TEXT("SaveGame 1\n")) + TEXT("Class=") + UTestSaveGame::StaticClass()->GetPathName() +
						 TEXT("\nRemovedLongAgo=12\nScore=5\nPlayerName=\"Ann\"\n");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *SlotFile(TEXT("Old"))));

	UTestSaveGame* Loaded = Cast<UTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("Old"), 0));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Score, 5);
	EXPECT_TRUE(Loaded->PlayerName.Equals(TEXT("Ann"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Loaded->Mood, ETestSaveMood::Calm) << "a property missing from the file keeps its default";
}

TEST_F(SaveGameTest, MissingCorruptAndForeignSlotsLoadAsNull)
{
	struct FCase
	{
		const char* Name;
		FString Content;
	};
	const FString SaveGameClass = UTestSaveGame::StaticClass()->GetPathName();
	// Every case must make the whole load return null. That includes a single bad line after a
	// valid header and class.
	const FCase Cases[] = {
		{"empty file", TEXT("")},
		{"no header", TEXT("hello world\n")},
		{"binary garbage", FString(TEXT("\x01\x02\xFF"))},
		{"header without class", TEXT("SaveGame 1\n")},
		{"unknown class", TEXT("SaveGame 1\nClass=/Script/EngineTests.NoSuchClass\n")},
		{"a class that is no save game",
		 FString(TEXT("SaveGame 1\nClass=")) + UNotASaveGame::StaticClass()->GetPathName() + TEXT("\n")},
		{"the abstract base",
		 FString(TEXT("SaveGame 1\nClass=")) + USaveGame::StaticClass()->GetPathName() + TEXT("\n")},
		{"a line without a value", FString(TEXT("SaveGame 1\nClass=")) + SaveGameClass + TEXT("\nScore\n")},
		{"a value of the wrong kind", FString(TEXT("SaveGame 1\nClass=")) + SaveGameClass + TEXT("\nScore=\"many\"\n")},
		{"a bad escape", FString(TEXT("SaveGame 1\nClass=")) + SaveGameClass + TEXT("\nPlayerName=\"a\\q\"\n")},
		{"trailing garbage after a value", FString(TEXT("SaveGame 1\nClass=")) + SaveGameClass + TEXT("\nScore=5 6\n")},
	};
	// A slot that was never written has no file and loads as null.
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("NeverWritten"), 0), nullptr);
	for (const FCase& Case : Cases)
	{
		// Each case overwrites the same Broken slot file, and a fresh capture is scoped to that
		// case's load.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Content, *SlotFile(TEXT("Broken")))) << Case.Name;
		FOutputDeviceCapture Capture;
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Broken"), 0), nullptr) << Case.Name;
	}
}

TEST_F(SaveGameTest, RefusesSlotNamesThatCouldLeaveTheFolder)
{
	UTestSaveGame* SaveGame = MakeFilledSaveGame();
	// The refused names are the empty name, dot-only names, either path separator, a drive-style
	// colon and a control character.
	const TCHAR* Refused[] = {TEXT(""),	   TEXT("."),	 TEXT(".."),	 TEXT("../Escaped"),
							  TEXT("a/b"), TEXT("a\\b"), TEXT("C:evil"), TEXT("tab\there")};
	for (const TCHAR* Slot : Refused)
	{
		FOutputDeviceCapture Capture;
		EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(SaveGame, Slot, 0)) << TCHAR_TO_UTF8(Slot);
		EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << TCHAR_TO_UTF8(Slot);
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << TCHAR_TO_UTF8(Slot);
		EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Slot, 0)) << TCHAR_TO_UTF8(Slot);
	}
	// The "../Escaped" case must not have written a file beside the SaveGames folder.
	EXPECT_FALSE(std::filesystem::exists(ProjectDir / "Saved" / "Escaped.sav"));
	EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, TEXT("Fine"), 0));
	// Dots inside a name and spaces are accepted, so the rule is not a blanket ban on dots.
	EXPECT_TRUE(UGameplayStatics::SaveGameToSlot(SaveGame, TEXT("Fine..name with spaces"), 0));
}
