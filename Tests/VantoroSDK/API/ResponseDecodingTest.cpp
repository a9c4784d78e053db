/*
 * Checks how an answer is decoded and reported. Every failure reaches the callback exactly once,
 * with bSuccess false and fields equal to a default-built FServeAdResponse. It is reported either
 * as one red on-screen message for transport and status failures, or as one LogTemp error line for
 * body and decoding failures. Each failure row picks a target (the scripted service, an untrusted
 * HTTPS service, a closed port or an empty URL), a response and the expected message. Success rows
 * cover name matching without case, enum spellings, accepted statuses and tolerated errors arrays;
 * the fixture tests decode sample answers and give each concurrent request its own callback.
 */
#include "TransportTestSupport.h"

#include "HttpTestServer.h"

#include <memory>

using namespace TransportTest;

namespace
{
const TCHAR* const RequestFailed = TEXT("Request Failed");
const TCHAR* const NotJson = TEXT("Failed to deserialize JSON response.");
const TCHAR* const NoData = TEXT("JSON response does not contain a 'data' field.");
const TCHAR* const NotDecoded = TEXT("Failed to deserialize JSON 'data' to type T.");

enum class ETarget : uint8
{
	Service,
	HttpsUntrusted,
	RefusedPort,
	EmptyUrl,
};

struct FFailureCase
{
	const char* Name;
	ETarget Target;
	FHttpTestResponse (*MakeResponse)();
	/** The on-screen message, or null when the failure is logged instead. */
	const TCHAR* ScreenMessage;
	/** The Error line of LogTemp, or null on the on-screen path. */
	const TCHAR* LogMessage;
};

FHttpTestResponse Ok(const char* Body)
{
	return FHttpTestResponse::Text(200, Body);
}

// Statuses 199, 207 and 302 fail as transport failures, while the success table accepts 200, 201
// and 206. A 204 with an empty body reaches decoding and fails as not JSON. Entries in an errors
// array that are not objects, or that have no message, are skipped, and each message is followed
// by "; ". Errors still fail the request when data is present, and an errors string is printed as
// is.
const FFailureCase FailureCases[] = {
	{"RefusedConnection", ETarget::RefusedPort, [] { return Ok("{}"); }, RequestFailed, nullptr},
	{"EmptyUrl", ETarget::EmptyUrl, [] { return Ok("{}"); }, RequestFailed, nullptr},
	{"DroppedConnection", ETarget::Service, [] { return FFakeAdService::DroppedConnection(); }, RequestFailed, nullptr},
	{"ResetMidBody", ETarget::Service, [] { return FFakeAdService::ResetMidBody(ReadFixture("ServeAd.json")); },
	 RequestFailed, nullptr},
	{"Status500", ETarget::Service, [] { return FFakeAdService::Status(500, ReadFixture("ServeAd.json")); },
	 RequestFailed, nullptr},
	{"Status302", ETarget::Service,
	 []
	 {
		 FHttpTestResponse Response = FFakeAdService::Status(302, ReadFixture("ServeAd.json"));
		 Response.Headers.push_back({"Location", "/graphql"});
		 return Response;
	 },
	 RequestFailed, nullptr},
	{"Status199", ETarget::Service, [] { return FFakeAdService::Status(199, ReadFixture("ServeAd.json")); },
	 RequestFailed, nullptr},
	{"Status207", ETarget::Service, [] { return FFakeAdService::Status(207, ReadFixture("ServeAd.json")); },
	 RequestFailed, nullptr},
	{"OversizedBody", ETarget::Service, [] { return FFakeAdService::OversizedBody(64 * 1024); }, RequestFailed,
	 nullptr},
	{"UntrustedCertificate", ETarget::HttpsUntrusted, [] { return Ok("{}"); }, RequestFailed, nullptr},
	{"Status204EmptyBody", ETarget::Service, [] { return FFakeAdService::Status(204); }, nullptr, NotJson},
	{"MalformedBody", ETarget::Service, [] { return FFakeAdService::MalformedBody(); }, nullptr, NotJson},
	{"TopLevelArray", ETarget::Service, [] { return Ok("[{\"data\": {}}]"); }, nullptr, NotJson},
	{"GraphQLErrorsWithNullData", ETarget::Service, [] { return Ok(ReadFixture("GraphQLErrors.json").c_str()); },
	 nullptr, TEXT("GraphQL Errors: Unauthorized: signature does not match; Ad surface not found; ")},
	{"GraphQLErrorsBesideData", ETarget::Service,
	 []
	 {
		 return Ok("{\"errors\": [{\"message\": \"a\"}, 5, {\"code\": 1}, {\"message\": \"b\"}],"
				   " \"data\": {\"ServeAd\": {\"adId\": \"x\"}}}");
	 },
	 nullptr, TEXT("GraphQL Errors: a; b; ")},
	{"ErrorsAsString", ETarget::Service, [] { return Ok("{\"errors\": \"broken\", \"data\": {}}"); }, nullptr,
	 TEXT("GraphQL Errors: broken")},
	{"DataNull", ETarget::Service, [] { return Ok("{\"data\": null}"); }, nullptr, NoData},
	{"DataMissing", ETarget::Service, [] { return Ok("{\"result\": {}}"); }, nullptr, NoData},
	{"DataNotAnObject", ETarget::Service, [] { return Ok("{\"data\": [1]}"); }, nullptr, NoData},
	{"UnknownEnumerationName", ETarget::Service,
	 [] { return Ok("{\"data\": {\"ServeAd\": {\"adId\": \"x\", \"adType\": \"HOLOGRAM\"}}}"); }, nullptr, NotDecoded},
	{"ObjectWhereStringExpected", ETarget::Service,
	 [] { return Ok("{\"data\": {\"ServeAd\": {\"adId\": {\"nested\": 1}}}}"); }, nullptr, NotDecoded},
};

class ResponseFailureTest : public FTransportTest, public ::testing::WithParamInterface<FFailureCase>
{
};

TEST_P(ResponseFailureTest, ReportsOnceWithTheDefaultStructureAndTheNamedMessage)
{
	const FFailureCase& Case = GetParam();
	std::unique_ptr<FFakeAdService> SecureService;
	// The second argument caps the HTTP layer's response body at 16384 bytes, so the 64 KiB
	// OversizedBody row fails in transport and takes the on-screen path.
	FProjectScope Project(std::string(), "[HTTP]\nMaxResponseBodySize=16384\n");

	switch (Case.Target)
	{
		case ETarget::Service:
			Service.ScriptResponse("ServeAd", Case.MakeResponse());
			break;
		case ETarget::HttpsUntrusted:
			SecureService = std::make_unique<FFakeAdService>(FHttpTestCertificates::Generate());
			SecureService->ScriptResponse("ServeAd", FHttpTestResponse::Text(200, ReadFixture("ServeAd.json")));
			Client.SetURL(ToF(SecureService->GetEndpoint()));
			break;
		case ETarget::RefusedPort:
		{
			// Starting a server yields a real port, and stopping it leaves that port refusing
			// connections.
			FHttpTestServer Closed;
			const std::string Url = Closed.GetUrl("/graphql");
			Closed.Stop();
			Client.SetURL(ToF(Url));
			break;
		}
		case ETarget::EmptyUrl:
			// Environment 7 is outside the named ones, so the client has an empty URL while
			// keeping a valid key and private key.
			Client = API(TEXT("test-api-key"), ToF(PrivateKeyBody()), static_cast<EAPIEnv>(7));
			break;
	}

	GEngine->ClearOnScreenDebugMessages();
	FOutputDeviceCapture Log;
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("adSurfaceId"), TEXT("s-1"));
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query Q { a }"), Variables, TEXT("ServeAd"));

	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_FALSE(Outcome.bSuccess);
	// Comparing each field with a default-built response shows that no partly decoded value
	// reaches the callback on failure.
	const FServeAdResponse Default;
	EXPECT_EQ(Outcome.Value.ServeAd.AdId, Default.ServeAd.AdId);
	EXPECT_EQ(Outcome.Value.ServeAd.AdType, Default.ServeAd.AdType);
	EXPECT_EQ(Outcome.Value.ServeAd.Url, Default.ServeAd.Url);
	EXPECT_EQ(Outcome.Value.ServeAd.hasOffer, Default.ServeAd.hasOffer);
	EXPECT_EQ(Outcome.Value.ServeAd.viewId, Default.ServeAd.viewId);

