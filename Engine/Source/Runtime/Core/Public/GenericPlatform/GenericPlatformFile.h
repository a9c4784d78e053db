#pragma once

#include "CoreTypes.h"

/**
 * The platform's file system, as the engine's file layers see it. Relative paths are taken from the process's
 * working directory.
 */
class CORE_API IPlatformFile
{
public:
	virtual ~IPlatformFile() = default;

	/** True when a regular file (or a link to one) exists at the path; false for directories. */
	virtual bool FileExists(const TCHAR* Filename) = 0;

	/** True when a directory (or a link to one) exists at the path. */
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;

	/** Creates the directory and every missing parent; true when the directory exists afterwards. */
	virtual bool CreateDirectoryTree(const TCHAR* Directory) = 0;

	/**
	 * Deletes the directory with everything under it (links inside are removed, not followed); true when no
	 * directory remains at the path afterwards. A file, or a link, at the path itself is left alone.
	 */
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;
};
