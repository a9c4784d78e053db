#include "Utils/VantOwnerOnlyFile.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"

// Linux and Mac have the POSIX calls that make a file owner-only from its creation; the engine's Linux build sets
// PLATFORM_UNIX, its Mac build PLATFORM_MAC (and PLATFORM_APPLE) but not PLATFORM_UNIX. A test build defines
// VANTORO_OWNER_ONLY_FILE_LAYER to take the engine's file layer, the other platforms' path, here as well.
#if (PLATFORM_UNIX || PLATFORM_MAC) && !defined(VANTORO_OWNER_ONLY_FILE_LAYER)
#define VANT_OWNER_ONLY_FILE_POSIX 1
#else
#define VANT_OWNER_ONLY_FILE_POSIX 0
#endif

#if VANT_OWNER_ONLY_FILE_POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#endif

namespace
{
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

bool PutInPlace(const FString& TemporaryPath, const FString& Path, VantOwnerOnlyFile::EExisting Existing)
{
	const std::string From(TCHAR_TO_UTF8(*TemporaryPath));
	const std::string To(TCHAR_TO_UTF8(*Path));
	if (Existing == VantOwnerOnlyFile::EExisting::Replace)
	{
		return rename(From.c_str(), To.c_str()) == 0;
	}
	// link() never replaces: whoever put a file there first wins, in one step.
	const bool bPlaced = link(From.c_str(), To.c_str()) == 0 || errno == EEXIST;
	unlink(From.c_str());
	return bPlaced;
}
#else
bool WriteTemporary(const FString& TemporaryPath, const TArray<uint8>& Bytes)
{
	return FFileHelper::SaveArrayToFile(Bytes, *TemporaryPath);
}

bool PutInPlace(const FString& TemporaryPath, const FString& Path, VantOwnerOnlyFile::EExisting Existing)
{
	// The file layer's move does not replace a file at the target everywhere.
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (PlatformFile.FileExists(*Path))
	{
		if (Existing == VantOwnerOnlyFile::EExisting::Keep || !PlatformFile.DeleteFile(*Path))
		{
			PlatformFile.DeleteFile(*TemporaryPath);
			return Existing == VantOwnerOnlyFile::EExisting::Keep;
		}
	}
	return PlatformFile.MoveFile(*Path, *TemporaryPath);
}
#endif
} // namespace

bool VantOwnerOnlyFile::Write(const FString& InPath, const TArray<uint8>& Bytes, EExisting Existing)
{
	const FString Path = FPaths::ConvertRelativePathToFull(InPath);
	const FString TemporaryPath = Path + TEXT(".") + FGuid::NewGuid().ToString(EGuidFormats::Digits) + TEXT(".tmp");
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (!WriteTemporary(TemporaryPath, Bytes) || !PutInPlace(TemporaryPath, Path, Existing))
	{
		PlatformFile.DeleteFile(*TemporaryPath);
		return false;
	}
	return true;
}

void VantOwnerOnlyFile::FlushFolder(const FString& Folder)
{
#if VANT_OWNER_ONLY_FILE_POSIX
	const int Directory = open(TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(Folder)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (Directory >= 0)
	{
		fsync(Directory);
		close(Directory);
	}
#else
	(void)Folder;
#endif
}

#undef VANT_OWNER_ONLY_FILE_POSIX
