/*
 * Keeps this game instance's engagement records and those taken over from ended instances in two
 * lists. Each list pairs its records with states in the same order. Record ids increase across
 * both lists and both kinds, so a lower id is always an older record. Reports mark records as on
 * their way, and FinishReport settles them by id: delivered ones are removed, failed ones become
 * sendable again. Both lists together stay within the byte limit by dropping the oldest records.
 * The taken-over list is written whenever it changes, the own list only after End. Once ended with
 * no report outstanding, the owner is marked ended so another instance may take its files.
 */
#include "VantEngagementStore.h"

#include "Settings/VantoroSettingReader.h"
#include "VantKeptEngagementFiles.h"
#include "VantKeptEngagementJson.h"

namespace
{
// Starts at 16 MiB (16,777,216 bytes) before the setting is read.
constexpr int64 DefaultLimitBytes = 16ll * 1024 * 1024;

/** Keeps the elements whose Keep(Index) holds, in order, in one pass. */
template <typename FRecord, typename FState, typename FKeep>
void KeepWhere(TArray<FRecord>& Records, TArray<FState>& States, FKeep Keep)
{
	// Compacts both arrays in place, so they must have equal lengths. Keep(Index) sees the element
	// still at its original index, since only lower positions are written. For flags false, true,
	// true, elements 1 and 2 move to 0 and 1.
	int32 Kept = 0;
	for (int32 Index = 0; Index < States.Num(); ++Index)
	{
		if (!Keep(Index))
		{
			continue;
		}
		if (Kept != Index)
		{
			Records[Kept] = MoveTemp(Records[Index]);
			States[Kept] = States[Index];
		}
		++Kept;
	}
	Records.SetNum(Kept);
	States.SetNum(Kept);
}
} // namespace

TSharedRef<FVantEngagementStore> FVantEngagementStore::Create()
{
	int64 LimitBytes = DefaultLimitBytes;
	GetVantoroMiBSetting(TEXT("KeptEngagementLimitMiB"), LimitBytes);
	return TSharedRef<FVantEngagementStore>(
		new FVantEngagementStore(VantKeptEngagementFiles::NewOwner(), LimitBytes));
}

FVantEngagementStore::FVantEngagementStore(FString InOwner, int64 InLimitBytes)
	: Owner(MoveTemp(InOwner)), LimitBytes(InLimitBytes)
{
	// While marked live, this owner's files are not taken by another instance of this process.
	VantKeptEngagementFiles::MarkLive(Owner);
}

FVantEngagementStore::~FVantEngagementStore()
{
	// The last answer came, but keeping failed: one more try before the records are gone.
	if (bEnded)
	{
		KeepOnDisk();
	}
	// Gone without an end (the game instance never deinitialized): what it claimed is free for the next one.
	if (!bReleased)
	{
		VantKeptEngagementFiles::MarkEnded(Owner);
	}
}

FVantEngagementStore::FRecordState FVantEngagementStore::NewState(int64 Bytes)
{
	FRecordState State;
	// Comparing ids therefore compares age, which DropOldest relies on.
	State.Id = NextRecordId++;
	State.Bytes = Bytes;
	State.Player = CurrentPlayer;
	return State;
}

template <typename FRecord>
void FVantEngagementStore::AddTo(TArray<FRecord>& Records, TArray<FRecordState>& States, const FRecord& Record)
{
	const FRecordState State = NewState(VantKeptEngagementJson::SizeOf(Record));
	Records.Add(Record);
	States.Add(State);
	Own.Bytes += State.Bytes;
	// After End, the own file is rewritten at the next FinishReport or in the destructor, not
	// here.
	Own.bOnDisk = false;
	// This may drop the oldest records, and the new one too if it alone exceeds the budget.
	KeepWithinLimit();
}

void FVantEngagementStore::Add(const FTrackAdEngagementInput& Record)
{
	AddTo(Own.Records.adEngagements, Own.AdStates, Record);
}

void FVantEngagementStore::Add(const FTrackBrandedObjectEngagementInput& Record)
{
	AddTo(Own.Records.brandedObjectEngagements, Own.BOStates, Record);
}

void FVantEngagementStore::ChangePlayer(bool bLoggedIn)
{
	// Each login gets a fresh number (1, 2, …) and a logout gets 0, so an earlier player's records
	// never match CurrentPlayer again.
	CurrentPlayer = bLoggedIn ? ++LastPlayer : 0;
}

bool FVantEngagementStore::MaySendNow(const FRecordState& State) const
{
	// Records gathered under no player may go out under any player. Records already on their way
	// are excluded so they are not sent twice.
	return !State.bOnItsWay && (State.Player == 0 || State.Player == CurrentPlayer);
}

