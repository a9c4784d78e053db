/*
 * Checks single requests end to end against a local FHttpTestServer. Answers of many kinds must
 * arrive unchanged, and failures must complete once with no response and a fitting reason. Text
 * must travel as UTF-8 both ways, caller headers must reach the wire under fixed rules, and verbs
 * and bodies must arrive as set. Most tests are parameterised: a case struct feeds one TEST_P
 * through INSTANTIATE_TEST_SUITE_P, and each case is named by its Name field. Every test runs in
 * the same order: route the answer, build with MakeRequest, call ProcessRequest, tick with
 * TickUntilCompleted, then compare the delegate's FOutcome with what the server recorded.
 */
#include "HttpTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

using namespace HttpTest;

namespace
{
/** A loopback port that nothing listens on. */
int FreePort()
{
	// Binds a loopback socket to port zero so the kernel picks a free port, reads the number back,
	// and closes the socket. That leaves the port with no listener, so a connect to it is refused.
	const int Socket = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
	socklen_t Length = sizeof(Address);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
	close(Socket);
	return ntohs(Address.sin_port);
}

// Takes the answer by value and returns the changed copy, so that cases can be built inline inside
// testing::Values.
FHttpTestResponse WithHeader(FHttpTestResponse Response, std::string Name, std::string Value)
{
	Response.Headers.push_back({std::move(Name), std::move(Value)});
	return Response;
}

FHttpTestResponse Chunked(FHttpTestResponse Response)
{
	Response.bChunked = true;
	return Response;
}

// An answer made of exactly Bytes, delivered through the RawReply fault. It covers replies that
// the server's own formatting would not produce, such as a body that ends at the close or a broken
// chunk.
FHttpTestResponse Raw(std::string Bytes)
{
	FHttpTestResponse Response = FHttpTestResponse::Fail(EHttpTestFault::RawReply);
	Response.RawReply = std::move(Bytes);
	return Response;
}

// Fills Size bytes with the letters a to w, repeating every 23 positions; for example, index 25
// gives 'a' + 2 = 'c'. A lost or shifted byte therefore changes the content.
std::string Pattern(size_t Size)
{
	std::string Text(Size, '\0');
	for (size_t Index = 0; Index < Size; ++Index)
	{
		Text[Index] = static_cast<char>('a' + Index % 23);
	}
	return Text;
}

// The explicit length of 15 keeps the embedded NUL bytes, where the const char* constructor alone
// would stop at the first one.
const std::string BinaryBody("\0\x01\xFF\xFEpayload\0end", 15);

// Every answer that reaches the client arrives as it was sent: status, headers and body bytes.
struct FAnswerCase
{
	const char* Name;
	FHttpTestResponse Answer;
	int32 ExpectedCode;
	std::string ExpectedBody;
	/** The Content-Length header's value: none comes with a chunked answer or one that ends at the close. */
	uint64 ExpectedContentLength;
};

class HttpAnswerTest : public testing::TestWithParam<FAnswerCase>
{
};

TEST_P(HttpAnswerTest, ArrivesUnchangedExactlyOnceAfterProcessRequest)
{
	const FAnswerCase& Case = GetParam();
	FHttpTestServer Server;
	Server.Route("/answer", [&Case](const FRecordedHttpRequest&) { return Case.Answer; });

	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/answer"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	// Delivery must wait for a tick; a completion inside ProcessRequest would already have raised
	// Calls.
	EXPECT_EQ(Outcome->Calls, 0) << "completed inside ProcessRequest";
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);

	TickUntilCompleted(*Outcome);
	TickMore();
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bConnectedSuccessfully);
	// The delegate receives the very request that was started.
	EXPECT_EQ(Outcome->Request.Get(), &Request.Get());
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_EQ(Outcome->Response->GetResponseCode(), Case.ExpectedCode);
	EXPECT_EQ(ToString(Outcome->Response->GetContent()), Case.ExpectedBody);
	// The value of the Content-Length header, for example 12 for "plain answer", or 0 where no
	// such header came.
	EXPECT_EQ(Outcome->Response->GetContentLength(), Case.ExpectedContentLength);
	EXPECT_EQ(ToUtf8(Outcome->Response->GetURL()), Server.GetUrl("/answer"));
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::None);
	// Redirects are the caller's business: exactly one request reached the server.
	EXPECT_EQ(Server.GetRequestCount(), 1);
	// Each header the case sent, such as Location on the 302, must come back with its value.
	for (const FHttpTestHeader& Header : Case.Answer.Headers)
	{
		EXPECT_EQ(ToUtf8(Outcome->Response->GetHeader(ToFString(Header.Name))), Header.Value) << Header.Name;
	}
}

