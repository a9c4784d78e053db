#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

class IFileHandle;

/**
 * The text of a kept engagement file: the report's batch as compact JSON ({"adEngagements": [...],
 * "brandedObjectEngagements": [...]}), written and read straight from and into the structures, without a text or a
 * value tree in between, so that a file costs little more than its records. A file is read in small chunks.
 */
namespace VantKeptEngagementJson
{
/** The bytes of a file without records. */
int64 EmptyFileSize();

/** The bytes a record takes in a file, the comma before it included, so that a file is never larger than the sum. */
int64 SizeOf(const FTrackAdEngagementInput& Record);
int64 SizeOf(const FTrackBrandedObjectEngagementInput& Record);

/** The file's bytes; ExpectedSize, when known, saves the buffer's growth. */
TArray<uint8> Write(const FTrackEngagementBatchInput& Records, int64 ExpectedSize = 0);

enum class ERead : uint8
{
	Records,
	/** The text is no JSON object, or a member it knows is of another type. */
	NotRecords,
	/** The file could not be read to its end. */
	Failed,
};

/**
 * Fills OutRecords from an open file, read from its start; OutRecords is empty unless they are read. Members it does
 * not know are skipped, and a time is truncated to whole milliseconds.
 */
ERead Read(IFileHandle& File, FTrackEngagementBatchInput& OutRecords);
} // namespace VantKeptEngagementJson
