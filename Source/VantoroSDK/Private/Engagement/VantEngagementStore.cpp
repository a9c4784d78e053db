#include "VantEngagementStore.h"

#include "VantKeptEngagementFiles.h"

TSharedRef<FVantEngagementStore> FVantEngagementStore::Create()
{
	return TSharedRef<FVantEngagementStore>(new FVantEngagementStore(VantKeptEngagementFiles::NewOwner()));
}

FVantEngagementStore::FVantEngagementStore(FString InOwner) : Owner(MoveTemp(InOwner))
{
	VantKeptEngagementFiles::MarkLive(Owner);
}

FVantEngagementStore::~FVantEngagementStore()
{
	// Gone without an end (the game instance never deinitialized): what it claimed is free for the next one.
	if (!bReleased)
	{
		VantKeptEngagementFiles::MarkEnded(Owner);
	}
}

FVantEngagementStore::FRecordState FVantEngagementStore::NewState()
{
	FRecordState State;
	State.Id = NextRecordId++;
	State.Player = CurrentPlayer;
	return State;
}

void FVantEngagementStore::Add(const FTrackAdEngagementInput& Record)
{
	Buffer.adEngagements.Add(Record);
	AdStates.Add(NewState());
}

void FVantEngagementStore::Add(const FTrackBrandedObjectEngagementInput& Record)
{
	Buffer.brandedObjectEngagements.Add(Record);
	BOStates.Add(NewState());
}

void FVantEngagementStore::ChangePlayer(bool bLoggedIn)
{
	CurrentPlayer = bLoggedIn ? ++LastPlayer : 0;
}

bool FVantEngagementStore::MaySendNow(const FRecordState& State) const
{
	return !State.bOnItsWay && (State.Player == 0 || State.Player == CurrentPlayer);
}

bool FVantEngagementStore::StartReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch,
									   FVantEngagementReport& OutReport)
{
	TArray<FTrackAdEngagementInput> Sendable;
	TArray<FTrackAdEngagementInput> Staying;
	TArray<FRecordState> StayingStates;
	bool bOfThePlayer = false;
	for (int32 Index = 0; Index < Buffer.adEngagements.Num(); ++Index)
	{
		if (MaySendNow(AdStates[Index]))
		{
			Sendable.Add(Buffer.adEngagements[Index]);
			bOfThePlayer |= AdStates[Index].Player != 0;
		}
		else
		{
			Staying.Add(Buffer.adEngagements[Index]);
			StayingStates.Add(AdStates[Index]);
		}
	}
	for (int32 Index = 0; Index < Buffer.brandedObjectEngagements.Num(); ++Index)
	{
		if (MaySendNow(BOStates[Index]))
		{
			OutBatch.brandedObjectEngagements.Add(Buffer.brandedObjectEngagements[Index]);
			OutReport.BORecords.Add(BOStates[Index].Id);
			BOStates[Index].bOnItsWay = true;
		}
	}
	if (Sendable.IsEmpty() && OutBatch.brandedObjectEngagements.IsEmpty())
	{
		return false;
	}

	// The buffer keeps the merged records in place of those merged, so that the answer settles them as sent.
	OutBatch.adEngagements = Merge(Sendable);
	Buffer.adEngagements = MoveTemp(Staying);
	AdStates = MoveTemp(StayingStates);
	for (const FTrackAdEngagementInput& Record : OutBatch.adEngagements)
	{
		FRecordState State = NewState();
		State.Player = bOfThePlayer ? CurrentPlayer : 0;
		State.bOnItsWay = true;
		Buffer.adEngagements.Add(Record);
		AdStates.Add(State);
		OutReport.AdRecords.Add(State.Id);
	}
	++ReportsOnTheirWay;
	return true;
}

bool FVantEngagementStore::StartKeptReport(FMergeAdRecords Merge, FTrackEngagementBatchInput& OutBatch,
										   FVantEngagementReport& OutReport)
{
	FTrackEngagementBatchInput Kept;
	for (const FString& Path : VantKeptEngagementFiles::ClaimEnded(Owner))
	{
		FTrackEngagementBatchInput Records;
		if (!VantKeptEngagementFiles::Read(Path, Records))
		{
			VantKeptEngagementFiles::SetAside(Path);
			continue;
		}
		Kept.adEngagements.Append(Records.adEngagements);
		Kept.brandedObjectEngagements.Append(Records.brandedObjectEngagements);
		OutReport.KeptFiles.Add(Path);
	}
	OutBatch.adEngagements = Merge(Kept.adEngagements);
	OutBatch.brandedObjectEngagements = MoveTemp(Kept.brandedObjectEngagements);
	if (OutBatch.adEngagements.IsEmpty() && OutBatch.brandedObjectEngagements.IsEmpty())
	{
		// Nothing in them that the service would take.
		for (const FString& Path : OutReport.KeptFiles)
		{
			VantKeptEngagementFiles::Delete(Path);
		}
		OutReport.KeptFiles.Reset();
		return false;
	}
	++ReportsOnTheirWay;
	return true;
}

void FVantEngagementStore::FinishReport(const FVantEngagementReport& Report, bool bDelivered)
{
	const auto Settle = [bDelivered](const TArray<uint64>& Sent, auto& Records, TArray<FRecordState>& States)
	{
		for (int32 Index = States.Num() - 1; Index >= 0; --Index)
		{
			if (!Sent.Contains(States[Index].Id))
			{
				continue;
			}
			if (bDelivered)
			{
				Records.RemoveAt(Index);
				States.RemoveAt(Index);
			}
			else
			{
				States[Index].bOnItsWay = false;
			}
		}
	};
	Settle(Report.AdRecords, Buffer.adEngagements, AdStates);
	Settle(Report.BORecords, Buffer.brandedObjectEngagements, BOStates);
	--ReportsOnTheirWay;
	if (bDelivered)
	{
		for (const FString& Path : Report.KeptFiles)
		{
			VantKeptEngagementFiles::Delete(Path);
		}
		if (bEnded && (!Report.AdRecords.IsEmpty() || !Report.BORecords.IsEmpty()))
		{
			KeepOnDisk();
		}
	}
	ReleaseWhenSettled();
}

void FVantEngagementStore::End()
{
	if (bEnded)
	{
		return;
	}
	bEnded = true;
	KeepOnDisk();
	ReleaseWhenSettled();
}

void FVantEngagementStore::KeepOnDisk()
{
	VantKeptEngagementFiles::Write(VantKeptEngagementFiles::OwnFilePath(Owner), Buffer);
}

void FVantEngagementStore::ReleaseWhenSettled()
{
	if (bEnded && ReportsOnTheirWay == 0 && !bReleased)
	{
		bReleased = true;
		VantKeptEngagementFiles::MarkEnded(Owner);
	}
}