// ChunkedBody sends 300 KiB (307,200 bytes) in chunks. ClosedAfterBody has neither a
// Content-Length nor chunking, so its body runs until the server closes the connection.
INSTANTIATE_TEST_SUITE_P(
	Answers, HttpAnswerTest,
	testing::Values(FAnswerCase{"Ok", FHttpTestResponse::Text(200, "plain answer"), 200, "plain answer", 12},
					FAnswerCase{"ServerError", FHttpTestResponse::Text(500, "it broke"), 500, "it broke", 8},
					FAnswerCase{"NotFound", FHttpTestResponse::Text(404, ""), 404, "", 0},
					FAnswerCase{"Redirect", WithHeader(FHttpTestResponse::Text(302, "moved"), "Location", "/elsewhere"),
								302, "moved", 5},
					FAnswerCase{"NoContent", FHttpTestResponse::Text(204, ""), 204, "", 0},
					FAnswerCase{"UnusualStatus", FHttpTestResponse::Text(299, "odd"), 299, "odd", 3},
					FAnswerCase{"BinaryBody", FHttpTestResponse::Text(200, BinaryBody), 200, BinaryBody, 15},
					FAnswerCase{"ChunkedBody", Chunked(FHttpTestResponse::Text(200, Pattern(300 * 1024))), 200,
								Pattern(300 * 1024), 0},
					FAnswerCase{"ClosedAfterBody",
								Raw("HTTP/1.1 200 OK\r\nConnection: close\r\nX-Raw: yes\r\n\r\nuntil the end"), 200,
								"until the end", 0}),
	[](const testing::TestParamInfo<FAnswerCase>& Info) { return std::string(Info.param.Name); });

// Every failure completes once, later, with no response.
struct FFailureCase
{
	const char* Name;
	// Builds the URL from the server, so that Answering can add a route first, while Fixed ignores
	// the server.
	std::function<std::string(FHttpTestServer&)> MakeUrl;
	// What ProcessRequest should return: false for URLs rejected before any connect, which must
	// still complete later.
	bool bStarts;
	EHttpFailureReason Reason;
};

// Routes /fail to Answer and points the request at it. Answer is captured by value in both
// lambdas, so it outlives this call.
std::function<std::string(FHttpTestServer&)> Answering(FHttpTestResponse Answer)
{
	return [Answer](FHttpTestServer& Server)
	{
		Server.Route("/fail", [Answer](const FRecordedHttpRequest&) { return Answer; });
		return Server.GetUrl("/fail");
	};
}

std::function<std::string(FHttpTestServer&)> Fixed(std::string Url)
{
	return [Url](FHttpTestServer&) { return Url; };
}

class HttpFailureTest : public testing::TestWithParam<FFailureCase>
{
};

TEST_P(HttpFailureTest, CompletesOnceLaterWithoutResponse)
{
	const FFailureCase& Case = GetParam();
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Case.MakeUrl(Server), Outcome);
	// Even when ProcessRequest refuses to start, the delegate must not run inside it.
	EXPECT_EQ(Request->ProcessRequest(), Case.bStarts);
	EXPECT_EQ(Outcome->Calls, 0) << "completed inside ProcessRequest";

	TickUntilCompleted(*Outcome);
	TickMore();
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnectedSuccessfully);
	EXPECT_FALSE(Outcome->Response.IsValid());
	EXPECT_EQ(Outcome->Request.Get(), &Request.Get());
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(Request->GetFailureReason(), Case.Reason);
}

