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

	/** Takes note of the requests that completed since the last call. */
	void Poll();

	/** How many requests were started, and how many of them are still on their way. */
	int32 GetStarted() const { return Started; }
	int32 GetPending() const;
	/** The requests that completed without a usable answer, counted by kind and reason. */
	TArray<FString> DescribeFailures() const;

	/** The requests started from now until EndCapture, in order. */
	void BeginCapture();
	TArray<FHttpRequestRef> EndCapture();

private:
	TArray<FHttpRequestRef> Pending;
	TMap<FString, int32> FailureCounts;
	int32 Started = 0;
	bool bCapturing = false;
	TArray<FHttpRequestRef> Captured;
};
