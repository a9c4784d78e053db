/*
 * Converts paths between the engine's TCHAR strings and std::filesystem::path through UTF-8 bytes
 * in both directions. Explicit lengths are passed, so neither side searches for a terminator.
 */
#include "HAL/FilesystemPath.h"

#include "Containers/StringConv.h"

namespace UE::Core::Private
{
std::filesystem::path ToFilesystemPath(const TCHAR* Path)
{
	const FTCHARToUTF8 Utf8(Path);
	return std::filesystem::path(std::string(Utf8.Get(), static_cast<size_t>(Utf8.Length())));
}

FString FromFilesystemPath(const std::filesystem::path& Path)
{
	const std::string& Native = Path.native();
	const FUTF8ToTCHAR Converted(Native.data(), static_cast<int32>(Native.size()));
	return FString(Converted.Length(), Converted.Get());
}
} // namespace UE::Core::Private