// UnknownHost uses the reserved .invalid top-level name, which never resolves. ShortBody announces
// 100 bytes but sends 9, and MalformedChunks puts zz where a hex chunk size belongs. The four URL
// cases fail at ProcessRequest with Other; every network case fails with ConnectionError.
INSTANTIATE_TEST_SUITE_P(
	Failures, HttpFailureTest,
	testing::Values(
		FFailureCase{"RefusedConnection",
					 [](FHttpTestServer&) { return "http://127.0.0.1:" + std::to_string(FreePort()) + "/"; }, true,
					 EHttpFailureReason::ConnectionError},
		FFailureCase{"UnknownHost", Fixed("http://nonexistent.invalid/"), true, EHttpFailureReason::ConnectionError},
		FFailureCase{"DroppedConnection", Answering(FHttpTestResponse::Fail(EHttpTestFault::DropConnection)), true,
					 EHttpFailureReason::ConnectionError},
		FFailureCase{"ResetMidBody",
					 Answering(
						 []
						 {
							 // A 64 KiB body, so that the reset lands partway through the
							 // transfer.
							 FHttpTestResponse Answer = FHttpTestResponse::Fail(EHttpTestFault::ResetMidBody);
							 Answer.Body = Pattern(64 * 1024);
							 return Answer;
						 }()),
					 true, EHttpFailureReason::ConnectionError},
		FFailureCase{"ShortBody", Answering(Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this")), true,
					 EHttpFailureReason::ConnectionError},
		FFailureCase{"MalformedChunks",
					 Answering(Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nnot a chunk\r\n")), true,
					 EHttpFailureReason::ConnectionError},
		FFailureCase{"GarbageInsteadOfHttp", Answering(Raw("this is not HTTP at all\r\n\r\n")), true,
					 EHttpFailureReason::ConnectionError},
		FFailureCase{"EmptyUrl", Fixed(""), false, EHttpFailureReason::Other},
		FFailureCase{"MalformedUrl", Fixed("http://exa mple.com/"), false, EHttpFailureReason::Other},
		FFailureCase{"NoScheme", Fixed("127.0.0.1/path"), false, EHttpFailureReason::Other},
		FFailureCase{"UnsupportedScheme", Fixed("ftp://127.0.0.1/file"), false, EHttpFailureReason::Other}),
	[](const testing::TestParamInfo<FFailureCase>& Info) { return std::string(Info.param.Name); });

TEST(HttpRequestTest, TextTravelsAsUtf8BothWays)
{
	// Mixes two-, three- and four-byte UTF-8 characters with quotes, a backslash and CRLF.
	// Utf8Bytes holds the same text as the bytes expected on the wire.
	const FString Text = TEXT("Grüße, 世界 — 😀 \"quoted\" \\ /\r\n");
	const std::string Utf8Bytes = "Grüße, 世界 — 😀 \"quoted\" \\ /\r\n";

	FHttpTestServer Server;
	Server.Route("/echo",
				 [](const FRecordedHttpRequest& Received)
				 {
					 // Echoes the received bytes back and declares UTF-8, so the same bytes are
					 // checked on the way out and on the way back.
					 FHttpTestResponse Answer = FHttpTestResponse::Text(200, Received.Body);
					 Answer.Headers.push_back({"Content-Type", "application/json; charset=utf-8"});
					 return Answer;
				 });

	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("POST"), Server.GetUrl("/echo"), Outcome);
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetContentAsString(Text);
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);

	ASSERT_EQ(Server.GetRequestCount(), 1);
	const FRecordedHttpRequest Received = Server.GetRequests()[0];
	EXPECT_EQ(Received.Body, Utf8Bytes);
	// The length counts UTF-8 bytes, not FString characters.
	EXPECT_EQ(Received.FindHeader("Content-Length"), std::to_string(Utf8Bytes.size()));
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_EQ(ToString(Outcome->Response->GetContent()), Utf8Bytes);
	// Decoding the echoed bytes must give back the original text.
	EXPECT_TRUE(Outcome->Response->GetContentAsString().Equals(Text));
}

