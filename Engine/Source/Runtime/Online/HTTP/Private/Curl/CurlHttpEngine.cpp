/*
 * Does the game-thread bookkeeping for curl transfers. Start records each request in InFlight
 * under a fresh id and hands the transfer to the HTTP thread; CollectCompletions moves finished
 * ones into the Ready queue; Tick delivers that queue in order through each request's Complete.
 * FinishWithoutTransfer puts completions straight into Ready, so requests that never reached the
 * thread are delivered by the same Tick. Flush keeps ticking until nothing is pending or a
 * deadline passes, and ResolveCATrust builds and caches certificate trust for https transfers.
 */
#include "Curl/CurlHttpEngine.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Curl/CurlHttpRequest.h"
#include "Curl/CurlSystemCABundle.h"
#include "HttpSettings.h"

#include <fstream>
#include <iterator>

#include <unistd.h>

namespace
{
/** How long a shutdown flush waits for the cancellations it issued; the thread answers them at once. */
constexpr std::chrono::seconds CancelGrace{2};

bool ReadWholeFile(const std::string& Path, std::string& OutText)
{
	std::ifstream File(Path, std::ios::binary);
	if (!File)
	{
		return false;
	}
	OutText.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	// A file that opens but fails mid-read counts as unreadable; an empty file reads as empty
	// text.
	return !File.bad();
}
} // namespace

void FCurlHttpEngine::NotifyAdded(const FRequestRef& Request)
{
	RequestAdded.ExecuteIfBound(Request);
}

uint64 FCurlHttpEngine::Start(const FRequestRef& Request, FCurlTransferRequest&& Transfer)
{
	// Ids start at 1 and only grow, so each transfer has its own key in InFlight.
	const uint64 Id = NextTransferId++;
	Transfer.Id = Id;
	InFlight.emplace(Id, Request);
	Thread.Submit(std::move(Transfer));
	return Id;
}

void FCurlHttpEngine::FinishWithoutTransfer(const FRequestRef& Request, FCurlCompletion&& Completion)
{
	Ready.push_back(FReady{Request, std::move(Completion)});
}

void FCurlHttpEngine::Cancel(uint64 TransferId)
{
	// Ids already collected into Ready, or never started, are ignored here; the request's own
	// cancel flag still marks such a completion cancelled.
	if (InFlight.count(TransferId) != 0)
	{
		Thread.Cancel(TransferId);
	}
}

void FCurlHttpEngine::CollectCompletions()
{
	for (FCurlCompletion& Completion : Thread.TakeCompletions())
	{
		const auto Found = InFlight.find(Completion.Id);
		// Every completion from the thread carries an id handed out by Start and not yet erased.
		check(Found != InFlight.end());
		Ready.push_back(FReady{Found->second, std::move(Completion)});
		// Ready now holds the request reference, so erasing it here does not release the request.
		InFlight.erase(Found);
	}
}

void FCurlHttpEngine::Tick()
{
	check(IsInGameThread());
	CollectCompletions();
	// What the delegates queue waits for the next tick, so a delegate can never keep this call going.
	for (size_t Count = Ready.size(); Count > 0 && !Ready.empty(); --Count)
	{
		FReady Item = std::move(Ready.front());
		Ready.pop_front();
		Item.Request->Complete(std::move(Item.Completion));
	}
}

void FCurlHttpEngine::Flush(EHttpFlushReason Reason)
{
	check(IsInGameThread());
	const FHttpSettings Settings = FHttpSettings::Load();
	const auto Deadline =
		std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
											   std::chrono::duration<double>(Settings.FlushTimeLimitSeconds));

	const auto DeliverUntil = [this](std::chrono::steady_clock::time_point Until)
	{
		Tick();
		while (HasPending() && std::chrono::steady_clock::now() < Until)
		{
			if (Ready.empty())
			{
				// Sleeps until the thread reports completions or Until passes, rather than
				// spinning.
				Thread.WaitForCompletions(Until);
			}
			Tick();
		}
	};

	DeliverUntil(Deadline);
	if (Reason == EHttpFlushReason::Shutdown && HasPending())
	{
		// On shutdown every transfer still running is cancelled and given CancelGrace to report
		// back.
		for (const auto& [Id, Request] : InFlight)
		{
			Thread.Cancel(Id);
		}
		DeliverUntil(std::chrono::steady_clock::now() + CancelGrace);
	}
}

bool FCurlHttpEngine::ResolveCATrust(const FString& ExtraFile, FCurlTransferRequest& Transfer, FString& Problem)
{
	const std::string SystemPath = FCurlSystemCABundle::GetPath();
	// An empty system path counts as present, not missing.
	const bool bSystemMissing = !SystemPath.empty() && access(SystemPath.c_str(), R_OK) != 0;
	if (ExtraFile.IsEmpty())
	{
		if (bSystemMissing)
		{
			// curl would only say that it cannot set its certificate file.
			Transfer.MissingSystemCAFile = SystemPath;
			Problem = UTF8_TO_TCHAR(FCurlSystemCABundle::DescribeMissing(SystemPath).c_str());
			return false;
		}
		Transfer.CAFile = SystemPath;
		return true;
	}
	std::string ExtraPem;
	if (!ReadWholeFile(FTCHARToUTF8(*ExtraFile).Get(), ExtraPem))
	{
		Problem = FString::Printf(TEXT("the extra CA file %s cannot be read"), *ExtraFile);
		return false;
	}
	// The bundle is rebuilt only when one of the four inputs differs from the cached ones;
	// otherwise later transfers get the same cached string.
	if (!CachedBundle || ExtraPem != CachedExtraPem || SystemPath != CachedSystemPath ||
		bSystemMissing != bCachedWithoutSystem)
	{
		std::string SystemPem;
		// Without the system store the extra file is all there is to trust.
		ReadWholeFile(SystemPath, SystemPem);
		auto Bundle = std::make_shared<std::string>(std::move(SystemPem));
		Bundle->append("\n");
		Bundle->append(ExtraPem);
		CachedSystemPath = SystemPath;
		bCachedWithoutSystem = bSystemMissing;
		CachedExtraPem = std::move(ExtraPem);
		CachedBundle = std::move(Bundle);
	}
	Transfer.CABundle = CachedBundle;
	if (bSystemMissing)
	{
		// The transfer goes ahead trusting the extra file alone, but it still names the missing
		// store.
		Transfer.MissingSystemCAFile = SystemPath;
	}
	return true;
}
