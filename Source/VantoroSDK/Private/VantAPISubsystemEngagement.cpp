#include "VantAPISubsystem.h"

#include "API/EngagementJson.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Utils/VantOwnerOnlyFile.h"

namespace
{
FString PendingRecordsDirectory()
{
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("VantoroSDK")));
}

/** Records that were not confirmed delivered when the last game instance ended. */
FString PendingRecordsPath()
{
	return FPaths::Combine(PendingRecordsDirectory(), TEXT("PendingEngagement.json"));
}
} // namespace

void UVantAPISubsystem::AddAdEngagementInput(const FTrackAdEngagementInput& Input)
{
	TrackingBatch.adEngagements.Add(Input);
	AdRecordIds.Add(NextRecordId++);
}

void UVantAPISubsystem::AddBOEngagementInput(const FTrackBrandedObjectEngagementInput& Input)
{
	TrackingBatch.brandedObjectEngagements.Add(Input);
	BORecordIds.Add(NextRecordId++);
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

void UVantAPISubsystem::SendTrackingData()
{
	if (!ApiClient.IsValid())
	{
		return;
	}

	// Records whose report is still on its way stay as they are; the rest is merged and sent.
	FTrackEngagementBatchInput Batch;
	TArray<FTrackAdEngagementInput> WaitingAdRecords;
	TArray<FTrackAdEngagementInput> InFlightAdRecords;
	TArray<uint64> InFlightAdIds;
	for (int32 Index = 0; Index < TrackingBatch.adEngagements.Num(); ++Index)
	{
		if (RecordsInFlight.Contains(AdRecordIds[Index]))
		{
			InFlightAdRecords.Add(TrackingBatch.adEngagements[Index]);
			InFlightAdIds.Add(AdRecordIds[Index]);
		}
		else
		{
			WaitingAdRecords.Add(TrackingBatch.adEngagements[Index]);
		}
	}
	TArray<uint64> SentBOIds;
	for (int32 Index = 0; Index < TrackingBatch.brandedObjectEngagements.Num(); ++Index)
	{
		if (!RecordsInFlight.Contains(BORecordIds[Index]))
		{
			Batch.brandedObjectEngagements.Add(TrackingBatch.brandedObjectEngagements[Index]);
			SentBOIds.Add(BORecordIds[Index]);
		}
	}
	if (WaitingAdRecords.IsEmpty() && Batch.brandedObjectEngagements.IsEmpty())
	{
		return;
	}

	Batch.adEngagements = MergeObjectsByViewId(WaitingAdRecords);
	TArray<uint64> SentAdIds;
	TrackingBatch.adEngagements = MoveTemp(InFlightAdRecords);
	AdRecordIds = MoveTemp(InFlightAdIds);
	for (const FTrackAdEngagementInput& Record : Batch.adEngagements)
	{
		TrackingBatch.adEngagements.Add(Record);
		AdRecordIds.Add(NextRecordId);
		SentAdIds.Add(NextRecordId++);
	}
	for (const uint64 Id : SentAdIds)
	{
		RecordsInFlight.Add(Id);
	}
	for (const uint64 Id : SentBOIds)
	{
		RecordsInFlight.Add(Id);
	}

	ApiClient->GetGameAPI()->BatchTrackAdEngagement(
		Batch,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this), Client = ApiClient, SentAdIds,
		 SentBOIds](const FTrackAdEngagementBatchResponse& Response, bool bWasSuccessful)
		{
			(void)Client;
			(void)Response;
			if (bWasSuccessful)
			{
				UE_LOG(LogTemp, Warning, TEXT("Tracking data sent"));
			}
			else
			{
				UE_LOG(LogTemp, Error, TEXT("Tracking data not sent"));
			}
			if (UVantAPISubsystem* Subsystem = WeakThis.Get())
			{
				Subsystem->HandleTrackingResponse(SentAdIds, SentBOIds, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::HandleTrackingResponse(const TArray<uint64>& SentAdRecords, const TArray<uint64>& SentBORecords,
											   bool bWasSuccessful)
{
	TSet<uint64> Sent;
	for (const uint64 Id : SentAdRecords)
	{
		Sent.Add(Id);
		RecordsInFlight.Remove(Id);
	}
	for (const uint64 Id : SentBORecords)
	{
		Sent.Add(Id);
		RecordsInFlight.Remove(Id);
	}
	if (!bWasSuccessful)
	{
		return;
	}
	for (int32 Index = TrackingBatch.adEngagements.Num() - 1; Index >= 0; --Index)
	{
		if (Sent.Contains(AdRecordIds[Index]))
		{
			TrackingBatch.adEngagements.RemoveAt(Index);
			AdRecordIds.RemoveAt(Index);
		}
	}
	for (int32 Index = TrackingBatch.brandedObjectEngagements.Num() - 1; Index >= 0; --Index)
	{
		if (Sent.Contains(BORecordIds[Index]))
		{
			TrackingBatch.brandedObjectEngagements.RemoveAt(Index);
			BORecordIds.RemoveAt(Index);
		}
	}
	if (bEnded)
	{
		// The game instance has ended meanwhile: what is still undelivered is what the next one sends.
		SavePendingRecords();
	}
}

void UVantAPISubsystem::SavePendingRecords()
{
	const FString Path = PendingRecordsPath();
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (TrackingBatch.adEngagements.IsEmpty() && TrackingBatch.brandedObjectEngagements.IsEmpty())
	{
		PlatformFile.DeleteFile(*Path);
		return;
	}
	FString Text;
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
	FJsonSerializer::Serialize(MakeEngagementBatchObject(TrackingBatch), Writer);
	const FTCHARToUTF8 Utf8(*Text);
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	PlatformFile.CreateDirectoryTree(*PendingRecordsDirectory());
	if (!VantOwnerOnlyFile::Write(Path, Bytes, VantOwnerOnlyFile::EExisting::Replace))
	{
		UE_LOG(LogTemp, Error, TEXT("Engagement records not kept for the next session: %s cannot be written"), *Path);
	}
}

void UVantAPISubsystem::RestorePendingRecords()
{
	const FString Path = PendingRecordsPath();
	FString Text;
	if (!FPaths::FileExists(Path) || !FFileHelper::LoadFileToString(Text, *Path))
	{
		return;
	}
	// From here they are in the buffer, and kept again when this game instance ends without delivering them.
	FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*Path);
	TSharedPtr<FJsonObject> Object;
	FTrackEngagementBatchInput Restored;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid() ||
		!FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &Restored))
	{
		UE_LOG(LogTemp, Error, TEXT("The engagement records kept by the last session cannot be read: %s"), *Path);
		return;
	}
	for (const FTrackAdEngagementInput& Record : Restored.adEngagements)
	{
		AddAdEngagementInput(Record);
	}
	for (const FTrackBrandedObjectEngagementInput& Record : Restored.brandedObjectEngagements)
	{
		AddBOEngagementInput(Record);
	}
}