bool FVantEngagementStore::StartReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch,
									   FVantEngagementReport& OutReport)
{
	TArray<FTrackAdEngagementInput> Sendable;
	bool bOfThePlayer = false;
	for (int32 Index = 0; Index < Own.AdStates.Num(); ++Index)
	{
		if (MaySendNow(Own.AdStates[Index]))
		{
			Sendable.Add(Own.Records.adEngagements[Index]);
			// If any sendable ad record belongs to a player, the merged records are all tagged
			// with the current player.
			bOfThePlayer |= Own.AdStates[Index].Player != 0;
		}
	}
	for (int32 Index = 0; Index < Own.BOStates.Num(); ++Index)
	{
		if (MaySendNow(Own.BOStates[Index]))
		{
			OutBatch.brandedObjectEngagements.Add(Own.Records.brandedObjectEngagements[Index]);
			OutReport.BORecords.Add(Own.BOStates[Index].Id);
			Own.BOStates[Index].bOnItsWay = true;
		}
	}
	// When there is nothing to send, nothing has been marked or changed.
	if (Sendable.IsEmpty() && OutBatch.brandedObjectEngagements.IsEmpty())
	{
		return false;
	}

	// The buffer keeps the merged records in place of those merged, so that the answer settles them as sent.
	OutBatch.adEngagements = Merge(Sendable);
	// This must run before the merged records are appended. The originals still pass MaySendNow
	// here, so they and their bytes are removed.
	KeepWhere(Own.Records.adEngagements, Own.AdStates,
			  [this](int32 Index)
			  {
				  const bool bSent = MaySendNow(Own.AdStates[Index]);
				  Own.Bytes -= bSent ? Own.AdStates[Index].Bytes : 0;
				  return !bSent;
			  });
	// The merged records get new ids and count as the newest, so they are dropped last. They are
	// marked on their way for the answer to settle.
	for (const FTrackAdEngagementInput& Record : OutBatch.adEngagements)
	{
		FRecordState State = NewState(VantKeptEngagementJson::SizeOf(Record));
		State.Player = bOfThePlayer ? CurrentPlayer : 0;
		State.bOnItsWay = true;
		Own.Records.adEngagements.Add(Record);
		Own.AdStates.Add(State);
		Own.Bytes += State.Bytes;
		OutReport.AdRecords.Add(State.Id);
	}
	Own.bOnDisk = false;
	++ReportsOnTheirWay;
	return true;
}

bool FVantEngagementStore::StartKeptReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch,
										   FVantEngagementReport& OutReport)
{
	// Claims files of ended owners, together holding at most about LimitBytes.
	VantKeptEngagementFiles::FTakenOver Taken = VantKeptEngagementFiles::TakeOverEnded(Owner, LimitBytes);
	if (Taken.Files.IsEmpty())
	{
		return false;
	}
	// These files are deleted only once TakenOver's own file is written.
	TakenOverFiles.Append(Taken.Files);
	// A list apart: kept records go out under no player, never in a report of this game's.
	for (FTrackAdEngagementInput& Record : Merge(Taken.Records.adEngagements))
	{
		TakenOver.AdStates.Add(NewState(VantKeptEngagementJson::SizeOf(Record)));
		TakenOver.Bytes += TakenOver.AdStates.Last().Bytes;
		TakenOver.Records.adEngagements.Add(MoveTemp(Record));
	}
	for (FTrackBrandedObjectEngagementInput& Record : Taken.Records.brandedObjectEngagements)
	{
		TakenOver.BOStates.Add(NewState(VantKeptEngagementJson::SizeOf(Record)));
		TakenOver.Bytes += TakenOver.BOStates.Last().Bytes;
		TakenOver.Records.brandedObjectEngagements.Add(MoveTemp(Record));
	}
	TakenOver.bOnDisk = false;
	// Records taken over are dropped first, before any of this instance's own.
	KeepWithinLimit();
	// One file of its own in place of those taken, so that kept files do not pile up.
	KeepOnDisk();
	// This holds when the claimed files held no records, or when all were dropped for the limit.
	if (TakenOver.IsEmpty())
	{
		// Nothing in them that the service would take.
		return false;
	}

	OutReport.bTakenOver = true;
	// Every taken-over record goes into this report, with no player filter.
	for (int32 Index = 0; Index < TakenOver.AdStates.Num(); ++Index)
	{
		OutBatch.adEngagements.Add(TakenOver.Records.adEngagements[Index]);
		OutReport.AdRecords.Add(TakenOver.AdStates[Index].Id);
		TakenOver.AdStates[Index].bOnItsWay = true;
	}
	for (int32 Index = 0; Index < TakenOver.BOStates.Num(); ++Index)
	{
		OutBatch.brandedObjectEngagements.Add(TakenOver.Records.brandedObjectEngagements[Index]);
		OutReport.BORecords.Add(TakenOver.BOStates[Index].Id);
		TakenOver.BOStates[Index].bOnItsWay = true;
	}
	++ReportsOnTheirWay;
	return true;
}

