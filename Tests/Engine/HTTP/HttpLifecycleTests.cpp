/*
 * Checks the lifecycle of HTTP requests against a local test server. Each request completes
 * exactly once, whether it succeeds, is cancelled before or during its run, or is refused a second
 * start. The manager's added-request notification and its flush are tested too. Requests are made
 * through MakeRequest with an FOutcome that records the completion call, and completions reach the
 * test only when it ticks or flushes. Slow builds a delayed text answer, so a request is still
 * running when the test acts on it.
 */
#include "HttpTestSupport.h"

#include <vector>

using namespace HttpTest;

namespace
{
// Answers 200 with Body after waiting for Delay.
FHttpTestResponse Slow(std::chrono::milliseconds Delay, std::string Body = "slow")
{
	FHttpTestResponse Answer = FHttpTestResponse::Text(200, std::move(Body));
	Answer.Delay = Delay;
	return Answer;
}

// This delay is longer than any test waits, so a request routed to it ends only by cancellation.
constexpr std::chrono::seconds Forever{60};

TEST(HttpLifecycleTest, SecondProcessRequestIsRefusedAndTheRequestCompletesOnce)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/once"), Outcome);
	// A request starts only once. A second call, made either while it runs or after it completes,
	// returns false.
	ASSERT_TRUE(Request->ProcessRequest());
	EXPECT_FALSE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	EXPECT_FALSE(Request->ProcessRequest());
	TickMore();
	// There is one call despite the extra ticks after completion and the refused restart, and the
	// server saw one request.
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Server.GetRequestCount(), 1);
}

TEST(HttpLifecycleTest, RequestLivesUntilCompletionWithoutCallerReference)
{
	FHttpTestServer Server;
	Server.Route("/kept", [](const FRecordedHttpRequest&) { return Slow(std::chrono::milliseconds(50), "kept"); });
	const auto Outcome = std::make_shared<FOutcome>();
	// The returned request is dropped at once, so it survives only through the manager until it
	// completes.
	MakeRequest(TEXT("GET"), Server.GetUrl("/kept"), Outcome)->ProcessRequest();
	TickUntilCompleted(*Outcome);
	ASSERT_EQ(Outcome->Calls, 1);
	ASSERT_TRUE(Outcome->Request.IsValid());
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_TRUE(Outcome->Response->GetContentAsString().Equals(TEXT("kept")));
	EXPECT_TRUE(Outcome->Request->GetURL().Equals(ToFString(Server.GetUrl("/kept"))));
}

TEST(HttpLifecycleTest, CancelWhileRunningCompletesOnceAsCancelled)
{
	FHttpTestServer Server;
	Server.Route("/slow", [](const FRecordedHttpRequest&) { return Slow(Forever); });
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/slow"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	// Cancelling does not call the delegate at once; delivery waits for a tick. A second cancel
	// adds no call.
	Request->CancelRequest();
	EXPECT_EQ(Outcome->Calls, 0) << "completed inside CancelRequest";
	Request->CancelRequest();
	TickUntilCompleted(*Outcome);
	TickMore();
	ASSERT_EQ(Outcome->Calls, 1);
	// A cancelled request reports no connection, no response, a Failed status and Cancelled as the
	// reason.
	EXPECT_FALSE(Outcome->bConnectedSuccessfully);
	EXPECT_FALSE(Outcome->Response.IsValid());
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
}

TEST(HttpLifecycleTest, CancelBeforeStartCompletesOnceAndTheRequestNeverGoesOut)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/never"), Outcome);
	// Cancelling before ProcessRequest still yields one completion. The later start is refused, so
	// the server counts no request.
	Request->CancelRequest();
	EXPECT_EQ(Outcome->Calls, 0);
	EXPECT_FALSE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	TickMore();
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
	EXPECT_EQ(Server.GetRequestCount(), 0);
}

TEST(HttpLifecycleTest, CancelAfterDeliveryChangesNothing)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/done"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	// Cancelling after delivery leaves the success status in place and sets no failure reason.
	Request->CancelRequest();
	TickMore();
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::None);
}

TEST(HttpLifecycleTest, ManyConcurrentRequestsEachGetTheirOwnAnswer)
{
	FHttpTestServer Server;
	// The fallback echoes the request path as the body, so each answer can be matched to its
	// index.
	Server.SetFallback([](const FRecordedHttpRequest& Received)
					   { return FHttpTestResponse::Text(200, Received.Path); });
	constexpr int32 Count = 40;
	std::vector<std::shared_ptr<FOutcome>> Outcomes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Outcomes.push_back(std::make_shared<FOutcome>());
		ASSERT_TRUE(MakeRequest(TEXT("GET"), Server.GetUrl("/item/" + std::to_string(Index)), Outcomes.back())
						->ProcessRequest());
	}
	for (const auto& Outcome : Outcomes)
	{
		TickUntilCompleted(*Outcome);
	}
	TickMore();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FOutcome& Outcome = *Outcomes[Index];
		ASSERT_EQ(Outcome.Calls, 1) << Index;
		ASSERT_TRUE(Outcome.Response.IsValid()) << Index;
		EXPECT_EQ(ToString(Outcome.Response->GetContent()), "/item/" + std::to_string(Index));
	}
	EXPECT_EQ(Server.GetRequestCount(), Count);
}