	const TArray<FScreenMessageString>& Screen = GEngine->GetOnScreenDebugMessageLog();
	TArray<FCapturedLogLine> Errors;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// Every LogTemp line is collected whatever its verbosity, so the check that follows can
		// require that the single line is an Error.
		if (Line.Category == FName(TEXT("LogTemp")))
		{
			Errors.Add(Line);
		}
	}
	if (Case.ScreenMessage != nullptr)
	{
		ASSERT_EQ(Screen.Num(), 1);
		EXPECT_EQ(Screen[0].ScreenMessage, Case.ScreenMessage);
		// A key of -1 as uint64 adds a new line rather than replacing one; the message shows for 2
		// seconds in red with newer lines on top.
		EXPECT_EQ(Screen[0].Key, static_cast<uint64>(-1));
		EXPECT_FLOAT_EQ(Screen[0].TimeToDisplay, 2.0f);
		EXPECT_EQ(Screen[0].DisplayColor, FColor::Red);
		EXPECT_TRUE(Screen[0].bNewerOnTop);
		EXPECT_EQ(Errors.Num(), 0);
	}
	else
	{
		EXPECT_EQ(Screen.Num(), 0);
		ASSERT_EQ(Errors.Num(), 1);
		EXPECT_EQ(Errors[0].Verbosity, ELogVerbosity::Error);
		EXPECT_EQ(Errors[0].Message, Case.LogMessage);
	}
}

