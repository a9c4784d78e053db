/*
 * Tests the physical platform file: moving, deleting, size and symlink queries, and one-level
 * directory iteration. It also checks how a platform file installed over the physical one takes
 * over until it is destroyed. Every call goes through PlatformFile(), so whichever platform file
 * is currently installed is the one exercised. FRecordingVisitor collects each visited path with
 * its directory flag and can end an iteration early.
 */
#include "TemporaryDirectory.h"

#include "FailingPlatformFile.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	std::stringstream Text;
	Text << Stream.rdbuf();
	return Text.str();
}

// Asks the manager on every call, so a platform file installed later is the one returned.
IPlatformFile& PlatformFile()
{
	return FPlatformFileManager::Get().GetPlatformFile();
}

/** Records every entry; stops after StopAfter entries when that is positive. */
class FRecordingVisitor final : public IPlatformFile::FDirectoryVisitor
{
public:
	bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
	{
		Entries[std::string(TCHAR_TO_UTF8(FilenameOrDirectory))] = bIsDirectory;
		// Returning false ends the iteration, and with StopAfter at zero or below that never
		// happens. Keys are full paths, so a repeated path would overwrite rather than add an
		// entry.
		return StopAfter <= 0 || static_cast<int32>(Entries.size()) < StopAfter;
	}

	std::map<std::string, bool> Entries;
	int32 StopAfter = 0;
};
} // namespace

TEST(PlatformFileTest, MoveFileReplacesTheTargetAndKeepsNothingAtTheSource)
{
	FTemporaryDirectory Folder;
	WriteFile(Folder.Path() / "New.tmp", "new content");
	WriteFile(Folder.Path() / "Target", "old");

	// The destination comes first: this moves New.tmp onto Target, replacing its old content.
	EXPECT_TRUE(PlatformFile().MoveFile(*(Folder / "Target"), *(Folder / "New.tmp")));
	EXPECT_EQ(ReadFile(Folder.Path() / "Target"), "new content");
	EXPECT_FALSE(fs::exists(Folder.Path() / "New.tmp"));

	// A missing source fails without creating the destination.
	EXPECT_FALSE(PlatformFile().MoveFile(*(Folder / "Other"), *(Folder / "Missing")));
	EXPECT_FALSE(fs::exists(Folder.Path() / "Other"));

	fs::create_directories(Folder.Path() / "Dir");
	// A directory is refused both as destination and, below, as source; both sides stay as they
	// were.
	EXPECT_FALSE(PlatformFile().MoveFile(*(Folder / "Dir"), *(Folder / "Target")));
	EXPECT_FALSE(PlatformFile().MoveFile(*(Folder / "Moved"), *(Folder / "Dir")));
	EXPECT_TRUE(fs::is_directory(Folder.Path() / "Dir"));
	EXPECT_EQ(ReadFile(Folder.Path() / "Target"), "new content");
}

TEST(PlatformFileTest, APlatformFileSetInUseIsTheOneCalledUntilTheOneItWrapsIsSetBack)
{
	FTemporaryDirectory Folder;
	WriteFile(Folder.Path() / "From", "content");
	IPlatformFile& Physical = PlatformFile();
	EXPECT_EQ(Physical.GetLowerLevel(), nullptr);
	{
		// Constructing the wrapper installs it over the physical file, and destroying it at the
		// end of this scope puts the physical one back.
		FFailingPlatformFile AllMovesFail;
		EXPECT_EQ(&PlatformFile(), &AllMovesFail);
		EXPECT_EQ(AllMovesFail.GetLowerLevel(), &Physical);
		EXPECT_FALSE(PlatformFile().MoveFile(*(Folder / "To"), *(Folder / "From")));
		EXPECT_TRUE(PlatformFile().FileExists(*(Folder / "From")));
	}
	EXPECT_EQ(&PlatformFile(), &Physical);
	EXPECT_TRUE(PlatformFile().MoveFile(*(Folder / "To"), *(Folder / "From")));
}

