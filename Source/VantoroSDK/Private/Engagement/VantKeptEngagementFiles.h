#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

/**
 * The engagement records that game instances keep on disk until the service confirms them, one file set per game
 * instance under the saved folder. Game instances of one process (play in the editor with several clients) and of
 * several processes sharing the folder each touch only their own files; the files of an owner that has ended are
 * taken over whole by the first instance to rename them. Game thread only.
 */
namespace VantKeptEngagementFiles
{
/** A new owner name, unique among processes and game instances: the process id and a random GUID. */
FString NewOwner();

/** While an owner is marked live in this process, no other game instance takes its files. */
void MarkLive(const FString& Owner);
void MarkEnded(const FString& Owner);

/** The file in which Owner keeps the records of its own game instance. */
FString OwnFilePath(const FString& Owner);

/**
 * Renames to Owner every kept file whose owner has ended (its process is gone, or it is an ended game instance of
 * this one), and the single file older versions kept; returns the new paths. A file another instance renamed first
 * is skipped.
 */
TArray<FString> ClaimEnded(const FString& Owner);

/** The records of a kept file; false, with an Error, when it cannot be read. */
bool Read(const FString& Path, FTrackEngagementBatchInput& OutRecords);

/** Puts the records at Path, a file of the kept folder, owner-only and whole; no records delete the file. */
bool Write(const FString& Path, const FTrackEngagementBatchInput& Records);

/** Sets an unreadable kept file aside under a name no one claims, so that it is not tried at every start. */
void SetAside(const FString& Path);

void Delete(const FString& Path);
} // namespace VantKeptEngagementFiles
