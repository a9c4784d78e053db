#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Curl/CurlHttpThread.h"
#include "HttpManager.h"
#include "Templates/SharedPointer.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

class FCurlHttpRequest;

/**
 * The game-thread side of the HTTP module: keeps every request alive from ProcessRequest until its
 * completion has been delivered, and delivers completions in the order they became ready.
 */
class FCurlHttpEngine
{
public:
	using FRequestRef = TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>;

	FCurlHttpEngine() = default;

	FCurlHttpEngine(const FCurlHttpEngine&) = delete;
	FCurlHttpEngine& operator=(const FCurlHttpEngine&) = delete;

	void NotifyAdded(const FRequestRef& Request);

	/** Gives the transfer to the HTTP thread; returns its id, for Cancel. */
	uint64 Start(const FRequestRef& Request, FCurlTransferRequest&& Transfer);

	/** Queues a completion that no transfer produces: a request that could not start or was cancelled first. */
	void FinishWithoutTransfer(const FRequestRef& Request, FCurlCompletion&& Completion);

	void Cancel(uint64 TransferId);

	void Tick();
	void Flush(EHttpFlushReason Reason);

	void SetRequestAddedDelegate(const FHttpManagerRequestAddedDelegate& Delegate) { RequestAdded = Delegate; }

	/**
	 * Sets whom an https transfer trusts: the system store's file alone, or one bundle of the system store's PEM
	 * text followed by the extra file's. False, with Problem set, when the extra file cannot be read or, without
	 * one, the system store is missing (Transfer.MissingSystemCAFile then names it).
	 */
	bool ResolveCATrust(const FString& ExtraFile, FCurlTransferRequest& Transfer, FString& Problem);

private:
	struct FReady
	{
		FRequestRef Request;
		FCurlCompletion Completion;
	};

	void CollectCompletions();
	bool HasPending() const { return !InFlight.empty() || !Ready.empty(); }

	FCurlHttpThread Thread;
	std::unordered_map<uint64, FRequestRef> InFlight;
	std::deque<FReady> Ready;
	uint64 NextTransferId = 1;
	FHttpManagerRequestAddedDelegate RequestAdded;

	std::string CachedSystemPath;
	bool bCachedWithoutSystem = false;
	std::string CachedExtraPem;
	std::shared_ptr<const std::string> CachedBundle;
};