TEST(PlatformFileTest, DeleteFileRemovesFilesAndLinksButNotDirectories)
{
	FTemporaryDirectory Folder;
	WriteFile(Folder.Path() / "File", "x");
	fs::create_directories(Folder.Path() / "Dir");
	fs::create_symlink(Folder.Path() / "File", Folder.Path() / "Link");

	// Deleting the link removes only the link, not the file it points to.
	EXPECT_TRUE(PlatformFile().DeleteFile(*(Folder / "Link")));
	EXPECT_TRUE(fs::exists(Folder.Path() / "File"));
	EXPECT_TRUE(PlatformFile().DeleteFile(*(Folder / "File")));
	EXPECT_FALSE(fs::exists(Folder.Path() / "File"));
	// A second delete of the same file fails, and so does deleting a directory.
	EXPECT_FALSE(PlatformFile().DeleteFile(*(Folder / "File")));
	EXPECT_FALSE(PlatformFile().DeleteFile(*(Folder / "Dir")));
	EXPECT_TRUE(fs::is_directory(Folder.Path() / "Dir"));
}

TEST(PlatformFileTest, FileSizeAndIsSymlinkTellRegularFilesFromEverythingElse)
{
	FTemporaryDirectory Folder;
	WriteFile(Folder.Path() / "File", "12345");
	fs::create_directories(Folder.Path() / "Dir");
	fs::create_symlink(Folder.Path() / "File", Folder.Path() / "Link");
	fs::create_symlink(Folder.Path() / "Missing", Folder.Path() / "Dangling");
	ASSERT_EQ(mkfifo((Folder.Path() / "Fifo").c_str(), 0600), 0);

	struct FEntry
	{
		const char* Name;
		int64 Size;
		ESymlinkResult Link;
	};
	// Size follows a link to a regular file, and anything that is not a regular file reports -1.
	// IsSymlink looks at the entry itself, so a dangling link still counts.
	const FEntry Entries[] = {
		{"File", 5, ESymlinkResult::NonSymlink},	 {"Dir", -1, ESymlinkResult::NonSymlink},
		{"Link", 5, ESymlinkResult::Symlink},		 {"Dangling", -1, ESymlinkResult::Symlink},
		{"Fifo", -1, ESymlinkResult::NonSymlink}, {"Missing", -1, ESymlinkResult::NonSymlink},
	};
	for (const FEntry& Entry : Entries)
	{
		SCOPED_TRACE(Entry.Name);
		EXPECT_EQ(PlatformFile().FileSize(*(Folder / Entry.Name)), Entry.Size);
		EXPECT_EQ(PlatformFile().IsSymlink(*(Folder / Entry.Name)), Entry.Link);
	}
}

TEST(PlatformFileTest, IterateDirectoryVisitsTheDirectEntriesWithTheirFullPaths)
{
	FTemporaryDirectory Folder;
	fs::create_directories(Folder.Path() / "Sub/Deeper");
	WriteFile(Folder.Path() / "A", "a");
	WriteFile(Folder.Path() / "Sub/Below", "b");

	FRecordingVisitor Visitor;
	// Only the direct entries come back: Sub/Below and Sub/Deeper are not visited.
	EXPECT_TRUE(PlatformFile().IterateDirectory(*Folder.Text(), Visitor));
	const std::string Root = Folder.Path().string();
	const std::map<std::string, bool> Expected = {{Root + "/A", false}, {Root + "/Sub", true}};
	EXPECT_EQ(Visitor.Entries, Expected);

	FRecordingVisitor Stopping;
	Stopping.StopAfter = 1;
	// A visitor that returns false makes the whole call return false after one entry.
	EXPECT_FALSE(PlatformFile().IterateDirectory(*Folder.Text(), Stopping));
	EXPECT_EQ(Stopping.Entries.size(), 1u);

	FRecordingVisitor Missing;
	// A missing path and a regular file both fail without visiting anything.
	EXPECT_FALSE(PlatformFile().IterateDirectory(*(Folder / "Missing"), Missing));
	EXPECT_FALSE(PlatformFile().IterateDirectory(*(Folder / "A"), Missing));
	EXPECT_TRUE(Missing.Entries.empty());
}
