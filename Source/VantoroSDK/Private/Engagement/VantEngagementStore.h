#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

/** What one report carries, so that its answer settles exactly those records. */
struct FVantEngagementReport
{
	TArray<uint64> AdRecords;
	TArray<uint64> BORecords;
	/** Files of earlier sessions whose records the report carries whole. */
	TArray<FString> KeptFiles;
};

/**
 * The engagement records of one game instance, from the moment they are handed in until the service confirms
 * them, and those that earlier game instances left undelivered. Shared by the game instance's subsystem and by every
 * report on its way, since an answer may come after the game instance is gone: from the end of the game instance on,
 * each answer updates what is kept on disk by itself. Game thread only.
 */
class FVantEngagementStore
{
public:
	using FMergeAdRecords = TFunctionRef<TArray<FTrackAdEngagementInput>(const TArray<FTrackAdEngagementInput>&)>;

	/** A store of a new game instance; no other game instance takes its files until it has ended. */
	static TSharedRef<FVantEngagementStore> Create();
	~FVantEngagementStore();
	FVantEngagementStore(const FVantEngagementStore&) = delete;
	FVantEngagementStore& operator=(const FVantEngagementStore&) = delete;

	void Add(const FTrackAdEngagementInput& Record);
	void Add(const FTrackBrandedObjectEngagementInput& Record);

	/** The records not yet confirmed delivered, those on their way included. */
	const FTrackEngagementBatchInput& GetBuffer() const { return Buffer; }

	/**
	 * Records are gathered for a new player from now (bLoggedIn), or for none. Those of an earlier player never go
	 * out under a later one: they are kept for a report under no player, in a later game.
	 */
	void ChangePlayer(bool bLoggedIn);

	/**
	 * Takes the records that may go out under the current player and are not on their way: the ad records merged
	 * (the buffer then holds the merged ones), the branded-object records as they are. False when there is none.
	 */
	bool StartReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch, FVantEngagementReport& OutReport);

	/**
	 * Takes over the records earlier game instances kept and no live one owns, ad records merged; they stay on disk,
	 * now this store's, until their report is confirmed. False when there is none.
	 */
	bool StartKeptReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch, FVantEngagementReport& OutReport);

	/** The answer to a report: delivered records are dropped for good, the others wait for the next report. */
	void FinishReport(const FVantEngagementReport& Report, bool bDelivered);

	/**
	 * The game instance has ended: what is not confirmed delivered is kept on disk for a later game, and every
	 * answer still to come updates it.
	 */
	void End();

private:
	struct FRecordState
	{
		uint64 Id = 0;
		/** The player the record was gathered for; 0 for none. */
		uint32 Player = 0;
		bool bOnItsWay = false;
	};

	explicit FVantEngagementStore(FString InOwner);

	bool MaySendNow(const FRecordState& State) const;
	FRecordState NewState();
	void KeepOnDisk();
	/** Once ended with nothing on its way, its files are free for the next game instance. */
	void ReleaseWhenSettled();

	const FString Owner;
	FTrackEngagementBatchInput Buffer;
	/** One per record of Buffer, in the same order. */
	TArray<FRecordState> AdStates;
	TArray<FRecordState> BOStates;
	uint64 NextRecordId = 1;
	uint32 CurrentPlayer = 0;
	uint32 LastPlayer = 0;
	int32 ReportsOnTheirWay = 0;
	bool bEnded = false;
	bool bReleased = false;
};
