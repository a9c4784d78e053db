/*
 * Runs every curl transfer on one background thread around a single multi handle. Submit and
 * Cancel queue work under Mutex and wake the multi handle; Run drains those queues, starts or
 * cancels FTransfer objects, drives curl and turns each finished transfer into an FCurlCompletion.
 * Completions wait in a shared vector until TakeCompletions swaps them out, and WaitForCompletions
 * sleeps on CompletionSignal until one arrives. While the thread runs, Active and every FTransfer
 * are touched on the HTTP thread alone; the destructor tears them down after the join.
 */
#include "Curl/CurlHttpThread.h"

#include "Curl/CurlSystemCABundle.h"

namespace
{
/** Wakes the thread at least this often, so a missed wake-up can never stall it for long. */
constexpr int PollIntervalMs = 1000;

// Makes curl_global_init run once per process, however many threads are built.
std::once_flag GCurlGlobalInit;

/** Posted bodies point here when empty: a null POSTFIELDS would make curl read the body from stdin. */
const char EmptyBody[] = "";
} // namespace

// Its address is stored both as CURLOPT_PRIVATE and as the write callback's data, so it must not
// move while curl holds the handle; the heap object behind the unique_ptr in Active stays put.
struct FCurlHttpThread::FTransfer
{
	FCurlTransferRequest Request;
	CURL* Easy = nullptr;
	curl_slist* HeaderList = nullptr;
	TArray<uint8> ResponseBody;
	bool bBodyTooLarge = false;
	char ErrorBuffer[CURL_ERROR_SIZE] = {};

	explicit FTransfer(FCurlTransferRequest&& InRequest) : Request(std::move(InRequest)) {}

	// Runs after the easy handle has left the multi handle; curl_slist_free_all does nothing for a
	// null list.
	~FTransfer()
	{
		if (Easy)
		{
			curl_easy_cleanup(Easy);
		}
		curl_slist_free_all(HeaderList);
	}

	static size_t ReceiveBody(char* Data, size_t Size, size_t Count, void* User)
	{
		FTransfer* Transfer = static_cast<FTransfer*>(User);
		const size_t Bytes = Size * Count;
		const uint64 Held = static_cast<uint64>(Transfer->ResponseBody.Num());
		// Checks before appending, so a body may reach exactly MaxResponseBytes: with a limit of
		// 100 and 90 bytes held, a 10-byte chunk is kept and an 11-byte chunk ends the transfer.
		if (Held + Bytes > static_cast<uint64>(Transfer->Request.MaxResponseBytes))
		{
			// A short count makes curl abort the transfer with CURLE_WRITE_ERROR.
			Transfer->bBodyTooLarge = true;
			return 0;
		}
		Transfer->ResponseBody.Append(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes));
		return Bytes;
	}

	CURLcode Configure()
	{
		CURLcode Code = CURLE_OK;
		// Applies options in order until one fails; the calls after it are skipped, and the first
		// error is what Configure returns.
		const auto Set = [this, &Code](CURLoption Option, auto Value)
		{
			if (Code == CURLE_OK)
			{
				Code = curl_easy_setopt(Easy, Option, Value);
			}
		};

		Set(CURLOPT_PRIVATE, static_cast<void*>(this));
		Set(CURLOPT_ERRORBUFFER, ErrorBuffer);
		Set(CURLOPT_URL, Request.Url.c_str());
		Set(CURLOPT_PROTOCOLS_STR, "http,https");
		// Several transfers share this thread; signals cannot tell them apart.
		Set(CURLOPT_NOSIGNAL, 1L);
		// Requests go straight to their host; proxy variables of the environment are not used.
		Set(CURLOPT_PROXY, "");
		// Redirects are not followed, so a 3xx answer completes as it is, with its own headers and
		// body.
		Set(CURLOPT_FOLLOWLOCATION, 0L);
		Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Request.ConnectTimeoutMs));
		Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
		Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(Request.ActivityTimeoutSeconds));
		// A server that trickles a byte now and then passes the low-speed test; only a total limit ends it.
		if (Request.TotalTimeoutMs > 0)
		{
			Set(CURLOPT_TIMEOUT_MS, static_cast<long>(Request.TotalTimeoutMs));
		}
		if (Request.MaxResponseBytes > 0)
		{
			// Refuses an announced oversized body before any of it arrives; ReceiveBody catches the rest.
			Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Request.MaxResponseBytes));
		}
		Set(CURLOPT_WRITEFUNCTION, &FTransfer::ReceiveBody);
		Set(CURLOPT_WRITEDATA, static_cast<void*>(this));
		Set(CURLOPT_SSL_VERIFYPEER, 1L);
		Set(CURLOPT_SSL_VERIFYHOST, 2L);
		if (Request.CABundle)
		{
			// CURL_BLOB_COPY makes curl keep its own copy, so the local Blob may go out of scope
			// when Configure returns.
			curl_blob Blob;
			Blob.data = const_cast<char*>(Request.CABundle->data());
			Blob.len = Request.CABundle->size();
			Blob.flags = CURL_BLOB_COPY;
			Set(CURLOPT_CAINFO_BLOB, &Blob);
		}
		else if (!Request.CAFile.empty())
		{
			Set(CURLOPT_CAINFO, Request.CAFile.c_str());
		}

		// For example: DELETE without a body sets only CUSTOMREQUEST; PUT without a body also
		// posts zero bytes from EmptyBody; POST keeps curl's own POST method.
		if (Request.Verb == "GET")
		{
			Set(CURLOPT_HTTPGET, 1L);
		}
		else if (Request.Verb == "HEAD")
		{
			Set(CURLOPT_NOBODY, 1L);
		}
		else
		{
			if (Request.Verb != "POST")
			{
				Set(CURLOPT_CUSTOMREQUEST, Request.Verb.c_str());
			}
			if (Request.Body.Num() > 0 || Request.Verb == "POST" || Request.Verb == "PUT" || Request.Verb == "PATCH")
			{
				Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request.Body.Num()));
				Set(CURLOPT_POSTFIELDS,
					Request.Body.Num() > 0 ? reinterpret_cast<const char*>(Request.Body.GetData()) : EmptyBody);
			}
		}

		for (const std::string& Line : Request.HeaderLines)
		{
			// A failed append leaves HeaderList as it was, still freed by the destructor.
			curl_slist* Appended = curl_slist_append(HeaderList, Line.c_str());
			if (!Appended)
			{
				return CURLE_OUT_OF_MEMORY;
			}
			HeaderList = Appended;
		}
		Set(CURLOPT_HTTPHEADER, HeaderList);
		return Code;
	}
};

