#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"

/**
 * Watches every HTTP request the game starts, so that the summary can tell which failed without a usable answer
 * (refused, reset, cut, timed out). Game thread only; one monitor at a time.
 */
class FRequestMonitor
{
public:
	FRequestMonitor();
	~FRequestMonitor();
	FRequestMonitor(const FRequestMonitor&) = delete;
	FRequestMonitor& operator=(const FRequestMonitor&) = delete;

	/** Takes note of the requests that completed since the last call; NowSeconds is the world's time. */
	void Poll(double NowSeconds);

	/** How many requests were started, and how many of them are still on their way. */
	int32 GetStarted() const { return Started; }
	int32 GetPending() const;
	/** How long, in world seconds, the oldest request still on its way has been; 0 when none is. */
	double GetOldestPendingSeconds() const;
	/** The requests that completed without a usable answer, counted by kind and reason. */
	TArray<FString> DescribeFailures() const;

private:
	struct FPendingRequest
	{
		FHttpRequestRef Request;
		/** The world's time at the last poll before it started. */
		double StartedAt = 0.0;
	};
	TArray<FPendingRequest> Pending;
	double Now = 0.0;
	TMap<FString, int32> FailureCounts;
	int32 Started = 0;
};
