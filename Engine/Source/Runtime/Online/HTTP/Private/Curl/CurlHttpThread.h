#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

/** Everything the HTTP thread needs to run one transfer, captured on the game thread when it starts. */
struct FCurlTransferRequest
{
	uint64 Id = 0;
	/** UTF-8, already checked to be an absolute http or https URL. */
	std::string Url;
	/** Upper case. */
	std::string Verb;
	/** "Name: value" lines in the order they go on the wire. */
	std::vector<std::string> HeaderLines;
	TArray<uint8> Body;
	int64 ConnectTimeoutMs = 0;
	int64 ActivityTimeoutSeconds = 0;
	/** The whole transfer's limit; 0 for none. */
	int64 TotalTimeoutMs = 0;
	int64 MaxResponseBytes = 0;
	/** PEM bundle that replaces the system store's file; null trusts CAFile alone. */
	std::shared_ptr<const std::string> CABundle;
	/** The system store's file; empty keeps curl's default. */
	std::string CAFile;
	/** The system store's path when it is missing: the request cannot start, or CABundle is the extra file alone. */
	std::string MissingSystemCAFile;
};

/** The outcome of one transfer, handed back to the game thread. */
struct FCurlCompletion
{
	uint64 Id = 0;
	CURLcode Result = CURLE_OK;
	/** The transfer never went out: bad input or curl could not set it up. */
	bool bDidNotStart = false;
	bool bCancelled = false;
	bool bBodyTooLarge = false;
	/** The failure comes from a missing system CA store, which Error names. */
	bool bSystemCABundleMissing = false;
	int32 ResponseCode = 0;
	/** Header fields of the final response, in arrival order, repeated names kept apart. */
	std::vector<std::pair<std::string, std::string>> Headers;
	TArray<uint8> Body;
	/** curl's description of the failure, for the log. */
	std::string Error;
};

/**
 * One thread that drives a single curl multi handle for every request of the process. The game thread
 * submits and cancels transfers; each submitted transfer yields exactly one completion, collected with
 * TakeCompletions, unless the thread is destroyed first.
 */
class FCurlHttpThread
{
public:
	FCurlHttpThread();
	~FCurlHttpThread();

	FCurlHttpThread(const FCurlHttpThread&) = delete;
	FCurlHttpThread& operator=(const FCurlHttpThread&) = delete;

	void Submit(FCurlTransferRequest&& Request);

	/** Ends the transfer with a cancelled completion, unless it has completed already. */
	void Cancel(uint64 Id);

	/** The completions gathered since the last call, in the order the transfers ended. */
	std::vector<FCurlCompletion> TakeCompletions();

	/** Sleeps until a completion is waiting or Deadline passes; true when one is waiting. */
	bool WaitForCompletions(std::chrono::steady_clock::time_point Deadline);

private:
	struct FTransfer;

	void Run();
	void StartTransfer(FCurlTransferRequest&& Request);
	void CancelTransfer(uint64 Id);
	void FinishTransfer(CURL* Easy, CURLcode Result);
	void PushCompletion(FCurlCompletion&& Completion);

	CURLM* Multi = nullptr;

	std::mutex Mutex;
	std::condition_variable CompletionSignal;
	std::vector<FCurlTransferRequest> PendingSubmits;
	std::vector<uint64> PendingCancels;
	std::vector<FCurlCompletion> Completions;
	bool bStopping = false;

	/** Owned by the HTTP thread alone. */
	std::unordered_map<uint64, std::unique_ptr<FTransfer>> Active;

	std::thread Thread;
};