INSTANTIATE_TEST_SUITE_P(Failures, ResponseFailureTest, ::testing::ValuesIn(FailureCases),
						 [](const ::testing::TestParamInfo<FFailureCase>& Info)
						 { return std::string(Info.param.Name); });

struct FSuccessCase
{
	const char* Name;
	int32 Status;
	const char* Body;
	const char* AdId;
	EVantAdType AdType;
};

// Field names and the enum value match without case, and the full EVantAdType::VIDEO name is
// accepted too. Rows without adType expect BANNER, the default. Data with no matching field still
// succeeds, leaving AdId empty.
const FSuccessCase SuccessCases[] = {
	{"NamesWithoutCase", 200, "{\"data\": {\"SERVEAD\": {\"ADID\": \"a-1\", \"adtype\": \"video\"}}}", "a-1",
	 EVantAdType::VIDEO},
	{"FullEnumeratorName", 201, "{\"data\": {\"ServeAd\": {\"adId\": \"a-2\", \"adType\": \"EVantAdType::VIDEO\"}}}",
	 "a-2", EVantAdType::VIDEO},
	{"Status206", 206, "{\"data\": {\"ServeAd\": {\"adId\": \"a-3\"}}}", "a-3", EVantAdType::BANNER},
	{"EmptyErrorsArray", 200, "{\"errors\": [], \"data\": {\"ServeAd\": {\"adId\": \"a-4\"}}}", "a-4",
	 EVantAdType::BANNER},
	{"ErrorsWithoutMessages", 200, "{\"errors\": [{\"code\": 1}, \"x\"], \"data\": {\"ServeAd\": {\"adId\": \"a-5\"}}}",
	 "a-5", EVantAdType::BANNER},
	{"NoMatchingPropertyStillSucceeds", 200, "{\"data\": {\"DeleteAdSurface\": true}}", "", EVantAdType::BANNER},
};

class ResponseSuccessTest : public FTransportTest, public ::testing::WithParamInterface<FSuccessCase>
{
};

