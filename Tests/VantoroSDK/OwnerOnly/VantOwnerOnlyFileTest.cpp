// The owner-only writer, run twice in CI: in the plug-in's suite with the platform's own path (POSIX here), and in a
// suite of its own that compiles the writer with the engine's file layer, the path of platforms without POSIX calls
// (VANTORO_OWNER_ONLY_FILE_LAYER).

#include "FailingPlatformFile.h"
#include "ScratchDirectory.h"
#include "Utils/VantOwnerOnlyFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

#if defined(VANTORO_OWNER_ONLY_FILE_LAYER)
constexpr bool bFileLayer = true;
#else
constexpr bool bFileLayer = false;
#endif
// The file layer makes no promise about the mode: the saved folder's own access rules hold there.
constexpr bool bOwnerOnlyMode = !bFileLayer;

std::string ReadText(const fs::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

TArray<uint8> Bytes(const std::string& Text)
{
	TArray<uint8> Result;
	Result.Append(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
	return Result;
}

std::vector<std::string> EntriesOf(const fs::path& Folder)
{
	std::vector<std::string> Names;
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
	{
		Names.push_back(fs::relative(Entry.path(), Folder).string());
	}
	std::sort(Names.begin(), Names.end());
	return Names;
}

FString ToEngine(const fs::path& Path)
{
	return UTF8_TO_TCHAR(Path.string().c_str());
}

/** Which of the file layer's moves fails, as one fails on Windows while another process holds the file open. */
enum class EFailingMove
{
	None,
	/** The move of the temporary file to the path. */
	MoveIn,
	/** The write's first move, whatever it moves. */
	First,
};

struct FWriteCase
{
	const char* Name;
	VantOwnerOnlyFile::EExisting Existing;
	/** What is at the path before the write: nothing (null) or a world-readable file with this text. */
	const char* Before;
	/** What the file holds afterwards. */
	const char* After;
	EFailingMove FailingMove = EFailingMove::None;
	/** What the write returns. */
	bool bWritten = true;
};

void PrintTo(const FWriteCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

const FWriteCase WriteCases[] = {
	{"NewFileReplace", VantOwnerOnlyFile::EExisting::Replace, nullptr, "new secret"},
	{"NewFileKeep", VantOwnerOnlyFile::EExisting::Keep, nullptr, "new secret"},
	{"ReplacesAnOldFile", VantOwnerOnlyFile::EExisting::Replace, "old secret", "new secret"},
	{"KeepsAnOldFile", VantOwnerOnlyFile::EExisting::Keep, "old secret", "old secret"},
	{"OldFileStaysWhenTheMoveInFails", VantOwnerOnlyFile::EExisting::Replace, "old secret", "old secret",
	 EFailingMove::MoveIn, false},
	{"OldFileStaysWhenTheFirstMoveFails", VantOwnerOnlyFile::EExisting::Replace, "old secret", "old secret",
	 EFailingMove::First, false},
};

FFailingPlatformFile::FShouldFail MovesThatFail(EFailingMove FailingMove)
{
	if (FailingMove == EFailingMove::MoveIn)
	{
		return [](const TCHAR*, const TCHAR* From) { return FString(From).EndsWith(TEXT(".tmp")); };
	}
	return [bFirst = true](const TCHAR*, const TCHAR*) mutable { return std::exchange(bFirst, false); };
}

class VantOwnerOnlyFileTest : public testing::TestWithParam<FWriteCase>
{
};

TEST_P(VantOwnerOnlyFileTest, TheFileIsWholeOwnerOnlyAndAlone)
{
	const FWriteCase& Case = GetParam();
	if (Case.FailingMove != EFailingMove::None && !bFileLayer)
	{
		GTEST_SKIP() << "the POSIX path moves with rename(2) and link(2), not through the file layer's MoveFile";
	}
	const FScratchDirectory Scratch("VantOwnerOnlyFileTest");
	const fs::path Path = Scratch.Path() / "Secrets" / "Key.bin";
	fs::create_directories(Path.parent_path());
	if (Case.Before != nullptr)
	{
		std::ofstream(Path, std::ios::binary) << Case.Before;
		fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
								  fs::perms::others_read);
	}

	std::optional<FFailingPlatformFile> FailingMoves;
	if (Case.FailingMove != EFailingMove::None)
	{
		FailingMoves.emplace(MovesThatFail(Case.FailingMove));
	}

	EXPECT_EQ(VantOwnerOnlyFile::Write(ToEngine(Path), Bytes("new secret"), Case.Existing), Case.bWritten);

	EXPECT_EQ(ReadText(Path), Case.After);
	EXPECT_EQ(EntriesOf(Scratch.Path()), (std::vector<std::string>{"Secrets", "Secrets/Key.bin"}))
		<< "no temporary or set-aside file is left";
	if (bOwnerOnlyMode && std::string(Case.After) == "new secret")
	{
		EXPECT_EQ(fs::status(Path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
	}
}

INSTANTIATE_TEST_SUITE_P(Writes, VantOwnerOnlyFileTest, testing::ValuesIn(WriteCases),
						 [](const testing::TestParamInfo<FWriteCase>& Info) { return std::string(Info.param.Name); });

TEST(VantOwnerOnlyFileFailureTest, AFolderAtThePathStaysAndNoTemporaryFileIsLeft)
{
	const FScratchDirectory Scratch("VantOwnerOnlyFileTest");
	const fs::path Path = Scratch.Path() / "Key.bin";
	fs::create_directories(Path / "Inside");

	EXPECT_FALSE(VantOwnerOnlyFile::Write(ToEngine(Path), Bytes("new secret"), VantOwnerOnlyFile::EExisting::Replace));

	EXPECT_EQ(EntriesOf(Scratch.Path()), (std::vector<std::string>{"Key.bin", "Key.bin/Inside"}));
}

TEST(VantOwnerOnlyFileFailureTest, NothingIsWrittenUnderAFileThatIsNoFolder)
{
	const FScratchDirectory Scratch("VantOwnerOnlyFileTest");
	std::ofstream(Scratch.Path() / "NotAFolder") << "x";

	EXPECT_FALSE(VantOwnerOnlyFile::Write(ToEngine(Scratch.Path() / "NotAFolder" / "Key.bin"), Bytes("new secret"),
										  VantOwnerOnlyFile::EExisting::Replace));

	EXPECT_EQ(EntriesOf(Scratch.Path()), std::vector<std::string>{"NotAFolder"});
	EXPECT_EQ(ReadText(Scratch.Path() / "NotAFolder"), "x");
}
} // namespace
