/*
 * Tests FPaths path joining, the project folders derived from the root that the host sets, and
 * file and directory existence checks. It also covers directory-tree creation and deletion through
 * the platform file and making relative paths absolute. The fixture gives each test its own
 * temporary project root and restores the previous root afterwards, so tests that call
 * SetProjectDir leave nothing behind.
 */
#include "TemporaryDirectory.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{
/** Gives each test its own project folder and puts the previous one back afterwards. */
class PathsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		PreviousProjectDir = FPaths::ProjectDir();
		FPaths::SetProjectDir(Project.Text());
	}
	void TearDown() override { FPaths::SetProjectDir(PreviousProjectDir); }

	FTemporaryDirectory Project;
	FString PreviousProjectDir;
};

} // namespace

TEST(PathsCombineTest, OneSeparatorUnlessASideHasOne)
{
	struct FCase
	{
		const TCHAR* Left;
		const TCHAR* Right;
		const TCHAR* Expected;
	};
	// One separator is added only when neither side supplies one; "a/" + "/b" keeps both. A
	// trailing backslash counts as a separator, an empty left part returns the right unchanged,
	// and an empty right part still ends with a slash.
	const FCase Cases[] = {
		{TEXT("a"), TEXT("b"), TEXT("a/b")},
		{TEXT("a/"), TEXT("b"), TEXT("a/b")},
		{TEXT("a"), TEXT("/b"), TEXT("a/b")},
		{TEXT("a/"), TEXT("/b"), TEXT("a//b")},
		{TEXT("a\\"), TEXT("b"), TEXT("a\\b")},
		{TEXT(""), TEXT("b"), TEXT("b")},
		{TEXT(""), TEXT("/b"), TEXT("/b")},
		{TEXT("a"), TEXT(""), TEXT("a/")},
		{TEXT("a/"), TEXT(""), TEXT("a/")},
		{TEXT(""), TEXT(""), TEXT("")},
		{TEXT("/root/Saved/"), TEXT("VantoroSDK/Cache"), TEXT("/root/Saved/VantoroSDK/Cache")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Combined = FPaths::Combine(Case.Left, Case.Right);
		// Compared case-sensitively, so the case of each part must survive too.
		EXPECT_TRUE(Combined.Equals(Case.Expected, ESearchCase::CaseSensitive))
			<< "\"" << TCHAR_TO_UTF8(Case.Left) << "\" + \"" << TCHAR_TO_UTF8(Case.Right) << "\" gave \""
			<< TCHAR_TO_UTF8(*Combined) << "\"";
	}
}

TEST(PathsCombineTest, JoinsManyPartsOfEitherStringType)
{
	const FString Middle(TEXT("b/"));
	// Both string types mix; "b/" already ends with a separator, so none is added after it, and a
	// single part comes back unchanged.
	EXPECT_TRUE(FPaths::Combine(FString(TEXT("a")), Middle, TEXT("c"), TEXT("d.txt"))
					.Equals(TEXT("a/b/c/d.txt"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPaths::Combine(TEXT("only")).Equals(TEXT("only"), ESearchCase::CaseSensitive));
}

TEST_F(PathsTest, ProjectFoldersHangOffTheRootTheHostSets)
{
	const FString Root = Project.Text() + TEXT("/");
	EXPECT_TRUE(FPaths::ProjectDir().Equals(Root, ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPaths::ProjectSavedDir().Equals(Root + TEXT("Saved/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPaths::ProjectContentDir().Equals(Root + TEXT("Content/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FPaths::ProjectConfigDir().Equals(Root + TEXT("Config/"), ESearchCase::CaseSensitive));

	// "./" drops out and "Sub/../" cancels, leaving Game/ with one trailing slash.
	FPaths::SetProjectDir(Project.Text() + TEXT("/Game/./Sub/../"));
	EXPECT_TRUE(FPaths::ProjectDir().Equals(Root + TEXT("Game/"), ESearchCase::CaseSensitive));
}

TEST_F(PathsTest, RelativeProjectRootIsTakenFromTheWorkingDirectory)
{
	const fs::path Previous = fs::current_path();
	fs::current_path(Project.Path());
	FPaths::SetProjectDir(TEXT("MyGame"));
	// The working directory is restored before the check, so the root must be resolved when it is
	// set, not when it is read.
	fs::current_path(Previous);

	EXPECT_TRUE(FPaths::ProjectDir().Equals(Project.Text() + TEXT("/MyGame/"), ESearchCase::CaseSensitive));
}

TEST_F(PathsTest, FileAndDirectoryExistenceAreDistinct)
{
	fs::create_directories(Project.Path() / "Dir");
	WriteFile(Project.Path() / "File.bin");
	fs::create_symlink(Project.Path() / "File.bin", Project.Path() / "LinkToFile");
	fs::create_symlink(Project.Path() / "Missing", Project.Path() / "DanglingLink");

	struct FCase
	{
		const char* Name;
		bool bFile;
		bool bDirectory;
	};
	// Existence follows links: a link to a file counts as a file, a dangling link as nothing, and
	// a path below a file as neither.
	const FCase Cases[] = {
		{"Dir", false, true},			{"File.bin", true, false}, {"LinkToFile", true, false},
		{"DanglingLink", false, false}, {"Missing", false, false}, {"File.bin/Below", false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPaths::FileExists(Project / Case.Name), Case.bFile) << Case.Name;
		EXPECT_EQ(FPaths::DirectoryExists(Project / Case.Name), Case.bDirectory) << Case.Name;
	}
	// Combining with ProjectDir's trailing slash reaches the same file.
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(FPaths::ProjectDir(), TEXT("File.bin"))));
}

TEST_F(PathsTest, PlatformFileCreatesAndDeletesDirectoryTrees)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Deep = Project / "Saved/VantoroSDK/Cache";

	EXPECT_FALSE(PlatformFile.DirectoryExists(*Deep));
	EXPECT_TRUE(PlatformFile.CreateDirectoryTree(*Deep));
	EXPECT_TRUE(PlatformFile.DirectoryExists(*Deep));
	// Creating an existing tree again still succeeds.
	EXPECT_TRUE(PlatformFile.CreateDirectoryTree(*Deep));

	WriteFile(Project.Path() / "Blocker");
	// A file in the way makes creation fail and is left in place.
	EXPECT_FALSE(PlatformFile.CreateDirectoryTree(*(Project / "Blocker/Below")));
	EXPECT_TRUE(PlatformFile.FileExists(*(Project / "Blocker")));

	// A link inside the tree is removed without touching what it points to.
	fs::create_directories(Project.Path() / "Outside");
	WriteFile(Project.Path() / "Outside/Keep.txt");
	WriteFile(Project.Path() / "Saved/VantoroSDK/Cache/Cached");
	fs::create_symlink(Project.Path() / "Outside", Project.Path() / "Saved/VantoroSDK/Cache/Link");

	EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*(Project / "Saved/VantoroSDK")));
	EXPECT_FALSE(PlatformFile.DirectoryExists(*(Project / "Saved/VantoroSDK")));
	EXPECT_TRUE(PlatformFile.DirectoryExists(*(Project / "Saved")));
	EXPECT_TRUE(PlatformFile.FileExists(*(Project / "Outside/Keep.txt")));

	// Deleting a tree that is already gone reports success, and so does a regular-file path, which
	// is left in place.
	EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*(Project / "Saved/VantoroSDK")));
	EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*(Project / "Blocker")));
	EXPECT_TRUE(PlatformFile.FileExists(*(Project / "Blocker")));

	fs::create_symlink(Project.Path() / "Outside", Project.Path() / "LinkToOutside");
	// A link to a directory is not deleted through, and its target keeps its contents.
	EXPECT_FALSE(PlatformFile.DeleteDirectoryRecursively(*(Project / "LinkToOutside")));
	EXPECT_TRUE(PlatformFile.FileExists(*(Project / "Outside/Keep.txt")));
}

TEST(PathsConvertRelativePathToFullTest, TakesRelativePathsFromTheExecutablesFolderAndCleansEveryPath)
{
	// /proc/self/exe gives the running binary's path on Linux. Relative input is resolved against
	// that folder rather than the working directory, while absolute input is only cleaned.
	const FString BaseDir(fs::read_symlink("/proc/self/exe").parent_path().string().c_str());
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("Saved/./Logs/../VantoroSDK/a.key")),
			  BaseDir + TEXT("/Saved/VantoroSDK/a.key"));
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/project/Saved/../Content/x.json")),
			  TEXT("/project/Content/x.json"));
}