void FVantEngagementStore::FRecordList::Settle(const TArray<uint64>& AdIds, const TArray<uint64>& BOIds,
											   bool bDelivered)
{
	// Ids not found (for example, records dropped meanwhile by DropOldest) are ignored.
	bool bFound = false;
	const auto SettleIn = [this, bDelivered, &bFound](auto& Records, TArray<FRecordState>& States,
													  const TArray<uint64>& Ids)
	{
		const TSet<uint64> Sent(Ids);
		KeepWhere(Records, States,
				  [&](int32 Index)
				  {
					  FRecordState& State = States[Index];
					  if (!Sent.Contains(State.Id))
					  {
						  return true;
					  }
					  bFound = true;
					  State.bOnItsWay = false;
					  Bytes -= bDelivered ? State.Bytes : 0;
					  // Failed records stay and are cleared of bOnItsWay, so the next report
					  // retries them.
					  return !bDelivered;
				  });
	};
	SettleIn(Records.adEngagements, AdStates, AdIds);
	SettleIn(Records.brandedObjectEngagements, BOStates, BOIds);
	// Delivered records leave the file out of date; records that failed stay in it as they were.
	bOnDisk &= !(bFound && bDelivered);
}

int32 FVantEngagementStore::FRecordList::DropOldest(int64 MaxBytes)
{
	int32 DroppedAds = 0;
	int32 DroppedBOs = 0;
	// Walks both id-ordered lists like a merge, dropping the lower id first. For ad ids 1 and 4,
	// branded-object ids 2 and 3, 100 bytes each and MaxBytes 150, ids 1, 2 and 3 go, leaving 100
	// bytes. Records on their way can be dropped as well.
	while (Bytes > MaxBytes && (DroppedAds < AdStates.Num() || DroppedBOs < BOStates.Num()))
	{
		// Once the branded-object states are used up, an ad is taken; the loop condition
		// guarantees one remains.
		const bool bAd = DroppedBOs == BOStates.Num() ||
						 (DroppedAds < AdStates.Num() && AdStates[DroppedAds].Id < BOStates[DroppedBOs].Id);
		Bytes -= bAd ? AdStates[DroppedAds++].Bytes : BOStates[DroppedBOs++].Bytes;
	}
	Records.adEngagements.RemoveAt(0, DroppedAds);
	AdStates.RemoveAt(0, DroppedAds);
	Records.brandedObjectEngagements.RemoveAt(0, DroppedBOs);
	BOStates.RemoveAt(0, DroppedBOs);
	// Any drop makes the file out of date.
	bOnDisk &= DroppedAds + DroppedBOs == 0;
	return DroppedAds + DroppedBOs;
}

void FVantEngagementStore::KeepWithinLimit()
{
	// For a limit of 1000 and an empty file of 20, the budget is 980. With 600 own bytes and 500
	// taken over, TakenOver shrinks to at most 380 before Own is touched.
	const int64 Budget = FMath::Max<int64>(0, LimitBytes - VantKeptEngagementJson::EmptyFileSize());
	if (Own.Bytes + TakenOver.Bytes <= Budget)
	{
		return;
	}
	Dropped += TakenOver.DropOldest(FMath::Max<int64>(0, Budget - Own.Bytes));
	// This bound is never negative, since TakenOver was cut to fit beside Own or emptied.
	Dropped += Own.DropOldest(Budget - TakenOver.Bytes);
}

void FVantEngagementStore::FinishReport(const FVantEngagementReport& Report, bool bDelivered)
{
	(Report.bTakenOver ? TakenOver : Own).Settle(Report.AdRecords, Report.BORecords, bDelivered);
	// ReleaseWhenSettled waits for this count to reach zero.
	--ReportsOnTheirWay;
	KeepOnDisk();
	ReleaseWhenSettled();
}

void FVantEngagementStore::End()
{
	// A second End changes nothing.
	if (bEnded)
	{
		return;
	}
	bEnded = true;
	if (Dropped > 0)
	{
		UE_LOG(LogTemp, Warning,
			   TEXT("%d engagement records dropped, the oldest first, to stay within KeptEngagementLimitMiB"), Dropped);
	}
	KeepOnDisk();
	ReleaseWhenSettled();
}

void FVantEngagementStore::KeepOnDisk()
{
	const int64 EmptySize = VantKeptEngagementJson::EmptyFileSize();
	if (!TakenOver.bOnDisk)
	{
		// Write with no records deletes the file and returns true, so a fully delivered list
		// leaves no file behind.
		TakenOver.bOnDisk = VantKeptEngagementFiles::Write(VantKeptEngagementFiles::TakenOverFilePath(Owner),
														   TakenOver.Records, EmptySize + TakenOver.Bytes);
		if (TakenOver.bOnDisk)
		{
			// Their records are in the file just written, or delivered.
			VantKeptEngagementFiles::Delete(TakenOverFiles);
			TakenOverFiles.Reset();
		}
	}
	// Before End, the own records live only in memory.
	if (bEnded && !Own.bOnDisk)
	{
		Own.bOnDisk = VantKeptEngagementFiles::Write(VantKeptEngagementFiles::OwnFilePath(Owner), Own.Records,
													 EmptySize + Own.Bytes);
	}
}

void FVantEngagementStore::ReleaseWhenSettled()
{
	// Runs at most once. Setting bReleased also keeps the destructor from marking the owner ended
	// again.
	if (bEnded && ReportsOnTheirWay == 0 && !bReleased)
	{
		bReleased = true;
		VantKeptEngagementFiles::MarkEnded(Owner);
	}
}
