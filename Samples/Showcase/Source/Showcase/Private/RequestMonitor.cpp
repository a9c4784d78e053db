/*
 * Tracks HTTP requests through the HTTP manager's request-added hook: each new request is counted
 * and kept with the time of the latest Poll. Poll drops requests that have finished and counts the
 * failures by kind and reason. The pending count and the oldest age look only at requests still
 * processing. The hook's lambda captures this, so the destructor clears it.
 */
#include "RequestMonitor.h"

#include "HttpManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"

namespace
{
const TCHAR* ReasonText(EHttpFailureReason Reason)
{
	switch (Reason)
	{
		case EHttpFailureReason::ConnectionError:
			return TEXT("connection refused, reset or cut");
		case EHttpFailureReason::Cancelled:
			return TEXT("cancelled");
		case EHttpFailureReason::TimedOut:
			return TEXT("timed out");
		case EHttpFailureReason::Other:
			return TEXT("could not start or too large");
		case EHttpFailureReason::None:
			break;
	}
	return TEXT("failed");
}
} // namespace

FRequestMonitor::FRequestMonitor()
{
	FHttpModule::Get().GetHttpManager().SetRequestAddedDelegate(FHttpManagerRequestAddedDelegate::CreateLambda(
		[this](const FHttpRequestRef& Request)
		{
			++Started;
			// StartedAt is the time of the last Poll, not the true start, so an age is accurate
			// only to one poll interval.
			Pending.Add({Request, Now});
		}));
}

FRequestMonitor::~FRequestMonitor()
{
	FHttpModule::Get().GetHttpManager().SetRequestAddedDelegate(FHttpManagerRequestAddedDelegate());
}

void FRequestMonitor::Poll(double NowSeconds)
{
	Now = NowSeconds;
	// Walking backwards lets RemoveAt drop entries without skipping the one after.
	for (int32 Index = Pending.Num() - 1; Index >= 0; --Index)
	{
		const FHttpRequestRef& Request = Pending[Index].Request;
		const EHttpRequestStatus::Type Status = Request->GetStatus();
		if (Status == EHttpRequestStatus::Processing || Status == EHttpRequestStatus::NotStarted)
		{
			continue;
		}
		if (Status == EHttpRequestStatus::Failed)
		{
			// A URL ending in /graphql counts as a service request, and anything else as a
			// download. For example, a timed-out service call adds one to "service request: timed
			// out".
			const TCHAR* Kind =
				Request->GetURL().EndsWith(TEXT("/graphql")) ? TEXT("service request") : TEXT("download");
			++FailureCounts.FindOrAdd(FString::Printf(TEXT("%s: %s"), Kind, ReasonText(Request->GetFailureReason())));
		}
		// Requests that succeeded are dropped here without being counted.
		Pending.RemoveAt(Index);
	}
}

int32 FRequestMonitor::GetPending() const
{
	// Requests not yet started stay in Pending but are not counted here.
	return Pending
		.FilterByPredicate([](const FPendingRequest& Entry)
						   { return Entry.Request->GetStatus() == EHttpRequestStatus::Processing; })
		.Num();
}

double FRequestMonitor::GetOldestPendingSeconds() const
{
	double Oldest = 0.0;
	for (const FPendingRequest& Entry : Pending)
	{
		if (Entry.Request->GetStatus() == EHttpRequestStatus::Processing)
		{
			Oldest = FMath::Max(Oldest, Now - Entry.StartedAt);
		}
	}
	return Oldest;
}

TArray<FString> FRequestMonitor::DescribeFailures() const
{
	TArray<FString> Lines;
	for (const auto& Pair : FailureCounts)
	{
		Lines.Add(FString::Printf(TEXT("%d x %s"), Pair.Value, *Pair.Key));
	}
	return Lines;
}
