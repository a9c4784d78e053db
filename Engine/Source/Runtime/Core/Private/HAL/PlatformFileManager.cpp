/*
 * Implements the bottom platform-file layer on POSIX calls and std::filesystem, and the manager
 * that holds the topmost layer. The manager starts with one static physical layer, and
 * SetPlatformFile swaps in another through an atomic pointer. OpenRead returns a heap-allocated
 * handle that owns its descriptor and closes it when destroyed. Filesystem errors go to error_code
 * arguments, so queries on bad paths return false or -1 rather than throwing.
 */
#include "HAL/PlatformFileManager.h"

#include "HAL/FilesystemPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;
using UE::Core::Private::FromFilesystemPath;
using UE::Core::Private::ToFilesystemPath;

// Owns one open descriptor; copying is deleted so that exactly one destructor closes it.
class FPhysicalFileHandle final : public IFileHandle
{
public:
	explicit FPhysicalFileHandle(int InDescriptor) : Descriptor(InDescriptor) {}
	~FPhysicalFileHandle() override { close(Descriptor); }
	FPhysicalFileHandle(const FPhysicalFileHandle&) = delete;
	FPhysicalFileHandle& operator=(const FPhysicalFileHandle&) = delete;

	// Reads exactly BytesToRead bytes, retrying after EINTR and continuing after short reads. End
	// of file (read returns 0) before the count is met, or any other error, gives false, and
	// Destination may then be partly filled.
	bool Read(uint8* Destination, int64 BytesToRead) override
	{
		while (BytesToRead > 0)
		{
			const ssize_t Got = read(Descriptor, Destination, static_cast<size_t>(BytesToRead));
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			if (Got <= 0)
			{
				return false;
			}
			Destination += Got;
			BytesToRead -= Got;
		}
		return true;
	}

	int64 Size() override
	{
		struct stat Status;
		// Reports the current size of the open file, which may differ from its size at open; -1
		// when fstat fails.
		return fstat(Descriptor, &Status) == 0 ? static_cast<int64>(Status.st_size) : -1;
	}

private:
	const int Descriptor;
};

class FPhysicalPlatformFile final : public IPlatformFile
{
public:
	bool Initialize(IPlatformFile* Inner, const TCHAR* CmdLine) override
	{
		(void)CmdLine;
		// Accepted only as the bottom layer: any non-null inner layer makes initialisation fail.
		return Inner == nullptr;
	}

	IPlatformFile* GetLowerLevel() override
	{
		return nullptr;
	}

	bool FileExists(const TCHAR* Filename) override
	{
		std::error_code Error;
		return fs::is_regular_file(ToFilesystemPath(Filename), Error);
	}

	int64 FileSize(const TCHAR* Filename) override
	{
		const fs::path Path = ToFilesystemPath(Filename);
		std::error_code Error;
		// is_regular_file follows symlinks, so a link to a file reports the target's size, while
		// directories and missing paths give -1.
		if (!fs::is_regular_file(Path, Error))
		{
			return -1;
		}
		const std::uintmax_t Size = fs::file_size(Path, Error);
		return Error ? -1 : static_cast<int64>(Size);
	}

	ESymlinkResult IsSymlink(const TCHAR* Filename) override
	{
		std::error_code Error;
		// symlink_status looks at the link itself. On error it yields a status that is not a
		// symlink, so unreadable paths count as NonSymlink.
		return fs::is_symlink(fs::symlink_status(ToFilesystemPath(Filename), Error)) ? ESymlinkResult::Symlink
																					 : ESymlinkResult::NonSymlink;
	}

	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
	{
		(void)bAllowWrite;
		// bAllowWrite has no effect here, since the descriptor is read-only either way. O_CLOEXEC
		// keeps it out of processes started by exec.
		const int Descriptor = open(ToFilesystemPath(Filename).c_str(), O_RDONLY | O_CLOEXEC);
		return Descriptor >= 0 ? new FPhysicalFileHandle(Descriptor) : nullptr;
	}

