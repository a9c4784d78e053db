#pragma once

#include "CoreMinimal.h"

/**
 * Files that hold secrets or a player's records: readable by their owner only, and never seen half-written.
 *
 * One write puts the bytes in "<Path>.<GUID>.tmp" beside the target (GUID: 32 hex digits, new for each write) and then
 * moves that file to Path. Linux, Mac and Windows replace a file at Path in that one move. Elsewhere the engine's file
 * layer is used, whose move may not replace: the old file is first moved aside to "<Path>.<GUID>.replaced" (the same
 * GUID as the temporary file), the new one is moved in, and only then is the old one deleted; when the new one cannot
 * be moved in, the old one is moved back. So a write that fails or is cut short leaves the old bytes at Path or, when
 * even the move back failed or the process died in between, under the ".replaced" name, and perhaps a ".tmp" file
 * with the new bytes. Code that recovers kept records reads both names (TemporarySuffix, SetAsideSuffix).
 */
namespace VantOwnerOnlyFile
{
enum class EExisting : uint8
{
	/** A file already at the path is replaced. */
	Replace,
	/** A file already at the path is kept, and the new bytes are dropped. */
	Keep,
};

/**
 * Writes Bytes to a new temporary file beside Path, owner-only from its creation on Linux and Mac (elsewhere the
 * folder's own access rules hold), and then puts it at Path. True when a file is at Path afterwards: the new one, or
 * with Keep one that was there.
 */
VANTOROSDK_API bool Write(const FString& Path, const TArray<uint8>& Bytes, EExisting Existing);

/** ".tmp", the end of the name "<Path>.<GUID>.tmp" of a write's temporary file. */
VANTOROSDK_API const TCHAR* TemporarySuffix();

/** ".replaced", the end of the name "<Path>.<GUID>.replaced" of an old file that a replace moved aside. */
VANTOROSDK_API const TCHAR* SetAsideSuffix();

/**
 * Puts the folder's entries on the disk after a file in it was renamed or deleted, so that a power loss neither loses
 * the new name nor brings back a deleted file. Linux and Mac only; elsewhere the file layer gives no such call.
 */
VANTOROSDK_API void FlushFolder(const FString& Folder);
} // namespace VantOwnerOnlyFile
