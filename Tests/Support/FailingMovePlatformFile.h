#pragma once

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

/**
 * Makes the platform file's moves fail, as a file that another process holds open makes them fail on Windows. While
 * it lives it is the platform file in use, wrapping the one that was (as the engine's pak and sandbox files wrap
 * theirs): every call goes on to that one, except the moves that ShouldFail picks, which return false and touch
 * nothing. The one that was in use is put back at destruction. Keep it on a test's stack, one at a time:
 *
 *     const FFailingMovePlatformFile AllMovesFail;
 *     const FFailingMovePlatformFile MovesInFail(
 *         [](const TCHAR* To, const TCHAR* From) { return FString(From).EndsWith(TEXT(".tmp")); });
 */
class FFailingMovePlatformFile final : public IPlatformFile
{
public:
	/** Whether the move of From to To fails; called for every move, in order, so it may count them. */
	using FShouldFail = TFunction<bool(const TCHAR* To, const TCHAR* From)>;

	/** Every move fails. */
	FFailingMovePlatformFile() : FFailingMovePlatformFile([](const TCHAR*, const TCHAR*) { return true; }) {}

	explicit FFailingMovePlatformFile(FShouldFail InShouldFail) : ShouldFail(MoveTemp(InShouldFail))
	{
		Initialize(&FPlatformFileManager::Get().GetPlatformFile(), TEXT(""));
		FPlatformFileManager::Get().SetPlatformFile(*this);
	}

	~FFailingMovePlatformFile() override
	{
		FPlatformFileManager::Get().SetPlatformFile(*LowerLevel);
	}

	FFailingMovePlatformFile(const FFailingMovePlatformFile&) = delete;
	FFailingMovePlatformFile& operator=(const FFailingMovePlatformFile&) = delete;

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
	IPlatformFile* LowerLevel = nullptr;
};
