#pragma once

#include "CoreMinimal.h"

/** Files that hold secrets or a player's records: readable by their owner only, and never seen half-written. */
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

/**
 * Puts the folder's entries on the disk after a file in it was renamed or deleted, so that a power loss neither loses
 * the new name nor brings back a deleted file. Linux and Mac only; elsewhere the file layer gives no such call.
 */
VANTOROSDK_API void FlushFolder(const FString& Folder);
} // namespace VantOwnerOnlyFile
