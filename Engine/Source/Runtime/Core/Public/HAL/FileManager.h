#pragma once

#include "CoreTypes.h"
#include "Misc/DateTime.h"

/** File queries beside IPlatformFile; usable from any thread. */
class CORE_API IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	/** The size in bytes of the regular file (or the file a link points to) at the path; -1 when there is none. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;

	/** Seconds since the file at the path was last modified (negative for a time ahead of the clock); -1 when there is
	 * none. */
	virtual double GetFileAgeSeconds(const TCHAR* Filename) = 0;

	/** The modification time of the file at the path; FDateTime::MinValue() when there is none. */
	virtual FDateTime GetTimeStamp(const TCHAR* Path) = 0;

	/** Sets the modification time of the file at the path; false when there is none or it cannot be set. */
	virtual bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp) = 0;
};