FCurlHttpThread::FCurlHttpThread()
{
	// Global init comes before curl_multi_init, and the thread starts last, so Multi exists before
	// Run uses it.
	std::call_once(GCurlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
	Multi = curl_multi_init();
	check(Multi != nullptr);
	Thread = std::thread([this] { Run(); });
}

// Run sees bStopping at its next check, and the wake-up cuts short any poll in progress. Active
// and Multi are touched here only after the join, and each handle leaves the multi handle before
// clear destroys it. Queued submits and completions not yet taken are dropped.
FCurlHttpThread::~FCurlHttpThread()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
	}
	curl_multi_wakeup(Multi);
	Thread.join();
	for (auto& [Id, Transfer] : Active)
	{
		curl_multi_remove_handle(Multi, Transfer->Easy);
	}
	Active.clear();
	curl_multi_cleanup(Multi);
}

void FCurlHttpThread::Submit(FCurlTransferRequest&& Request)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		PendingSubmits.push_back(std::move(Request));
	}
	curl_multi_wakeup(Multi);
}

void FCurlHttpThread::Cancel(uint64 Id)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		PendingCancels.push_back(Id);
	}
	curl_multi_wakeup(Multi);
}

std::vector<FCurlCompletion> FCurlHttpThread::TakeCompletions()
{
	std::vector<FCurlCompletion> Taken;
	std::lock_guard<std::mutex> Lock(Mutex);
	// Swapping under the lock hands over the whole batch and leaves an empty vector behind in one
	// step.
	Taken.swap(Completions);
	return Taken;
}

bool FCurlHttpThread::WaitForCompletions(std::chrono::steady_clock::time_point Deadline)
{
	std::unique_lock<std::mutex> Lock(Mutex);
	// The predicate absorbs spurious wake-ups and returns at once when a completion is already
	// waiting.
	return CompletionSignal.wait_until(Lock, Deadline, [this] { return !Completions.empty(); });
}

void FCurlHttpThread::Run()
{
	for (;;)
	{
		std::vector<FCurlTransferRequest> Submits;
		std::vector<uint64> Cancels;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Checked only between iterations, so a stop waits for the current perform and poll to
			// finish.
			if (bStopping)
			{
				return;
			}
			// Swapped out so that the curl work below runs without holding Mutex.
			Submits.swap(PendingSubmits);
			Cancels.swap(PendingCancels);
		}
		// Starts before cancels: a cancel is only ever queued after its own submit.
		for (FCurlTransferRequest& Request : Submits)
		{
			StartTransfer(std::move(Request));
		}
		for (const uint64 Id : Cancels)
		{
			CancelTransfer(Id);
		}

		int Running = 0;
		// Finished transfers are found through curl_multi_info_read, not through Running.
		curl_multi_perform(Multi, &Running);
		int Queued = 0;
		while (CURLMsg* Message = curl_multi_info_read(Multi, &Queued))
		{
			if (Message->msg == CURLMSG_DONE)
			{
				FinishTransfer(Message->easy_handle, Message->data.result);
			}
		}
		// Returns early on socket activity, or on curl_multi_wakeup from Submit, Cancel or the
		// destructor.
		curl_multi_poll(Multi, nullptr, 0, PollIntervalMs, nullptr);
	}
}

