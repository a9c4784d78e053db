#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpResponse.h"
#include "Templates/Function.h"

/** How media downloads (the cache's and the texture download) treat a failed attempt. */
namespace VantDownloadRetry
{
enum class EOutcome : uint8
{
	Succeeded,
	/** Lost on the way, cut short or refused for the moment: worth asking again. */
	Failed,
	/** The server answered that it will not serve the file. */
	Refused,
};

/** Attempts in all before a download that keeps failing is given up. */
constexpr int32 MaxAttempts = 5;

/** A completed request's outcome: a 2xx answer with a body succeeded (its size read from the body itself). */
EOutcome Classify(const FHttpResponsePtr& Response, bool bWasSuccessful);

/**
 * Counts the calls of CancelAll: a download keeps the round it started in, or the newer round of a request that
 * joins it.
 */
uint64 CurrentRound();

/**
 * After a failed attempt (AttemptsMade so far) of a download started in StartedInRound, whether to try again; when
 * so, Retry runs on the game thread after a delay of 1 second doubling with each attempt, unless CancelAll comes
 * first and runs Cancelled instead. A download whose round CancelAll has ended is not tried again: its attempt may
 * have been on its way when the retries were dropped.
 */
bool RetryLater(EOutcome Outcome, int32 AttemptsMade, uint64 StartedInRound, TFunction<void()> Retry,
				TFunction<void()> Cancelled);

/**
 * Drops every retry still waiting, its ticker removed, and runs its Cancelled: when no game instance is left to
 * want the files, and when the module shuts down.
 */
void CancelAll();
} // namespace VantDownloadRetry
