/*
 * Against a local test HTTP server with one route that blocks until released and one that answers
 * at once, it checks that FRequestMonitor counts requests. It checks that the oldest pending one's
 * wait is measured in the world time passed to Poll, and that answered requests drop out.
 */
#include "RequestMonitor.h"

#include "HttpManager.h"
#include "HttpModule.h"
#include "HttpTestServer.h"
#include "Interfaces/IHttpRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace
{
// ProcessRequest must accept the request; the reference is returned so the caller can watch its
// status.
TSharedRef<IHttpRequest, ESPMode::ThreadSafe> StartGet(const std::string& Url)
{
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(FString(UTF8_TO_TCHAR(Url.c_str())));
	EXPECT_TRUE(Request->ProcessRequest());
	return Request;
}

// Ticking the HTTP manager is what moves the request to completion. The 20 s wall-clock deadline
// keeps a stuck request from hanging the test, and the 1 ms sleep avoids spinning.
void TickUntilAnswered(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (Request->GetStatus() == EHttpRequestStatus::Processing && std::chrono::steady_clock::now() < Deadline)
	{
		FHttpModule::Get().GetHttpManager().Tick(0.f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_NE(Request->GetStatus(), EHttpRequestStatus::Processing);
}

/** Holds the server's answer until released; released at the latest when it goes, before the server does. */
struct FHeldAnswer
{
	std::promise<void> Promise;
	// The route copies this shared future and waits on it on the server's side while the test
	// keeps the promise.
	std::shared_future<void> Released = Promise.get_future().share();
	bool bReleased = false;

	// Guarded so the destructor's call after an explicit Release does not set the promise twice,
	// which would throw.
	void Release()
	{
		if (!bReleased)
		{
			bReleased = true;
			Promise.set_value();
		}
	}
	// Releasing in the destructor frees the waiting route even when an assertion ends the test
	// early. Held is declared after Server, so it goes first.
	~FHeldAnswer() { Release(); }
};
} // namespace

TEST(RequestMonitorTest, TellsHowLongTheOldestRequestOnItsWayHasWaitedInWorldTime)
{
	FHttpTestServer Server;
	FHeldAnswer Held;
	Server.Route("/held",
				 [Released = Held.Released](const FRecordedHttpRequest&)
				 {
					 Released.wait();
					 return FHttpTestResponse::Text(200, "late");
				 });
	Server.Route("/quick", [](const FRecordedHttpRequest&) { return FHttpTestResponse::Text(200, "quick"); });

	FRequestMonitor Monitor;
	// With nothing on its way, the oldest wait is 0.
	Monitor.Poll(10.0);
	EXPECT_EQ(Monitor.GetOldestPendingSeconds(), 0.0);
	const auto Slow = StartGet(Server.GetUrl("/held"));
	Monitor.Poll(12.5);
	EXPECT_EQ(Monitor.GetPending(), 1);
	// The request started after the poll at 10.0 counts as waiting since then, so at 12.5 it has
	// waited 2.5.
	EXPECT_DOUBLE_EQ(Monitor.GetOldestPendingSeconds(), 2.5);

	// A later request, once answered, neither counts nor makes the oldest younger.
	const auto Quick = StartGet(Server.GetUrl("/quick"));
	TickUntilAnswered(Quick);
	Monitor.Poll(14.0);
	EXPECT_EQ(Monitor.GetPending(), 1);
	// Quick was started and answered between polls, so it is never pending. The held one has now
	// waited 14.0 − 10.0 = 4.0.
	EXPECT_DOUBLE_EQ(Monitor.GetOldestPendingSeconds(), 4.0);

	Held.Release();
	TickUntilAnswered(Slow);
	Monitor.Poll(15.0);
	EXPECT_EQ(Monitor.GetPending(), 0);
	EXPECT_EQ(Monitor.GetOldestPendingSeconds(), 0.0);
	// Both requests count as started, including the one no poll saw pending.
	EXPECT_EQ(Monitor.GetStarted(), 2);
}
