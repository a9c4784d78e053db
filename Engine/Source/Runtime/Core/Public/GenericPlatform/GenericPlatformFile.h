#pragma once

#include "CoreTypes.h"

/** What IsSymlink knows of a path; Unimplemented where the platform file cannot tell. */
enum ESymlinkResult
{
	Unimplemented = -1,
	NonSymlink = 0,
	Symlink = 1,
};

/** An open file. Closed when destroyed. */
class CORE_API IFileHandle
{
public:
	virtual ~IFileHandle() = default;

	/** Reads BytesToRead bytes from the read position on; false when fewer could be read. */
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;

	/** The file's size in bytes; -1 when it cannot be told. */
	virtual int64 Size() = 0;
};

/**
 * The platform's file system, as the engine's file layers see it. Relative paths are taken from the process's
 * working directory. A platform file may wrap another one (its lower level), as the pak and sandbox files do, and
 * forward to it what it does not handle itself.
 */
class CORE_API IPlatformFile
{
public:
	/** Receives the entries of a directory from IterateDirectory. */
	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;

		/** One entry, as the directory's path joined with the entry's name; false stops the iteration. */
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};

	virtual ~IPlatformFile() = default;

	/**
	 * Makes this platform file wrap Inner (null for the physical one, which wraps nothing); CmdLine is the process's
	 * command line, for the options a platform file reads. True when the platform file can be used.
	 */
	virtual bool Initialize(IPlatformFile* Inner, const TCHAR* CmdLine) = 0;

	/** The platform file this one wraps, or null. */
	virtual IPlatformFile* GetLowerLevel() = 0;

	/** True when a regular file (or a link to one) exists at the path; false for directories. */
	virtual bool FileExists(const TCHAR* Filename) = 0;

	/** The size in bytes of the regular file (or the file a link leads to) at the path; -1 when there is none. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;

	/** Whether the path itself is a symbolic link; a missing path is none. */
	virtual ESymlinkResult IsSymlink(const TCHAR* Filename)
	{
		(void)Filename;
		return ESymlinkResult::Unimplemented;
	}

	/** Opens the file for reading from its start; null when it cannot be opened. The caller deletes the handle. */
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;

	/** True when a directory (or a link to one) exists at the path. */
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;

	/** Creates the directory and every missing parent; true when the directory exists afterwards. */
	virtual bool CreateDirectoryTree(const TCHAR* Directory) = 0;

	/**
	 * Deletes the directory with everything under it (links inside are removed, not followed); true when no
	 * directory remains at the path afterwards. A file, or a link, at the path itself is left alone.
	 */
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;

	/** Deletes the file (or link) at the path; false when there is none or it is a directory. */
	virtual bool DeleteFile(const TCHAR* Filename) = 0;

	/**
	 * Renames From to To in one step, replacing a file at To; false when From is missing or either side is on
	 * another file system or is a directory.
	 */
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;

	/**
	 * Visits the entries directly inside the directory, not those below them, in no particular order. False when
	 * the directory cannot be read or the visitor stopped the iteration.
	 */
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
};
