/*
 * Checks the limits the HTTP module takes from the engine config: a response body cap, the
 * connect, activity and total timeouts, and the flush time limit at shutdown. Each test opens an
 * FEngineIniScope holding the setting before the request is made, because the module reads the ini
 * when a request starts. It then points a request at a local FHttpTestServer or a silent listener
 * and ticks the manager until the completion delegate has fired. Each guard passed to
 * TickUntilCompleted is set so that the request can end in time only through the limit under test.
 */
#include "HttpTestSupport.h"

#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace HttpTest;

namespace
{
/** A port whose connections the kernel accepts but nobody ever answers. */
class FSilentListener
{
public:
	// Port zero, left by the zeroed sockaddr_in, lets the kernel pick a free port, which
	// getsockname reads back into Port. Because the socket listens with a backlog of 8, the kernel
	// completes TCP connects even though accept is never called, so a client connects and then
	// hears nothing.
	FSilentListener()
	{
		Socket = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		listen(Socket, 8);
		socklen_t Length = sizeof(Address);
		getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
		Port = ntohs(Address.sin_port);
	}
	~FSilentListener() { close(Socket); }

	// Copying is deleted so that only one object ever closes the socket.
	FSilentListener(const FSilentListener&) = delete;
	FSilentListener& operator=(const FSilentListener&) = delete;

	int Port = 0;

private:
	int Socket = -1;
};

// Serves both as the configured MaxResponseBodySize and as the size the cases are measured
// against: 1024 bytes pass, 1025 fail.
constexpr int64 Cap = 1024;

// The body cap from the engine config fails answers past it, announced or not.
struct FBodyCapCase
{
	const char* Name;
	FHttpTestResponse Answer;
	bool bSucceeds;
};

// Builds a 200 answer of Size 'b' bytes, sent either chunked or with its length announced. For
// example, Body(Cap + 1, false) announces 1025 bytes, one past the cap.
FHttpTestResponse Body(size_t Size, bool bChunked)
{
	FHttpTestResponse Answer = FHttpTestResponse::Text(200, std::string(Size, 'b'));
	Answer.bChunked = bChunked;
	return Answer;
}

// A chunked answer that generates 64 MiB (67,108,864 bytes), so the cap, not the end of the body,
// has to stop the transfer.
FHttpTestResponse Endless()
{
	FHttpTestResponse Answer;
	Answer.GeneratedBodyBytes = 64ull * 1024 * 1024;
	Answer.bChunked = true;
	return Answer;
}

class HttpBodyCapTest : public testing::TestWithParam<FBodyCapCase>
{
};

TEST_P(HttpBodyCapTest, BodyPastTheCapFailsTheRequest)
{
	const FBodyCapCase& Case = GetParam();
	// Set before MakeRequest, since the ini is read when the request starts.
	const FEngineIniScope Ini("[HTTP]\nMaxResponseBodySize=" + std::to_string(Cap) + "\n");
	FHttpTestServer Server;
	Server.Route("/body", [&Case](const FRecordedHttpRequest&) { return Case.Answer; });
	const auto Outcome = std::make_shared<FOutcome>();
	ASSERT_TRUE(MakeRequest(TEXT("GET"), Server.GetUrl("/body"), Outcome)->ProcessRequest());
	TickUntilCompleted(*Outcome);
	// Extra ticks, so that a second completion would push Calls above one.
	TickMore();
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Outcome->bConnectedSuccessfully, Case.bSucceeds);
	EXPECT_EQ(Outcome->Response.IsValid(), Case.bSucceeds);
	// Going past the cap is reported as Other, not as a connection error.
	EXPECT_EQ(Outcome->Request->GetFailureReason(),
			  Case.bSucceeds ? EHttpFailureReason::None : EHttpFailureReason::Other);
	if (Case.bSucceeds)
	{
		// At the cap the whole body arrives, exactly 1024 bytes.
		EXPECT_EQ(Outcome->Response->GetContent().Num(), Cap);
	}
}

// At 1024 bytes the answer succeeds whether or not it is chunked. One byte more fails both when
// the length is announced up front and when it is found only while reading chunks.
INSTANTIATE_TEST_SUITE_P(BodyCap, HttpBodyCapTest,
						 testing::Values(FBodyCapCase{"AtTheCap", Body(Cap, false), true},
										 FBodyCapCase{"AtTheCapChunked", Body(Cap, true), true},
										 FBodyCapCase{"AnnouncedPastTheCap", Body(Cap + 1, false), false},
										 FBodyCapCase{"ChunkedPastTheCap", Body(Cap + 1, true), false},
										 FBodyCapCase{"EndlessStream", Endless(), false}),
						 [](const testing::TestParamInfo<FBodyCapCase>& Info) { return std::string(Info.param.Name); });

TEST(HttpTimeoutTest, ConnectTimeoutFromEngineConfigEndsAStalledHandshake)
{
	// The default of 30 s lies far beyond the guard, so only the configured value can end it in time.
	const FEngineIniScope Ini("[HTTP]\nHttpConnectionTimeout=0.2\n");
	// The URL is https, so after the TCP connect the TLS handshake waits for a reply that never
	// comes. Only the 0.2 s connect timeout ends it, well inside the 10 s guard.
	const FSilentListener Listener;
	const auto Outcome = std::make_shared<FOutcome>();
	ASSERT_TRUE(MakeRequest(TEXT("GET"), "https://127.0.0.1:" + std::to_string(Listener.Port) + "/", Outcome)
					->ProcessRequest());
	TickUntilCompleted(*Outcome, std::chrono::seconds(10));
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnectedSuccessfully);
	EXPECT_EQ(Outcome->Request->GetFailureReason(), EHttpFailureReason::TimedOut);
}

