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

namespace
{
struct FWaitingRetry
{
	FTSTicker::FDelegateHandle Ticker;
	TFunction<void()> Cancelled;
};

/** By a number of their own, since a ticker's handle is known only once it is added. */
TMap<uint64, FWaitingRetry> WaitingRetries;
uint64 LastRetry = 0;
uint64 Round = 0;
} // namespace

uint64 VantDownloadRetry::CurrentRound()
{
	return Round;
}

bool VantDownloadRetry::RetryLater(EOutcome Outcome, int32 AttemptsMade, uint64 StartedInRound, TFunction<void()> Retry,
								   TFunction<void()> Cancelled)
{
	if (Outcome != EOutcome::Failed || AttemptsMade >= MaxAttempts || StartedInRound != Round)
	{
		return false;
	}
	const float DelaySeconds = static_cast<float>(1 << (AttemptsMade - 1));
	const uint64 Number = ++LastRetry;
	FWaitingRetry& Waiting = WaitingRetries.Add(Number);
	Waiting.Cancelled = MoveTemp(Cancelled);
	Waiting.Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("VantoroSDK.DownloadRetry"), DelaySeconds,
														  [Number, Retry = MoveTemp(Retry)](float)
														  {
															  WaitingRetries.Remove(Number);
															  Retry();
															  return false;
														  });
	return true;
}

void VantDownloadRetry::CancelAll()
{
	++Round;
	TMap<uint64, FWaitingRetry> Cancelled = MoveTemp(WaitingRetries);
	WaitingRetries.Reset();
	for (TPair<uint64, FWaitingRetry>& Retry : Cancelled)
	{
		FTSTicker::GetCoreTicker().RemoveTicker(Retry.Value.Ticker);
		Retry.Value.Cancelled();
	}
}