TEST_P(ResponseSuccessTest, DecodesDataByNameAndReportsOnce)
{
	const FSuccessCase& Case = GetParam();
	Service.ScriptResponse("ServeAd", FHttpTestResponse::Text(Case.Status, Case.Body));
	GEngine->ClearOnScreenDebugMessages();
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query Q { a }"), FGraphQLVariables(), TEXT("ServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	EXPECT_EQ(Outcome.Value.ServeAd.AdId, ToF(Case.AdId));
	EXPECT_EQ(Outcome.Value.ServeAd.AdType, Case.AdType);
	EXPECT_EQ(GEngine->GetOnScreenDebugMessageLog().Num(), 0);
}

INSTANTIATE_TEST_SUITE_P(Successes, ResponseSuccessTest, ::testing::ValuesIn(SuccessCases),
						 [](const ::testing::TestParamInfo<FSuccessCase>& Info)
						 { return std::string(Info.param.Name); });

class ResponseFixtureTest : public FTransportTest
{
};

TEST_F(ResponseFixtureTest, ServiceAnswersDecodeIntoTheirStructures)
{
	Service.ScriptAnswer("ServeAd", ReadFixture("ServeAd.json"));
	const FOutcome<FServeAdResponse> Served =
		Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(), TEXT("ServeAd"));
	ASSERT_TRUE(Served.bSuccess);
	EXPECT_EQ(Served.Value.ServeAd.AdId, TEXT("81e4c6a2-9f3b-4d7e-a1c5-0b8d2f4e6a93"));
	EXPECT_EQ(Served.Value.ServeAd.Url, TEXT("https://cdn.example.com/creatives/volt/summer-300x250.png"));
	EXPECT_EQ(Served.Value.ServeAd.viewId, TEXT("v-2f9d7b5a-3c1e-4a8f-b6d4-9e2c0a7f5b18"));
	EXPECT_TRUE(Served.Value.ServeAd.hasOffer);

	Service.ScriptAnswer("GetGameDetails", ReadFixture("GetGameDetails.json"));
	const FOutcome<FGameResponse> Game =
		Send<FGameResponse>(TEXT("query GetGameDetails { Game }"), FGraphQLVariables(), TEXT("GetGameDetails"));
	ASSERT_TRUE(Game.bSuccess);
	EXPECT_EQ(Game.Value.Game.gameId, TEXT("4b8f2c1e-7d3a-4e59-9a61-2f0c8d5b7e13"));
	EXPECT_EQ(Game.Value.Game.name, TEXT("Neon Drift"));
}

TEST_F(ResponseFixtureTest, DelayedAnswerStillReportsOnceAndEachRequestGetsItsOwnCallback)
{
	Service.ScriptResponse("ServeAd", FFakeAdService::Delayed(FHttpTestResponse::Text(200, ReadFixture("ServeAd.json")),
															  std::chrono::milliseconds(300)));
	// Each counter adds 1 for its expected result and 100 for the other, so reading 1 from both
	// means each callback ran once with its own request's outcome. The 300 ms delay lets the
	// failing request finish first.
	Service.ScriptResponse("Broken", FFakeAdService::Status(500));
	TSharedRef<int32> Good = MakeShared<int32>(0);
	TSharedRef<int32> Bad = MakeShared<int32>(0);
	Client.SendGraphQLRequest<FServeAdResponse>(TEXT("q"), FGraphQLVariables(), TEXT("ServeAd"),
												[Good](const FServeAdResponse&, bool bSuccess)
												{ *Good += bSuccess ? 1 : 100; });
	Client.SendGraphQLRequest<FServeAdResponse>(TEXT("q"), FGraphQLVariables(), TEXT("Broken"),
												[Bad](const FServeAdResponse&, bool bSuccess)
												{ *Bad += bSuccess ? 100 : 1; });
	Host.TickUntil([&] { return *Good > 0 && *Bad > 0; }, 30.0);
	Host.TickFrames(3);
	EXPECT_EQ(*Good, 1);
	EXPECT_EQ(*Bad, 1);
}
} // namespace