TEST(HttpTimeoutTest, ActivityTimeoutFromEngineConfigEndsASilentServer)
{
	// One second without data, against a server that holds its answer for 60 s and a guard of 20
	// s.
	const FEngineIniScope Ini("[HTTP]\nHttpActivityTimeout=1\n");
	FHttpTestServer Server;
	Server.Route("/silent",
				 [](const FRecordedHttpRequest&)
				 {
					 FHttpTestResponse Answer = FHttpTestResponse::Text(200, "too late");
					 Answer.Delay = std::chrono::seconds(60);
					 return Answer;
				 });
	const auto Outcome = std::make_shared<FOutcome>();
	ASSERT_TRUE(MakeRequest(TEXT("GET"), Server.GetUrl("/silent"), Outcome)->ProcessRequest());
	TickUntilCompleted(*Outcome, std::chrono::seconds(20));
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnectedSuccessfully);
	EXPECT_EQ(Outcome->Request->GetFailureReason(), EHttpFailureReason::TimedOut);
}

/** Where a total limit of one second comes from; the other limits stay far beyond the guard. */
struct FTotalLimitCase
{
	const char* Name;
	std::string Ini;
	std::function<void(IHttpRequest&)> Configure;
};

class HttpTotalTimeoutTest : public testing::TestWithParam<FTotalLimitCase>
{
};

TEST_P(HttpTotalTimeoutTest, TotalLimitEndsAServerThatTricklesItsBody)
{
	// Each case puts a one-second total limit in the ini, on the request, or in both.
	const FEngineIniScope Ini(GetParam().Ini);
	FHttpTestServer Server;
	// A byte every half second passes the no-progress test for a whole minute.
	Server.Route("/trickle",
				 [](const FRecordedHttpRequest&)
				 {
					 // 120 bytes at 500 ms each take 60 s to send, so only a total limit can end
					 // the request inside the 20 s guard.
					 FHttpTestResponse Answer = FHttpTestResponse::Text(200, std::string(120, 'x'));
					 Answer.BytePause = std::chrono::milliseconds(500);
					 return Answer;
				 });
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/trickle"), Outcome);
	// Runs after MakeRequest and before ProcessRequest, so a per-request timeout is in place when
	// the request starts.
	GetParam().Configure(*Request);
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome, std::chrono::seconds(20));
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnectedSuccessfully);
	EXPECT_EQ(Outcome->Request->GetFailureReason(), EHttpFailureReason::TimedOut);
}

// In RequestOverridesConfig the ini says 600 s, but SetTimeout(1) wins. In ClearedBackToConfig,
// ClearTimeout drops the 600 s set on the request, so the ini's 1 s applies again; if the 600 s
// stuck, nothing would end the request before the guard and Calls would stay 0.
INSTANTIATE_TEST_SUITE_P(
	TotalLimit, HttpTotalTimeoutTest,
	testing::Values(FTotalLimitCase{"FromEngineConfig", "[HTTP]\nHttpTotalTimeout=1\n", [](IHttpRequest&) {}},
					FTotalLimitCase{"SetOnTheRequest", "", [](IHttpRequest& Request) { Request.SetTimeout(1.0f); }},
					FTotalLimitCase{"RequestOverridesConfig", "[HTTP]\nHttpTotalTimeout=600\n",
									[](IHttpRequest& Request) { Request.SetTimeout(1.0f); }},
					FTotalLimitCase{"ClearedBackToConfig", "[HTTP]\nHttpTotalTimeout=1\n",
									[](IHttpRequest& Request)
									{
										Request.SetTimeout(600.0f);
										Request.ClearTimeout();
									}}),
	[](const testing::TestParamInfo<FTotalLimitCase>& Info) { return std::string(Info.param.Name); });

TEST(HttpTimeoutTest, ShutdownFlushCancelsWhatOutlastsTheFlushLimit)
{
	// Pairs a flush time limit of 0.2 s with a server that holds its answer for 60 s.
	const FEngineIniScope Ini("[HTTP]\nFlushTimeLimit=0.2\n");
	FHttpTestServer Server;
	Server.Route("/slow",
				 [](const FRecordedHttpRequest&)
				 {
					 FHttpTestResponse Answer = FHttpTestResponse::Text(200, "too late");
					 Answer.Delay = std::chrono::seconds(60);
					 return Answer;
				 });
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/slow"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());

	// A Default flush returns with the request still processing and its delegate not yet called.
	Manager().Flush(EHttpFlushReason::Default);
	EXPECT_EQ(Outcome->Calls, 0);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);

	// The Shutdown flush cancels the request and calls the delegate before Flush returns, so Calls
	// is already 1 without any tick.
	Manager().Flush(EHttpFlushReason::Shutdown);
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
	// Further ticks must not deliver the cancelled request a second time.
	TickMore();
	EXPECT_EQ(Outcome->Calls, 1);
}
} // namespace
