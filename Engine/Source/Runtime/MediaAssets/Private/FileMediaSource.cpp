/*
 * Keeps a media file's path in one of two stored forms and turns it back into an absolute path and
 * a file URL. SetFilePath writes FilePath either as "./" plus a path inside the project's content
 * folder or as a full path. GetFullPath resolves either form, and GetUrl and Validate both build
 * on it, so an empty FilePath gives an empty URL and fails validation.
 */
#include "FileMediaSource.h"

#include "Containers/StringConv.h"
#include "Misc/Paths.h"

#include <filesystem>

namespace
{
std::filesystem::path ToPath(const FString& Path)
{
	// Goes through UTF-8 so that names outside ASCII reach std::filesystem intact.
	return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(TCHAR_TO_UTF8(*Path))));
}

FString FromPath(const std::filesystem::path& Path)
{
	// The generic form uses '/' separators on every platform.
	const std::u8string Text = Path.generic_u8string();
	return FString(UTF8_TO_TCHAR(reinterpret_cast<const char*>(Text.c_str())));
}

/** Absolute and without "." or ".." parts; a relative path is taken from Base. */
std::filesystem::path MakeFull(const std::filesystem::path& Base, const std::filesystem::path& Path)
{
	return (Path.is_absolute() ? Path : Base / Path).lexically_normal();
}

const FString ContentRelativePrefix(TEXT("./"));
} // namespace

void UFileMediaSource::SetFilePath(const FString& Path)
{
	if (Path.IsEmpty() || Path.StartsWith(ContentRelativePrefix, ESearchCase::CaseSensitive))
	{
		FilePath = Path;
		return;
	}
	const std::filesystem::path Full = MakeFull(ToPath(FPaths::ProjectDir()), ToPath(Path));
	const std::filesystem::path ContentDir = ToPath(FPaths::ProjectContentDir()).lexically_normal();
	const std::filesystem::path InContent = Full.lexically_relative(ContentDir);
	// An empty result means no relative path exists, as with different roots, and a leading ".."
	// means the file lies outside the content folder. Example: with content folder /P/Content,
	// Path "Content/Movies/a.mp4" is stored as "./Movies/a.mp4", while "/Other/b.mp4" relates only
	// through ".." and is stored full.
	if (!InContent.empty() && *InContent.begin() != std::filesystem::path(".."))
	{
		FilePath = ContentRelativePrefix + FromPath(InContent);
	}
	else
	{
		FilePath = FromPath(Full);
	}
}

FString UFileMediaSource::GetFullPath() const
{
	if (FilePath.IsEmpty())
	{
		return FString();
	}
	if (FilePath.StartsWith(ContentRelativePrefix, ESearchCase::CaseSensitive))
	{
		// RightChop(2) drops the "./", so "./Movies/a.mp4" resolves under the content folder
		// rather than the project folder.
		return FromPath(MakeFull(ToPath(FPaths::ProjectContentDir()), ToPath(FilePath.RightChop(2))));
	}
	return FromPath(MakeFull(ToPath(FPaths::ProjectDir()), ToPath(FilePath)));
}

FString UFileMediaSource::GetUrl() const
{
	const FString FullPath = GetFullPath();
	return FullPath.IsEmpty() ? FString() : FString(TEXT("file://")) + FullPath;
}

bool UFileMediaSource::Validate() const
{
	const FString FullPath = GetFullPath();
	return !FullPath.IsEmpty() && FPaths::FileExists(FullPath);
}