TEST(HttpRequestTest, IllFormedUtf8InAnswerBecomesReplacementCharacters)
{
	FHttpTestServer Server;
	Server.Route("/bad",
				 [](const FRecordedHttpRequest&)
				 {
					 // The literal is split so that b is not read as another hex digit of \xFF.
					 // \xFF never occurs in UTF-8, and the trailing \xC3 starts a two-byte
					 // sequence cut off by the end, so each becomes one U+FFFD.
					 return FHttpTestResponse::Text(200, "a\xFF"
														 "b\xC3");
				 });
	const auto Outcome = std::make_shared<FOutcome>();
	MakeRequest(TEXT("GET"), Server.GetUrl("/bad"), Outcome)->ProcessRequest();
	TickUntilCompleted(*Outcome);
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_TRUE(Outcome->Response->GetContentAsString().Equals(TEXT("a\uFFFDb\uFFFD")));
}

TEST(HttpRequestTest, RepeatedHeaderReplacesValueInPlaceAndLogKeepsEveryCall)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("POST"), Server.GetUrl("/headers"), Outcome);
	// Header names match case-insensitively. Content-Type is set three times under two spellings
	// and X-First twice, with X-Second set between them.
	const TArray<FHttpHeaderCall> Calls = {{TEXT("Content-Type"), TEXT("application/json")},
										   {TEXT("X-First"), TEXT("1")},
										   {TEXT("Content-Type"), TEXT("application/graphql+json")},
										   {TEXT("X-Second"), TEXT("2")},
										   {TEXT("content-type"), TEXT("utf-8")},
										   {TEXT("X-FIRST"), TEXT("3")}};
	for (const FHttpHeaderCall& Call : Calls)
	{
		Request->SetHeader(Call.Name, Call.Value);
	}
	Request->SetContentAsString(TEXT("{}"));
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);

	// The call log keeps all six calls in order with their original spelling. GetHeader, under any
	// spelling, gives the value of the last call.
	const TArray<FHttpHeaderCall>& Log = Request->GetHeaderCallLog();
	ASSERT_EQ(Log.Num(), Calls.Num());
	for (int32 Index = 0; Index < Calls.Num(); ++Index)
	{
		EXPECT_TRUE(Log[Index].Name.Equals(Calls[Index].Name)) << Index;
		EXPECT_TRUE(Log[Index].Value.Equals(Calls[Index].Value)) << Index;
	}
	EXPECT_TRUE(Request->GetHeader(TEXT("CONTENT-TYPE")).Equals(TEXT("utf-8")));

	ASSERT_EQ(Server.GetRequestCount(), 1);
	const std::vector<FHttpTestHeader> Wire = Server.GetRequests()[0].Headers;
	// The index of the first wire header spelled exactly Name, or -1 when there is none.
	const auto Position = [&Wire](const std::string& Name)
	{
		for (size_t Index = 0; Index < Wire.size(); ++Index)
		{
			if (Wire[Index].Name == Name)
			{
				return static_cast<int32>(Index);
			}
		}
		return -1;
	};
	// Only one Content-Type and one X-First go out, each carrying the last value set.
	EXPECT_EQ(CountHttpTestHeader(Wire, "Content-Type"), 1);
	EXPECT_EQ(CountHttpTestHeader(Wire, "X-First"), 1);
	EXPECT_EQ(FindHttpTestHeader(Wire, "Content-Type"), "utf-8");
	EXPECT_EQ(FindHttpTestHeader(Wire, "X-First"), "3");
	EXPECT_EQ(FindHttpTestHeader(Wire, "X-Second"), "2");
	// A replaced field keeps the place and the spelling of its first SetHeader.
	EXPECT_GE(Position("Content-Type"), 0);
	EXPECT_LT(Position("Content-Type"), Position("X-First"));
	EXPECT_LT(Position("X-First"), Position("X-Second"));
	// No Expect header is added to the POST.
	EXPECT_EQ(CountHttpTestHeader(Wire, "Expect"), 0);
}