TEST(HttpLifecycleTest, RepeatedResponseFieldsAreJoinedAndMatchedWithoutCase)
{
	FHttpTestServer Server;
	Server.Route("/fields",
				 [](const FRecordedHttpRequest&)
				 {
					 FHttpTestResponse Answer = FHttpTestResponse::Text(200, "x");
					 // The two X-List fields are joined with a comma and a space, and lookups
					 // ignore case. An absent field reads as empty.
					 Answer.Headers = {{"X-List", "one"}, {"X-List", "two"}, {"X-Single", "only"}};
					 return Answer;
				 });
	const auto Outcome = std::make_shared<FOutcome>();
	MakeRequest(TEXT("GET"), Server.GetUrl("/fields"), Outcome)->ProcessRequest();
	TickUntilCompleted(*Outcome);
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_TRUE(Outcome->Response->GetHeader(TEXT("x-list")).Equals(TEXT("one, two")));
	EXPECT_TRUE(Outcome->Response->GetHeader(TEXT("X-SINGLE")).Equals(TEXT("only")));
	EXPECT_TRUE(Outcome->Response->GetHeader(TEXT("X-Missing")).IsEmpty());
}

TEST(HttpLifecycleTest, DelegateIsReleasedAfterItsCall)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/release"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	// After its call, the completion delegate is unbound, which frees what its lambda captured.
	EXPECT_FALSE(Request->OnProcessRequestComplete().IsBound());
	// The lambda held a copy of Outcome; once released, the test holds the only one.
	EXPECT_EQ(Outcome.use_count(), 1);
}

TEST(HttpManagerTest, AddedDelegateSeesEveryHandedOverRequest)
{
	FHttpTestServer Server;
	std::vector<const IHttpRequest*> Added;
	FHttpManagerRequestAddedDelegate Delegate;
	// The delegate records each request handed to the manager by ProcessRequest, including one
	// with an empty URL that cannot start.
	Delegate.BindLambda([&Added](const FHttpRequestRef& Request) { Added.push_back(&Request.Get()); });
	Manager().SetRequestAddedDelegate(Delegate);

	const auto Good = MakeRequest(TEXT("GET"), Server.GetUrl("/a"), std::make_shared<FOutcome>());
	const auto Bad = MakeRequest(TEXT("GET"), "", std::make_shared<FOutcome>());
	const auto Idle = MakeRequest(TEXT("GET"), Server.GetUrl("/b"), std::make_shared<FOutcome>());
	Good->ProcessRequest();
	Bad->ProcessRequest();
	// Clearing the delegate before the flush keeps later additions out of the list. Idle never
	// started, so it never appears.
	Manager().SetRequestAddedDelegate(FHttpManagerRequestAddedDelegate());
	Manager().Flush(EHttpFlushReason::Default);

	ASSERT_EQ(Added.size(), 2u);
	EXPECT_EQ(Added[0], &Good.Get());
	EXPECT_EQ(Added[1], &Bad.Get());
	EXPECT_EQ(Idle->GetStatus(), EHttpRequestStatus::NotStarted);
}

TEST(HttpManagerTest, FlushDeliversPendingCompletionsWithoutTicks)
{
	FHttpTestServer Server;
	Server.SetFallback([](const FRecordedHttpRequest&) { return Slow(std::chrono::milliseconds(100)); });
	const auto First = std::make_shared<FOutcome>();
	const auto Second = std::make_shared<FOutcome>();
	const auto Unstartable = std::make_shared<FOutcome>();
	MakeRequest(TEXT("GET"), Server.GetUrl("/1"), First)->ProcessRequest();
	MakeRequest(TEXT("GET"), Server.GetUrl("/2"), Second)->ProcessRequest();
	// An empty URL cannot start, yet its completion is still held back until the flush.
	MakeRequest(TEXT("GET"), "", Unstartable)->ProcessRequest();
	EXPECT_EQ(First->Calls + Second->Calls + Unstartable->Calls, 0);

	// Flush waits for both 100 millisecond answers and delivers all three completions without any
	// tick.
	Manager().Flush(EHttpFlushReason::Default);
	EXPECT_EQ(First->Calls, 1);
	EXPECT_EQ(Second->Calls, 1);
	EXPECT_EQ(Unstartable->Calls, 1);
	EXPECT_TRUE(First->bConnectedSuccessfully);
	EXPECT_TRUE(Second->bConnectedSuccessfully);
}

TEST(HttpManagerTest, FlushAlsoWaitsForRequestsStartedByDelegates)
{
	FHttpTestServer Server;
	Server.SetFallback([](const FRecordedHttpRequest&) { return Slow(std::chrono::milliseconds(20)); });
	const auto Report = std::make_shared<FOutcome>();
	const std::string ReportUrl = Server.GetUrl("/report");
	const auto Final = MakeRequest(TEXT("GET"), Server.GetUrl("/final"), std::make_shared<FOutcome>());
	// The completion of Final starts a second request, and the shutdown flush waits for that one
	// too. The server then counts two requests.
	Final->OnProcessRequestComplete().BindLambda([Report, ReportUrl](FHttpRequestPtr, FHttpResponsePtr, bool)
												 { MakeRequest(TEXT("POST"), ReportUrl, Report)->ProcessRequest(); });
	ASSERT_TRUE(Final->ProcessRequest());

	Manager().Flush(EHttpFlushReason::Shutdown);
	EXPECT_EQ(Report->Calls, 1);
	EXPECT_TRUE(Report->bConnectedSuccessfully);
	EXPECT_EQ(Server.GetRequestCount(), 2);
}
} // namespace
