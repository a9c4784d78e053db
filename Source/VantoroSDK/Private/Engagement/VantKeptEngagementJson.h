#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

/**
 * The text of a kept engagement file: the report's batch as compact JSON ({"adEngagements": [...],
 * "brandedObjectEngagements": [...]}), written and read straight from and into the structures, without a text or a
 * value tree in between, so that a file costs little more than its records.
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

/**
 * Fills OutRecords from a file's bytes; false when they are no kept records: no JSON object, or a known member of
 * another type. Members it does not know are skipped, and a time is truncated to whole milliseconds.
 */
bool Read(const uint8* Bytes, int64 Count, FTrackEngagementBatchInput& OutRecords);
} // namespace VantKeptEngagementJson