	bool DirectoryExists(const TCHAR* Directory) override
	{
		std::error_code Error;
		return fs::is_directory(ToFilesystemPath(Directory), Error);
	}

	bool CreateDirectoryTree(const TCHAR* Directory) override
	{
		const fs::path Path = ToFilesystemPath(Directory);
		std::error_code Error;
		// The result of create_directories is not used, because an existing directory is not a
		// creation. The is_directory check decides success in both cases.
		fs::create_directories(Path, Error);
		return fs::is_directory(Path, Error);
	}

	bool DeleteDirectoryRecursively(const TCHAR* Directory) override
	{
		const fs::path Path = ToFilesystemPath(Directory);
		std::error_code Error;
		// A symlink is never followed into, so its target's contents are kept. Here success just
		// means the path is not a directory afterwards: a missing path or a plain file returns
		// true, and a symlink to a directory returns false.
		if (fs::is_symlink(Path, Error) || !fs::is_directory(Path, Error))
		{
			return !fs::is_directory(Path, Error);
		}
		fs::remove_all(Path, Error);
		// Success is judged by the outcome, not by the count or error from remove_all.
		return !fs::is_directory(Path, Error);
	}

	bool DeleteFile(const TCHAR* Filename) override
	{
		const fs::path Path = ToFilesystemPath(Filename);
		std::error_code Error;
		// symlink_status refuses a real directory but lets a symlink to one be removed as a link.
		// remove returns false when nothing was there.
		const fs::file_status Status = fs::symlink_status(Path, Error);
		if (Error || fs::is_directory(Status))
		{
			return false;
		}
		return fs::remove(Path, Error) && !Error;
	}

	// Takes the destination first and the source second.
	bool MoveFile(const TCHAR* To, const TCHAR* From) override
	{
		const fs::path FromPath = ToFilesystemPath(From);
		std::error_code Error;
		// Only real directories are refused; a symlink to a directory is moved as a link.
		if (fs::is_directory(fs::symlink_status(FromPath, Error)))
		{
			return false;
		}
		// rename(2) replaces the target atomically, so a reader sees either the old file or the whole new one.
		return std::rename(FromPath.c_str(), ToFilesystemPath(To).c_str()) == 0;
	}

	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
	{
		std::error_code Error;
		// The error_code constructor reports an unopenable directory through Error instead of
		// throwing.
		fs::directory_iterator Iterator(ToFilesystemPath(Directory), Error);
		if (Error)
		{
			return false;
		}
		// Each visited name is the caller's Directory text joined to the entry's filename, not the
		// native path.
		const FString Prefix(Directory);
		for (; Iterator != fs::directory_iterator(); Iterator.increment(Error))
		{
			std::error_code StatusError;
			// The status check has its own error code, so an entry whose type can't be read is
			// reported as not a directory and does not end the walk.
			const bool bIsDirectory = Iterator->is_directory(StatusError);
			const FString Entry = Prefix / FromFilesystemPath(Iterator->path().filename());
			// A visitor returning false stops the walk, and the call then returns false just as a
			// failure would.
			if (!Visitor.Visit(*Entry, bIsDirectory))
			{
				return false;
			}
		}
		// An error from increment makes the whole walk report false.
		return !Error;
	}
};
} // namespace

FPlatformFileManager::FPlatformFileManager()
{
	static FPhysicalPlatformFile PhysicalPlatformFile;
	TopmostPlatformFile.store(&PhysicalPlatformFile);
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Manager;
	return Manager;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	// Reads the atomic pointer once without a lock, so a concurrent SetPlatformFile yields either
	// the old layer or the new one.
	return *TopmostPlatformFile.load();
}

void FPlatformFileManager::SetPlatformFile(IPlatformFile& NewTopmostPlatformFile)
{
	// Stores only a pointer: the caller keeps ownership and must keep the layer alive while
	// GetPlatformFile can still return it.
	TopmostPlatformFile.store(&NewTopmostPlatformFile);
}
