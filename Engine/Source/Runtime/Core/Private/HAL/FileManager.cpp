/*
 * Gives the engine one process-wide file manager. File size goes to whatever platform file the
 * platform file manager currently holds on top. File age and time stamps go straight to
 * std::filesystem on the UTF-8 path. Every filesystem call takes an error_code, so failures come
 * back as -1, FDateTime::MinValue() or false.
 */
#include "HAL/FileManager.h"

#include "HAL/FilesystemPath.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/DateTimeUnix.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;
using UE::Core::Private::ToFilesystemPath;

class FFileManager final : public IFileManager
{
public:
	// The engine's file manager asks the platform file in use.
	int64 FileSize(const TCHAR* Filename) override
	{
		return FPlatformFileManager::Get().GetPlatformFile().FileSize(Filename);
	}

	// Seconds since the last write, measured on the file clock itself so no clock conversion is
	// needed. Directories, missing paths and unreadable times all give -1.
	double GetFileAgeSeconds(const TCHAR* Filename) override
	{
		const fs::path Path = ToFilesystemPath(Filename);
		std::error_code Error;
		if (!fs::is_regular_file(Path, Error))
		{
			return -1.0;
		}
		const fs::file_time_type Modified = fs::last_write_time(Path, Error);
		if (Error)
		{
			return -1.0;
		}
		return std::chrono::duration<double>(fs::file_time_type::clock::now() - Modified).count();
	}

	FDateTime GetTimeStamp(const TCHAR* Filename) override
	{
		const fs::path Path = ToFilesystemPath(Filename);
		std::error_code Error;
		const fs::file_time_type Modified = fs::last_write_time(Path, Error);
		if (Error)
		{
			return FDateTime::MinValue();
		}
		// The file clock's to_sys maps onto system_clock, whose epoch FromSystemTime counts from.
		return UE::Core::Private::FromSystemTime(fs::file_time_type::clock::to_sys(Modified));
	}

	bool SetTimeStamp(const TCHAR* Filename, FDateTime TimeStamp) override
	{
		std::error_code Error;
		fs::last_write_time(ToFilesystemPath(Filename),
							fs::file_time_type::clock::from_sys(UE::Core::Private::ToSystemTime(TimeStamp)),
							Error);
		return !Error;
	}
};
} // namespace

IFileManager& IFileManager::Get()
{
	// A function-local static, built on the first call with initialisation the language makes
	// thread-safe, and living until process exit.
	static FFileManager Manager;
	return Manager;
}
