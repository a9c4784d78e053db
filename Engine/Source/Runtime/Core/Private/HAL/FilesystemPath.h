#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <filesystem>

namespace UE::Core::Private
{
/** The file system's form of an engine path: its UTF-8 bytes, which is how Linux names files. */
std::filesystem::path ToFilesystemPath(const TCHAR* Path);

/** The engine's form of a file system path: decoded from UTF-8, '/' as the separator. */
FString FromFilesystemPath(const std::filesystem::path& Path);
} // namespace UE::Core::Private