TEST(HttpRequestTest, InvalidHeaderFieldIsLoggedButNeverSent)
{
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/headers"), Outcome);
	Request->SetHeader(TEXT("X-Good"), TEXT("fine"));
	// A value containing CR LF, a name containing a space, and an empty value; all four calls
	// still land in the log.
	Request->SetHeader(TEXT("X-Injected"), TEXT("a\r\nX-Evil: 1"));
	Request->SetHeader(TEXT("Bad Name"), TEXT("x"));
	Request->SetHeader(TEXT("X-Empty"), TEXT(""));
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);

	EXPECT_EQ(Request->GetHeaderCallLog().Num(), 4);
	ASSERT_EQ(Server.GetRequestCount(), 1);
	const FRecordedHttpRequest Received = Server.GetRequests()[0];
	EXPECT_EQ(Received.FindHeader("X-Good"), "fine");
	// The whole injected field is dropped, so no X-Evil line appears either.
	EXPECT_EQ(Received.CountHeader("X-Injected"), 0);
	EXPECT_EQ(Received.CountHeader("X-Evil"), 0);
	EXPECT_EQ(Received.CountHeader("Bad Name"), 0);
	// An empty value is kept and goes out as an empty field.
	EXPECT_EQ(Received.CountHeader("X-Empty"), 1);
	EXPECT_EQ(Received.FindHeader("X-Empty"), "");
}

// The verb and body reach the server as set; nothing the caller did not set is added for them.
struct FVerbCase
{
	const char* Name;
	const TCHAR* Verb;
	const char* Body;
	const char* ExpectedMethod;
	const char* ExpectedBody;
};

class HttpVerbTest : public testing::TestWithParam<FVerbCase>
{
};

TEST_P(HttpVerbTest, MethodAndBodyArriveAsSet)
{
	const FVerbCase& Case = GetParam();
	FHttpTestServer Server;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(Case.Verb, Server.GetUrl("/verb"), Outcome);
	// SetContent is called only for a non-empty body, so the empty cases also cover a request that
	// never had content set.
	if (Case.Body[0] != '\0')
	{
		TArray<uint8> Bytes;
		Bytes.Append(reinterpret_cast<const uint8*>(Case.Body), static_cast<int32>(std::strlen(Case.Body)));
		Request->SetContent(Bytes);
	}
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);

	ASSERT_EQ(Server.GetRequestCount(), 1);
	const FRecordedHttpRequest Received = Server.GetRequests()[0];
	EXPECT_EQ(Received.Method, Case.ExpectedMethod);
	EXPECT_EQ(Received.Body, Case.ExpectedBody);
	// No Content-Type is added, even when a body is sent.
	EXPECT_EQ(Received.CountHeader("Content-Type"), 0);
	EXPECT_EQ(Received.CountHeader("Expect"), 0);
	EXPECT_EQ(Received.Path, "/verb");
}

// LowerCasePost must arrive as POST; Get, Head, EmptyPost and Delete send no body.
INSTANTIATE_TEST_SUITE_P(Verbs, HttpVerbTest,
						 testing::Values(FVerbCase{"Get", TEXT("GET"), "", "GET", ""},
										 FVerbCase{"Head", TEXT("HEAD"), "", "HEAD", ""},
										 FVerbCase{"Post", TEXT("POST"), "a=1&b=2", "POST", "a=1&b=2"},
										 FVerbCase{"LowerCasePost", TEXT("post"), "lower", "POST", "lower"},
										 FVerbCase{"EmptyPost", TEXT("POST"), "", "POST", ""},
										 FVerbCase{"Put", TEXT("PUT"), "put body", "PUT", "put body"},
										 FVerbCase{"Patch", TEXT("PATCH"), "patch", "PATCH", "patch"},
										 FVerbCase{"Delete", TEXT("DELETE"), "", "DELETE", ""}),
						 [](const testing::TestParamInfo<FVerbCase>& Info) { return std::string(Info.param.Name); });

TEST(HttpRequestTest, LargeBodyGoesOutWhole)
{
	FHttpTestServer Server;
	// 3 MiB plus 7 bytes, 3,145,735 in all, an odd count that ends partway through any
	// power-of-two block.
	const std::string Body = Pattern(3 * 1024 * 1024 + 7);
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("POST"), Server.GetUrl("/upload"), Outcome);
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Body.data()), static_cast<int32>(Body.size()));
	Request->SetContent(MoveTemp(Bytes));
	ASSERT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	ASSERT_EQ(Server.GetRequestCount(), 1);
	EXPECT_TRUE(Server.GetRequests()[0].Body == Body);
	// No Expect header is added, even for a body this large.
	EXPECT_EQ(Server.GetRequests()[0].CountHeader("Expect"), 0);
}
} // namespace
