/*
 * Turns an engagement batch into the nested JSON input of the BatchTrackEngagement mutation and
 * sends it through the API's GraphQL request. Ad tracking and branded-object tracking share that
 * one document, root field and response type. A lone branded-object record is first wrapped in an
 * otherwise empty batch.
 */
#include "API/GameAPI.h"

#include "API/API.h"
#include "EngagementJson.h"
#include "RequestVariables.h"

using namespace RequestVariables;

namespace
{
// The whole batch travels as the single $input variable, and the mutation has no selection set, so
// its result is one scalar value.
const TCHAR* const BatchTrackEngagementDocument =
	TEXT("mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { BatchTrackEngagement(input: "
		 "$input)}");

// The mutation's result field; the response structure names its property differently.
const TCHAR* const BatchTrackEngagementRootField = TEXT("BatchTrackEngagement");
} // namespace

// Builds the ad records first, then the branded-object records. Each record becomes its viewId
// plus a data array of its samples, and only ad samples carry angleView. Both keys are always set,
// as empty arrays when there are no records. For example, one ad record with two samples and no
// branded records gives adEngagements holding one object whose data has two entries, and
// brandedObjectEngagements as [].
TSharedRef<FJsonObject> MakeEngagementBatchObject(const FTrackEngagementBatchInput& Batch)
{
	TSharedRef<FJsonObject> BatchObject = MakeShared<FJsonObject>();
	TArray<TSharedPtr<FJsonValue>> AdRecords;
	AdRecords.Reserve(Batch.adEngagements.Num());
	for (const FTrackAdEngagementInput& Record : Batch.adEngagements)
	{
		TSharedRef<FJsonObject> RecordObject = MakeShared<FJsonObject>();
		RecordObject->SetStringField(TEXT("viewId"), Record.viewId);
		TArray<TSharedPtr<FJsonValue>> Samples;
		Samples.Reserve(Record.data.Num());
		for (const FTrackAdEngagementDataInput& Sample : Record.data)
		{
			TSharedRef<FJsonObject> SampleObject = MakeShared<FJsonObject>();
			SampleObject->SetStringField(TEXT("angleView"), Sample.angleView);
			SampleObject->SetNumberField(TEXT("timeInMilliseconds"), Sample.timeInMilliseconds);
			// Coverage goes out as a string, while the time goes out as a JSON number.
			SampleObject->SetStringField(TEXT("screenCoveragePercentage"), Sample.screenCoveragePercentage);
			Samples.Add(MakeObjectValue(SampleObject));
		}
		RecordObject->SetArrayField(TEXT("data"), Samples);
		AdRecords.Add(MakeObjectValue(RecordObject));
	}
	BatchObject->SetArrayField(TEXT("adEngagements"), AdRecords);

	TArray<TSharedPtr<FJsonValue>> BrandedObjectRecords;
	BrandedObjectRecords.Reserve(Batch.brandedObjectEngagements.Num());
	for (const FTrackBrandedObjectEngagementInput& Record : Batch.brandedObjectEngagements)
	{
		TSharedRef<FJsonObject> RecordObject = MakeShared<FJsonObject>();
		RecordObject->SetStringField(TEXT("viewId"), Record.viewId);
		TArray<TSharedPtr<FJsonValue>> Samples;
		Samples.Reserve(Record.data.Num());
		for (const FTrackBrandedObjectEngagementDataInput& Sample : Record.data)
		{
			TSharedRef<FJsonObject> SampleObject = MakeShared<FJsonObject>();
			SampleObject->SetNumberField(TEXT("timeInMilliseconds"), Sample.timeInMilliseconds);
			SampleObject->SetStringField(TEXT("screenCoveragePercentage"), Sample.screenCoveragePercentage);
			Samples.Add(MakeObjectValue(SampleObject));
		}
		RecordObject->SetArrayField(TEXT("data"), Samples);
		BrandedObjectRecords.Add(MakeObjectValue(RecordObject));
	}
	BatchObject->SetArrayField(TEXT("brandedObjectEngagements"), BrandedObjectRecords);
	return BatchObject;
}

void GameAPI::BatchTrackAdEngagement(const FTrackEngagementBatchInput& Batch,
									 TFunction<void(const FTrackAdEngagementBatchResponse&, bool)> Callback)
{
	FGraphQLVariables Variables;
	// Logs the record count and then each ad record's viewId at warning level before every send.
	UE_LOG(LogTemp, Warning, TEXT("BatchTrackAdEngagement: %d"), Batch.adEngagements.Num());
	for (const FTrackAdEngagementInput& Record : Batch.adEngagements)
	{
		UE_LOG(LogTemp, Warning, TEXT("BatchTrackAdEngagement: %s"), *Record.viewId);
	}
	const TSharedRef<FJsonObject> BatchObject = MakeEngagementBatchObject(Batch);
	Variables.AddObject(TEXT("input"), BatchObject);
	Api->SendGraphQLRequest<FTrackAdEngagementBatchResponse>(
		BatchTrackEngagementDocument, Variables, TEXT("BatchTrackEngagement"), BatchTrackEngagementRootField, Callback);
}

// The callback receives the same batch response type as ad tracking, and the ad array is sent
// empty.
void GameAPI::BatchTrackBrandedObjectEngagement(const FTrackBrandedObjectEngagementInput& Record,
												TFunction<void(const FTrackAdEngagementBatchResponse&, bool)> Callback)
{
	// The service takes branded-object records only inside the batch mutation.
	FTrackEngagementBatchInput Batch;
	Batch.brandedObjectEngagements.Add(Record);
	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), MakeEngagementBatchObject(Batch));
	Api->SendGraphQLRequest<FTrackAdEngagementBatchResponse>(
		BatchTrackEngagementDocument, Variables, TEXT("BatchTrackEngagement"), BatchTrackEngagementRootField, Callback);
}