void FCurlHttpThread::StartTransfer(FCurlTransferRequest&& Request)
{
	const uint64 Id = Request.Id;
	auto Transfer = std::make_unique<FTransfer>(std::move(Request));
	Transfer->Easy = curl_easy_init();
	// A null easy handle skips configuration and is reported as CURLE_FAILED_INIT.
	CURLcode Code = Transfer->Easy ? Transfer->Configure() : CURLE_FAILED_INIT;
	if (Code == CURLE_OK && curl_multi_add_handle(Multi, Transfer->Easy) != CURLM_OK)
	{
		Code = CURLE_FAILED_INIT;
	}
	if (Code != CURLE_OK)
	{
		FCurlCompletion Completion;
		Completion.Id = Id;
		Completion.Result = Code;
		Completion.bDidNotStart = true;
		Completion.Error = Transfer->ErrorBuffer[0] ? Transfer->ErrorBuffer : curl_easy_strerror(Code);
		PushCompletion(std::move(Completion));
		// Transfer is freed here together with its easy handle and never enters Active.
		return;
	}
	Active.emplace(Id, std::move(Transfer));
}

void FCurlHttpThread::CancelTransfer(uint64 Id)
{
	const auto Found = Active.find(Id);
	// An Id that has already finished is ignored; its completion was pushed when it ended, so the
	// transfer still yields exactly one completion.
	if (Found == Active.end())
	{
		return;
	}
	// The handle leaves the multi handle before erase destroys the FTransfer and cleans up the
	// easy handle.
	curl_multi_remove_handle(Multi, Found->second->Easy);
	Active.erase(Found);

	FCurlCompletion Completion;
	Completion.Id = Id;
	Completion.Result = CURLE_ABORTED_BY_CALLBACK;
	Completion.bCancelled = true;
	Completion.Error = "cancelled";
	PushCompletion(std::move(Completion));
}

void FCurlHttpThread::FinishTransfer(CURL* Easy, CURLcode Result)
{
	void* Private = nullptr;
	curl_easy_getinfo(Easy, CURLINFO_PRIVATE, &Private);
	FTransfer* Transfer = static_cast<FTransfer*>(Private);

	FCurlCompletion Completion;
	Completion.Id = Transfer->Request.Id;
	Completion.Result = Result;
	// Either the streamed limit in ReceiveBody or curl's check of the announced size marks the
	// body as too large.
	Completion.bBodyTooLarge = Transfer->bBodyTooLarge || Result == CURLE_FILESIZE_EXCEEDED;
	if (Result == CURLE_OK)
	{
		long ResponseCode = 0;
		curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &ResponseCode);
		Completion.ResponseCode = static_cast<int32>(ResponseCode);
		curl_header* Previous = nullptr;
		// Request -1 selects the last request, so only the final response's fields are listed, in
		// arrival order.
		while (curl_header* Header = curl_easy_nextheader(Easy, CURLH_HEADER, -1, Previous))
		{
			Completion.Headers.emplace_back(Header->name, Header->value);
			Previous = Header;
		}
		Completion.Body = std::move(Transfer->ResponseBody);
	}
	else
	{
		Completion.Error = Transfer->ErrorBuffer[0] ? Transfer->ErrorBuffer : curl_easy_strerror(Result);
		if (Result == CURLE_PEER_FAILED_VERIFICATION && !Transfer->Request.MissingSystemCAFile.empty())
		{
			// The peer may well be one the system store would have vouched for.
			Completion.bSystemCABundleMissing = true;
			Completion.Error += "; " + FCurlSystemCABundle::DescribeMissing(Transfer->Request.MissingSystemCAFile);
		}
	}

	// Id was copied into Completion first because erase destroys Transfer; the handle leaves the
	// multi handle before that happens.
	curl_multi_remove_handle(Multi, Easy);
	Active.erase(Completion.Id);
	PushCompletion(std::move(Completion));
}

void FCurlHttpThread::PushCompletion(FCurlCompletion&& Completion)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Completions.push_back(std::move(Completion));
	}
	// Notified after the lock is released, so a woken waiter does not block straight away on
	// Mutex.
	CompletionSignal.notify_all();
}
