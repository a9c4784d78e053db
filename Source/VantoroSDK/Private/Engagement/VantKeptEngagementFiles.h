#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

/**
 * The engagement records that game instances keep on disk until the service confirms them, under the saved folder.
 * A game instance keeps at most two files of its own: its own records, and those it took over from ended ones.
 * Game instances of one process (play in the editor with several clients) and of several processes sharing the
 * folder each touch only their own files; the files of an owner that has ended are taken over whole by the first
 * instance to rename them. Game thread only.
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

/** The file in which Owner keeps the records it took over from ended game instances. */
FString TakenOverFilePath(const FString& Owner);

/** What a game instance took over from ended ones. */
struct FTakenOver
{
	/** File by file, in the order they were taken. */
	FTrackEngagementBatchInput Records;
	/** The files the records came from, now Owner's; to be removed once the records are kept elsewhere. */
	TArray<FString> Files;
};

/**
 * Takes over the kept files of ended owners (their process is gone, or they are ended game instances of this one)
 * and the single file older versions kept, while their records fit in LimitBytes together: each is renamed to Owner
 * (the claim: of two instances, one wins) and read. Only regular files are opened. A file over the limit, or whose
 * text is no kept records, is set aside under a name no one claims; one that cannot be read now stays for a later
 * start. A replace its owner did not finish leaves a temporary or a set-aside copy: when the owner's file is
 * missing, the complete one of those holds its records.
 */
FTakenOver TakeOverEnded(const FString& Owner, int64 LimitBytes);

/** Puts the records at Path, owner-only and whole; no records delete the file. ExpectedSize saves buffer growth. */
bool Write(const FString& Path, const FTrackEngagementBatchInput& Records, int64 ExpectedSize = 0);

/** Deletes the files and flushes the folder. */
void Delete(const TArray<FString>& Paths);
} // namespace VantKeptEngagementFiles
