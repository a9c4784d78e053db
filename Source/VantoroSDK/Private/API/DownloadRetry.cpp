#include "DownloadRetry.h"

#include "Containers/Ticker.h"

VantDownloadRetry::EOutcome VantDownloadRetry::Classify(const FHttpResponsePtr& Response, bool bWasSuccessful)
{
	if (!bWasSuccessful || !Response.IsValid())
	{
		return EOutcome::Failed;
	}
	const int32 ResponseCode = Response->GetResponseCode();
	if (ResponseCode >= 500)
	{
		return EOutcome::Failed;
	}
	if (ResponseCode < 200 || ResponseCode > 299)
	{
		return EOutcome::Refused;
	}
	// A chunked answer has no Content-Length to read.
	return Response->GetContent().Num() != 0 ? EOutcome::Succeeded : EOutcome::Failed;
}

bool VantDownloadRetry::RetryLater(EOutcome Outcome, int32 AttemptsMade, TFunction<void()> Retry)
{
	if (Outcome != EOutcome::Failed || AttemptsMade >= MaxAttempts)
	{
		return false;
	}
	const float DelaySeconds = static_cast<float>(1 << (AttemptsMade - 1));
	FTSTicker::GetCoreTicker().AddTicker(TEXT("VantoroSDK.DownloadRetry"), DelaySeconds,
										 [Retry = MoveTemp(Retry)](float)
										 {
											 Retry();
											 return false;
										 });
	return true;
}
