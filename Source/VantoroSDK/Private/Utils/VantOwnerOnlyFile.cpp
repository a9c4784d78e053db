#include "Utils/VantOwnerOnlyFile.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"

// Linux and Mac have the POSIX calls that make a file owner-only from its creation; the engine's Linux build sets
// PLATFORM_UNIX, its Mac build PLATFORM_MAC (and PLATFORM_APPLE) but not PLATFORM_UNIX. Windows has a move that
// replaces in one step. A test build defines VANTORO_OWNER_ONLY_FILE_LAYER to take the engine's file layer, the other
// platforms' path, here as well.
#if (PLATFORM_UNIX || PLATFORM_MAC) && !defined(VANTORO_OWNER_ONLY_FILE_LAYER)
#define VANT_OWNER_ONLY_FILE_POSIX 1
#else
#define VANT_OWNER_ONLY_FILE_POSIX 0
#endif
#if PLATFORM_WINDOWS && !defined(VANTORO_OWNER_ONLY_FILE_LAYER)
#define VANT_OWNER_ONLY_FILE_WINDOWS 1
#else
#define VANT_OWNER_ONLY_FILE_WINDOWS 0
#endif

#if VANT_OWNER_ONLY_FILE_POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#endif

#if VANT_OWNER_ONLY_FILE_WINDOWS
#include "Utils/VantReplaceFileWindows.h"
#endif

namespace
{
/** The names one write uses beside its target, which share one GUID. */
struct FWriteNames
{
	FString Temporary;
	FString SetAside;
};

#if VANT_OWNER_ONLY_FILE_POSIX
bool WriteAll(int File, const uint8* Bytes, size_t Count)
{
	while (Count > 0)
	{
		const ssize_t Written = write(File, Bytes, Count);
		if (Written < 0 && errno == EINTR)
		{
			continue;
		}
		if (Written <= 0)
		{
			return false;
		}
		Bytes += Written;
		Count -= static_cast<size_t>(Written);
	}
	return true;
}

/** Created exclusively with mode 0600, so that no one else ever opens it, and on the disk before it is moved. */
bool WriteTemporary(const FString& TemporaryPath, const TArray<uint8>& Bytes)
{
	const int File = open(TCHAR_TO_UTF8(*TemporaryPath), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
	if (File < 0)
	{
		return false;
	}
	const bool bWritten = WriteAll(File, Bytes.GetData(), static_cast<size_t>(Bytes.Num())) && fsync(File) == 0;
	return close(File) == 0 && bWritten;
}

void FlushDirectory(const char* Directory)
{
	const int File = open(Directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (File >= 0)
	{
		fsync(File);
		close(File);
	}
}

bool PutInPlace(const FWriteNames& Names, const FString& Path, VantOwnerOnlyFile::EExisting Existing)
{
	const std::string From(TCHAR_TO_UTF8(*Names.Temporary));
	const std::string To(TCHAR_TO_UTF8(*Path));
	bool bPlaced = false;
	if (Existing == VantOwnerOnlyFile::EExisting::Replace)
	{
		bPlaced = rename(From.c_str(), To.c_str()) == 0;
	}
	else
	{
		// link() never replaces: whoever put a file there first wins, in one step.
		bPlaced = link(From.c_str(), To.c_str()) == 0 || errno == EEXIST;
		unlink(From.c_str());
	}
	if (bPlaced)
	{
		// Until the folder is on the disk, a power loss can take the new name back.
		FlushDirectory(std::filesystem::path(To).parent_path().c_str());
	}
	return bPlaced;
}
#else
bool WriteTemporary(const FString& TemporaryPath, const TArray<uint8>& Bytes)
{
	return FFileHelper::SaveArrayToFile(Bytes, *TemporaryPath);
}
#endif

#if VANT_OWNER_ONLY_FILE_WINDOWS
bool PutInPlace(const FWriteNames& Names, const FString& Path, VantOwnerOnlyFile::EExisting Existing)
{
	switch (VantReplaceFileWindows::MoveInPlace(*Names.Temporary, *Path,
												 Existing == VantOwnerOnlyFile::EExisting::Replace))
	{
	case VantReplaceFileWindows::EMoveResult::Moved:
		return true;
	case VantReplaceFileWindows::EMoveResult::TargetExists:
		FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*Names.Temporary);
		return true;
	case VantReplaceFileWindows::EMoveResult::Failed:
		break;
	}
	return false;
}
#elif !VANT_OWNER_ONLY_FILE_POSIX
bool PutInPlace(const FWriteNames& Names, const FString& Path, VantOwnerOnlyFile::EExisting Existing)
{
	// The file layer's move does not replace a file at the target everywhere.
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (!PlatformFile.FileExists(*Path))
	{
		return PlatformFile.MoveFile(*Path, *Names.Temporary);
	}
	if (Existing == VantOwnerOnlyFile::EExisting::Keep)
	{
		PlatformFile.DeleteFile(*Names.Temporary);
		return true;
	}
	// The old file is moved aside rather than deleted, so that some file always holds the records.
	if (!PlatformFile.MoveFile(*Names.SetAside, *Path))
	{
		return false;
	}
	if (!PlatformFile.MoveFile(*Path, *Names.Temporary))
	{
		PlatformFile.MoveFile(*Path, *Names.SetAside);
		return false;
	}
	PlatformFile.DeleteFile(*Names.SetAside);
	return true;
}
#endif
} // namespace

bool VantOwnerOnlyFile::Write(const FString& InPath, const TArray<uint8>& Bytes, EExisting Existing)
{
	const FString Path = FPaths::ConvertRelativePathToFull(InPath);
	const FString Stem = Path + TEXT(".") + FGuid::NewGuid().ToString(EGuidFormats::Digits);
	const FWriteNames Names{Stem + TemporarySuffix(), Stem + SetAsideSuffix()};
	if (!WriteTemporary(Names.Temporary, Bytes) || !PutInPlace(Names, Path, Existing))
	{
		FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*Names.Temporary);
		return false;
	}
	return true;
}

const TCHAR* VantOwnerOnlyFile::TemporarySuffix()
{
	return TEXT(".tmp");
}

const TCHAR* VantOwnerOnlyFile::SetAsideSuffix()
{
	return TEXT(".replaced");
}

void VantOwnerOnlyFile::FlushFolder(const FString& Folder)
{
#if VANT_OWNER_ONLY_FILE_POSIX
	FlushDirectory(TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(Folder)));
#else
	(void)Folder;
#endif
}

#undef VANT_OWNER_ONLY_FILE_POSIX
#undef VANT_OWNER_ONLY_FILE_WINDOWS
