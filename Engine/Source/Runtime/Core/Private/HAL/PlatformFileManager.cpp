#include "HAL/PlatformFileManager.h"

#include "HAL/FilesystemPath.h"

#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;
using UE::Core::Private::ToFilesystemPath;

class FPhysicalPlatformFile final : public IPlatformFile
{
public:
	bool FileExists(const TCHAR* Filename) override
	{
		std::error_code Error;
		return fs::is_regular_file(ToFilesystemPath(Filename), Error);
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
		fs::create_directories(Path, Error);
		return fs::is_directory(Path, Error);
	}

	bool DeleteDirectoryRecursively(const TCHAR* Directory) override
	{
		const fs::path Path = ToFilesystemPath(Directory);
		std::error_code Error;
		if (fs::is_symlink(Path, Error) || !fs::is_directory(Path, Error))
		{
			return !fs::is_directory(Path, Error);
		}
		fs::remove_all(Path, Error);
		return !fs::is_directory(Path, Error);
	}
};
} // namespace

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Manager;
	return Manager;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	static FPhysicalPlatformFile PhysicalPlatformFile;
	return PhysicalPlatformFile;
}
