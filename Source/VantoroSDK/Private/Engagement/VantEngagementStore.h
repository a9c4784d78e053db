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
	/** The records were taken over from earlier game instances. */
	bool bTakenOver = false;
};

/**
 * The engagement records of one game instance, from the moment they are handed in until the service confirms
 * them, and those that earlier game instances left undelivered. Shared by the game instance's subsystem and by every
 * report on its way, since an answer may come after the game instance is gone: from the end of the game instance on,
 * each answer updates what is kept on disk by itself. What it holds, its own records and those it took over together,
 * stays within [VantoroSDK] KeptEngagementLimitMiB as kept JSON; past it the oldest records are dropped. Game thread
 * only.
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

	/** The records of this game instance not yet confirmed delivered, those on their way included. */
	const FTrackEngagementBatchInput& GetBuffer() const { return Own.Records; }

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
	 * Takes over the records earlier game instances kept and no live one owns, ad records merged, and keeps them in
	 * one file of its own until their report is confirmed. False when there is none.
	 */
	bool StartKeptReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch, FVantEngagementReport& OutReport);

	/** The answer to a report: delivered records are dropped for good, the others wait for the next report. */
	void FinishReport(const FVantEngagementReport& Report, bool bDelivered);

	/**
	 * The game instance has ended: what is not confirmed delivered is kept on disk for a later game, and every
	 * answer still to come updates it, or tries again where keeping it failed.
	 */
	void End();

private:
	struct FRecordState
	{
		uint64 Id = 0;
		/** Its size as kept JSON. */
		int64 Bytes = 0;
		/** The player the record was gathered for; 0 for none. */
		uint32 Player = 0;
		bool bOnItsWay = false;
	};

	/** Records with their states, one per record in the same order, oldest first. */
	struct FRecordList
	{
		FTrackEngagementBatchInput Records;
		TArray<FRecordState> AdStates;
		TArray<FRecordState> BOStates;
		int64 Bytes = 0;
		/** The file holds what the list holds. */
		bool bOnDisk = true;

		bool IsEmpty() const { return AdStates.IsEmpty() && BOStates.IsEmpty(); }
		/** Removes the records whose ids are given, or marks them no longer on their way. */
		void Settle(const TArray<uint64>& AdIds, const TArray<uint64>& BOIds, bool bDelivered);
		/** Drops the oldest records until Bytes is at most MaxBytes; returns how many. */
		int32 DropOldest(int64 MaxBytes);
	};

	FVantEngagementStore(FString InOwner, int64 InLimitBytes);

	/** One of this game's records, into Own's list of its kind. */
	template <typename FRecord>
	void AddTo(TArray<FRecord>& Records, TArray<FRecordState>& States, const FRecord& Record);
	bool MaySendNow(const FRecordState& State) const;
	FRecordState NewState(int64 Bytes);
	/** Keeps both lists together within the limit, the records taken over going first as the oldest. */
	void KeepWithinLimit();
	/** Writes the lists whose files are out of date: the own one only once the game instance has ended. */
	void KeepOnDisk();
	/** Once ended with nothing on its way, its files are free for the next game instance. */
	void ReleaseWhenSettled();

	const FString Owner;
	const int64 LimitBytes;
	FRecordList Own;
	FRecordList TakenOver;
	/** Files taken over whose records are not yet in TakenOver's own file. */
	TArray<FString> TakenOverFiles;
	uint64 NextRecordId = 1;
	uint32 CurrentPlayer = 0;
	uint32 LastPlayer = 0;
	int32 ReportsOnTheirWay = 0;
	int32 Dropped = 0;
	bool bEnded = false;
	bool bReleased = false;
};
