#pragma once

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

/**
 * Makes the platform file's moves or opens fail, as a file that another process holds open makes them fail on
 * Windows. While it lives it is the platform file in use, wrapping the one that was (as the engine's pak and sandbox
 * files wrap theirs): every call goes on to that one, except the moves and opens its predicates pick, which fail and
 * touch nothing. The one that was in use is put back at destruction. Keep it on a test's stack, one at a time:
 *
 *     const FFailingPlatformFile AllMovesFail;
 *     const FFailingPlatformFile MovesInFail(
 *         [](const TCHAR* To, const TCHAR* From) { return FString(From).EndsWith(TEXT(".tmp")); });
 *     const FFailingPlatformFile OpensFail(FFailingPlatformFile::NoMove, [](const TCHAR*) { return true; });
 */
class FFailingPlatformFile final : public IPlatformFile
{
public:
	/** Whether the move of From to To fails; called for every move, in order, so it may count them. */
	using FShouldFail = TFunction<bool(const TCHAR* To, const TCHAR* From)>;
	/** Whether opening Filename fails; called for every open, in order. */
	using FShouldFailOpen = TFunction<bool(const TCHAR* Filename)>;

	static bool NoMove(const TCHAR*, const TCHAR*) { return false; }
	static bool NoOpen(const TCHAR*) { return false; }

	/** Every move fails. */
	FFailingPlatformFile() : FFailingPlatformFile([](const TCHAR*, const TCHAR*) { return true; }) {}

	explicit FFailingPlatformFile(FShouldFail InShouldFail, FShouldFailOpen InShouldFailOpen = NoOpen)
		: ShouldFail(MoveTemp(InShouldFail)), ShouldFailOpen(MoveTemp(InShouldFailOpen))
	{
		Initialize(&FPlatformFileManager::Get().GetPlatformFile(), TEXT(""));
		FPlatformFileManager::Get().SetPlatformFile(*this);
	}

	~FFailingPlatformFile() override
	{
		FPlatformFileManager::Get().SetPlatformFile(*LowerLevel);
	}

	FFailingPlatformFile(const FFailingPlatformFile&) = delete;
	FFailingPlatformFile& operator=(const FFailingPlatformFile&) = delete;

	bool Initialize(IPlatformFile* Inner, const TCHAR* CmdLine) override
	{
		(void)CmdLine;
		LowerLevel = Inner;
		return Inner != nullptr;
	}

	IPlatformFile* GetLowerLevel() override
	{
		return LowerLevel;
	}

	bool MoveFile(const TCHAR* To, const TCHAR* From) override
	{
		return !ShouldFail(To, From) && LowerLevel->MoveFile(To, From);
	}

	bool FileExists(const TCHAR* Filename) override
	{
		return LowerLevel->FileExists(Filename);
	}

	int64 FileSize(const TCHAR* Filename) override
	{
		return LowerLevel->FileSize(Filename);
	}

	ESymlinkResult IsSymlink(const TCHAR* Filename) override
	{
		return LowerLevel->IsSymlink(Filename);
	}

	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
	{
		return ShouldFailOpen(Filename) ? nullptr : LowerLevel->OpenRead(Filename, bAllowWrite);
	}

	bool DirectoryExists(const TCHAR* Directory) override
	{
		return LowerLevel->DirectoryExists(Directory);
	}

	bool CreateDirectoryTree(const TCHAR* Directory) override
	{
		return LowerLevel->CreateDirectoryTree(Directory);
	}

	bool DeleteDirectoryRecursively(const TCHAR* Directory) override
	{
		return LowerLevel->DeleteDirectoryRecursively(Directory);
	}

	bool DeleteFile(const TCHAR* Filename) override
	{
		return LowerLevel->DeleteFile(Filename);
	}

	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
	{
		return LowerLevel->IterateDirectory(Directory, Visitor);
	}

private:
	FShouldFail ShouldFail;
	FShouldFailOpen ShouldFailOpen;
	IPlatformFile* LowerLevel = nullptr;
};
