/*
 * Resolves paths and caches the project directory. The cache defaults to the working directory on
 * first use and is replaced by SetProjectDir; the Content, Config and Saved directories are built
 * on it. AsDirectory makes each stored project directory absolute, normalized and
 * slash-terminated, and a mutex guards the cache.
 */
#include "Misc/Paths.h"

#include "HAL/FilesystemPath.h"
#include "HAL/PlatformFileManager.h"
#include "Templates/UnrealTemplate.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace
{
std::mutex ProjectDirMutex;
std::optional<FString> ProjectDirectory;

FString AsDirectory(const std::filesystem::path& Path)
{
	std::error_code Error;
	std::filesystem::path Absolute = std::filesystem::absolute(Path, Error);
	// If absolute fails, the path is kept as given and not normalized.
	FString Result = UE::Core::Private::FromFilesystemPath(Error ? Path : Absolute.lexically_normal());
	// Ensures a trailing slash so that subdirectory names can be appended directly; an empty
	// result becomes "/".
	if (Result.IsEmpty() || Result[Result.Len() - 1] != TEXT('/'))
	{
		Result.AppendChar(TEXT('/'));
	}
	return Result;
}
} // namespace

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	std::error_code Error;
	std::filesystem::path Path = UE::Core::Private::ToFilesystemPath(*InPath);
	if (Path.is_relative())
	{
		const std::filesystem::path Executable = std::filesystem::read_symlink("/proc/self/exe", Error);
		// Relative paths resolve against the executable's directory, read from /proc/self/exe; the
		// working directory is used only when that link can't be read.
		Path = (Error ? std::filesystem::current_path(Error) : Executable.parent_path()) / Path;
	}
	return UE::Core::Private::FromFilesystemPath(Path.lexically_normal());
}

FString FPaths::ProjectDir()
{
	std::lock_guard Lock(ProjectDirMutex);
	if (!ProjectDirectory)
	{
		std::error_code Error;
		ProjectDirectory = AsDirectory(std::filesystem::current_path(Error));
	}
	return *ProjectDirectory;
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

void FPaths::SetProjectDir(const FString& InProjectDir)
{
	FString Directory = AsDirectory(UE::Core::Private::ToFilesystemPath(*InProjectDir));
	std::lock_guard Lock(ProjectDirMutex);
	ProjectDirectory = MoveTemp(Directory);
}

bool FPaths::FileExists(const FString& InPath)
{
	return FPlatformFileManager::Get().GetPlatformFile().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*InPath);
}

FString FPaths::CombineInternal(const TCHAR** Paths, int32 NumPaths)
{
	FString Result;
	for (int32 Index = 0; Index < NumPaths; ++Index)
	{
		if (Index == 0)
		{
			Result = Paths[0];
		}
		else
		{
			Result /= Paths[Index];
		}
	}
	return Result;
}
