#include "VantAPISubsystem.h"

#include "Engagement/VantEngagementStore.h"

void UVantAPISubsystem::AddAdEngagementInput(const FTrackAdEngagementInput& Input)
{
	// Records handed in after the end are never sent.
	if (TrackingBatch.IsValid() && !bEnded)
	{
		TrackingBatch->Add(Input);
	}
}

void UVantAPISubsystem::AddBOEngagementInput(const FTrackBrandedObjectEngagementInput& Input)
{
	if (TrackingBatch.IsValid() && !bEnded)
	{
		TrackingBatch->Add(Input);
	}
}

const FTrackEngagementBatchInput& UVantAPISubsystem::GetTrackingBatch() const
{
	static const FTrackEngagementBatchInput Empty;
	return TrackingBatch.IsValid() ? TrackingBatch->GetBuffer() : Empty;
}

TArray<FTrackAdEngagementInput> UVantAPISubsystem::MergeObjectsByViewId(const TArray<FTrackAdEngagementInput>& Records)
{
	// FString keys compare and hash without case, and the map iterates in insertion order while nothing is removed.
	TMap<FString, int32> IndexOfView;
	TArray<FTrackAdEngagementInput> Merged;
	for (const FTrackAdEngagementInput& Record : Records)
	{
		if (Record.viewId.IsEmpty())
		{
			continue;
		}
		if (const int32* Index = IndexOfView.Find(Record.viewId))
		{
			Merged[*Index].data.Append(Record.data);
			continue;
		}
		IndexOfView.Add(Record.viewId, Merged.Num());
		Merged.Add(Record);
	}
	return Merged;
}

namespace
{
/**
 * Sends one report. Its answer settles the records through the store alone: at the end of a game instance the
 * subsystem is collected before the last answers arrive.
 */
void SendReport(const TSharedRef<VantAPIClient, ESPMode::ThreadSafe>& Client,
				const TSharedRef<FVantEngagementStore>& Records, const FTrackEngagementBatchInput& Batch,
				FVantEngagementReport Report)
{
	Client->GetGameAPI()->BatchTrackAdEngagement(
		Batch, [Records, Report = MoveTemp(Report)](const FTrackAdEngagementBatchResponse& Response, bool bWasSuccessful)
		{
			(void)Response;
			if (bWasSuccessful)
			{
				UE_LOG(LogTemp, Warning, TEXT("Tracking data sent"));
			}
			else
			{
				UE_LOG(LogTemp, Error, TEXT("Tracking data not sent"));
			}
			Records->FinishReport(Report, bWasSuccessful);
		});
}
} // namespace

void UVantAPISubsystem::SendTrackingData()
{
	SendRecords(false);
}

void UVantAPISubsystem::SendKeptRecords()
{
	SendRecords(true);
}

void UVantAPISubsystem::SendRecords(bool bKeptByEarlierGames)
{
	if (!IsRunning() || !TrackingBatch.IsValid())
	{
		return;
	}
	FTrackEngagementBatchInput Batch;
	FVantEngagementReport Report;
	const auto Merge = [this](const TArray<FTrackAdEngagementInput>& Records) { return MergeObjectsByViewId(Records); };
	if (bKeptByEarlierGames ? TrackingBatch->StartKeptReport(Merge, Batch, Report)
							: TrackingBatch->StartReport(Merge, Batch, Report))
	{
		SendReport(ApiClient.ToSharedRef(), TrackingBatch.ToSharedRef(), Batch, MoveTemp(Report));
	}
}
