/*
 * Drives the GraphQL client against a scripted fake service that misbehaves, and checks what the
 * client reports through its callback, the error log and the on-screen messages. Each test sets
 * project config through FProjectScope, scripts an answer for an operation name, sends through
 * Send or SendGraphQLRequest and then reads the outcome. Most tests expect exactly one callback.
 * The cases cover a body-size cap, a total timeout against a trickling server, a callback that
 * outlives its client, the plain-http endpoint rule, and a decode budget that counts what filling
 * the answer structure would allocate. ErrorsIn narrows a captured log to its error lines, so each
 * failing case can assert one message with exact text.
 */
#include "DecodeProbeTypes.h"
#include "TransportTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

using namespace TransportTest;

namespace
{
/** Only Error lines: what a failure leaves in the log. */
TArray<FString> ErrorsIn(const FOutputDeviceCapture& Log)
{
	TArray<FString> Errors;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// ELogVerbosity orders Fatal and Error below Warning, so this comparison keeps Fatal and
		// Error lines and drops warnings and anything more verbose.
		if (Line.Verbosity <= ELogVerbosity::Error)
		{
			Errors.Add(Line.Message);
		}
	}
	return Errors;
}

/** A ServeAd answer padded with spaces to exactly Size bytes. */
std::string ServeAdAnswerOfSize(size_t Size)
{
	std::string Body = "{\"data\": {\"ServeAd\": {\"adId\": \"a-1\"}}}";
	// The padding goes after the closing brace, and JSON allows trailing whitespace, so the body
	// still parses to the same answer while its byte count grows to Size. A Size below the base
	// text's length leaves the text as it is rather than cutting it.
	Body.resize(std::max(Size, Body.size()), ' ');
	return Body;
}

// GameIni is the game config text for the case; Error is the exact single error line expected, or
// null when no error line may appear.
struct FBodyCapCase
{
	const char* Name;
	std::string GameIni;
	size_t BodyBytes;
	bool bDecoded;
	const TCHAR* Error;
};

// The first two rows show the cap is inclusive: 4096 bytes against a cap of 4096 decodes, and 4097
// fails. With an empty GameIni, the expected message shows the default cap of 16 * 1024 * 1024 =
// 16777216 bytes, so one byte more is 16777217.
const FBodyCapCase BodyCapCases[] = {
	{"AtTheConfiguredCap", "[VantoroSDK]\nMaxGraphQLResponseBodySize=4096\n", 4096, true, nullptr},
	{"PastTheConfiguredCap", "[VantoroSDK]\nMaxGraphQLResponseBodySize=4096\n", 4097, false,
	 TEXT("GraphQL response of 4097 bytes is larger than MaxGraphQLResponseBodySize (4096 bytes).")},
	{"PastTheDefaultCap", "", 16 * 1024 * 1024 + 1, false,
	 TEXT("GraphQL response of 16777217 bytes is larger than MaxGraphQLResponseBodySize (16777216 bytes).")},
};

class GraphQLBodyCapTest : public FTransportTest, public testing::WithParamInterface<FBodyCapCase>
{
};

// Whether the body passes or not, the callback runs once. When the body is refused, AdId stays
// empty, so the callback gets a default structure rather than a partly read one.
TEST_P(GraphQLBodyCapTest, AnAnswerPastTheCapFailsUnread)
{
	const FProjectScope Project(GetParam().GameIni);
	Service.ScriptAnswer("ServeAd", ServeAdAnswerOfSize(GetParam().BodyBytes));
	FOutputDeviceCapture Log;
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(), TEXT("ServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_EQ(Outcome.bSuccess, GetParam().bDecoded);
	EXPECT_EQ(Outcome.Value.ServeAd.AdId, GetParam().bDecoded ? TEXT("a-1") : TEXT(""));
	const TArray<FString> Errors = ErrorsIn(Log);
	if (GetParam().Error == nullptr)
	{
		EXPECT_EQ(Errors.Num(), 0);
	}
	else
	{
		ASSERT_EQ(Errors.Num(), 1);
		EXPECT_EQ(Errors[0], GetParam().Error);
	}
}

// The name generator uses each case's Name, which holds only letters, so every instantiated test
// gets a readable and valid gtest name.
INSTANTIATE_TEST_SUITE_P(BodyCap, GraphQLBodyCapTest, testing::ValuesIn(BodyCapCases),
						 [](const testing::TestParamInfo<FBodyCapCase>& Info) { return std::string(Info.param.Name); });

using HostileServiceTest = FTransportTest;

TEST_F(HostileServiceTest, AServerThatTricklesItsAnswerIsCutOffAtTheTotalLimit)
{
	// The engine's own limits would let this answer run for a minute: a byte every half second is progress.
	const FProjectScope Project("[VantoroSDK]\nGraphQLRequestTimeout=1\n");
	FHttpTestResponse Trickle = FHttpTestResponse::Text(200, ServeAdAnswerOfSize(120));
	Trickle.BytePause = std::chrono::milliseconds(500);
	Service.ScriptResponse("ServeAd", Trickle);
	// Clearing the on-screen log first means the single message counted below can only come from
	// this request.
	GEngine->ClearOnScreenDebugMessages();
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(), TEXT("ServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_FALSE(Outcome.bSuccess);
	const TArray<FScreenMessageString>& Screen = GEngine->GetOnScreenDebugMessageLog();
	// With GraphQLRequestTimeout=1 and a 500 ms pause per byte, the 120-byte answer would need
	// about a minute. It must therefore end on the total limit, and that ending shows as one
	// on-screen Request Failed message rather than as a log line.
	ASSERT_EQ(Screen.Num(), 1);
	EXPECT_EQ(Screen[0].ScreenMessage, TEXT("Request Failed"));
}

TEST_F(HostileServiceTest, TheAnswerReachesItsCallbackAfterTheClientIsGone)
{
	Service.ScriptResponse("ServeAd", FFakeAdService::Delayed(FHttpTestResponse::Text(200, ReadFixture("ServeAd.json")),
															  std::chrono::milliseconds(200)));
	// The client is destroyed right after sending, while the 200 ms delayed answer is still
	// pending. The callback must still run once with a decoded ad, so the request in flight cannot
	// depend on the API object staying alive.
	TUniquePtr<API> Doomed = MakeUnique<API>(Client);
	// A shared Outcome captured by value keeps the callback's target alive no matter when the
	// callback runs.
	const TSharedRef<FOutcome<FServeAdResponse>> Outcome = MakeShared<FOutcome<FServeAdResponse>>();
	Doomed->SendGraphQLRequest<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(),
												 TEXT("ServeAd"),
												 [Outcome](const FServeAdResponse& Value, bool bSuccess)
												 {
													 ++Outcome->Calls;
													 Outcome->bSuccess = bSuccess;
													 Outcome->Value = Value;
												 });
	Doomed.Reset();
	Host.TickUntil([&Outcome] { return Outcome->Calls > 0; }, 30.0);
	// Ticking a few more frames after the first callback gives a duplicate call the chance to show
	// up before Calls is checked against 1.
	Host.TickFrames(3);
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_FALSE(Outcome->Value.ServeAd.AdId.IsEmpty());
}

// bRefused marks URLs that the client must refuse before sending. The other rows are accepted and
// then fail in the HTTP layer. The lookalike rows put a loopback name or address in a subdomain,
// or in a user part before @, while the real host stays public. A private 10.x address is refused,
// and any 127.x.x.x address, localhost, [::1] and https are allowed.
struct FEndpointCase
{
	const char* Name;
	std::string Url;
	bool bRefused;
};

// Nothing listens on port 9 of a loopback address, so an accepted endpoint fails in the HTTP layer instead.
const FEndpointCase EndpointCases[] = {
	{"PlainHttpToAPublicHost", "http://api.vantoro.example/graphql", true},
	{"PlainHttpUpperCaseScheme", "HTTP://api.vantoro.example/graphql", true},
	{"LoopbackAsASubdomain", "http://127.0.0.1.vantoro.example/graphql", true},
	{"LocalhostAsASubdomain", "http://localhost.vantoro.example:9/graphql", true},
	{"UserPartBeforeALoopbackLookalike", "http://127.0.0.1@api.vantoro.example/graphql", true},
	{"PrivateNetworkAddress", "http://10.0.0.1:9/graphql", true},
	{"Localhost", "http://localhost:9/graphql", false},
	{"LoopbackV4", "http://127.0.0.1:9/graphql", false},
	{"OtherLoopbackV4", "http://127.42.0.7:9/graphql", false},
	{"LoopbackV6", "http://[::1]:9/graphql", false},
	{"Https", "https://127.0.0.1:9/graphql", false},
};

class EndpointSchemeTest : public FTransportTest, public testing::WithParamInterface<FEndpointCase>
{
};

// Every row fails, either by refusal or because nothing listens, so the distinguishing signal is
// the number of error lines that start with the refusal text: exactly one when refused and none
// otherwise.
TEST_P(EndpointSchemeTest, PlainHttpGoesOnlyToALoopbackHost)
{
	Client.SetURL(ToF(GetParam().Url));
	Client.SetAuthToken(TEXT("login-token"));
	FOutputDeviceCapture Log;
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(), TEXT("ServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_FALSE(Outcome.bSuccess);
	int32 Refusals = 0;
	for (const FString& Error : ErrorsIn(Log))
	{
		Refusals += Error.StartsWith(TEXT("Refused to send a request over plain http")) ? 1 : 0;
	}
	EXPECT_EQ(Refusals, GetParam().bRefused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endpoints, EndpointSchemeTest, testing::ValuesIn(EndpointCases),
						 [](const testing::TestParamInfo<FEndpointCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(HostileServiceTest, ALoopbackPlainHttpEndpointIsServed)
{
	// rfind with position 0 only matches a prefix, so this proves the fake service is plain http
	// on 127.0.0.1. The success that follows then shows that a loopback plain-http endpoint gets
	// through end to end.
	ASSERT_EQ(Service.GetEndpoint().rfind("http://127.0.0.1:", 0), 0u);
	Service.ScriptAnswer("ServeAd", ReadFixture("ServeAd.json"));
	const FOutcome<FServeAdResponse> Outcome =
		Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), FGraphQLVariables(), TEXT("ServeAd"));
	EXPECT_TRUE(Outcome.bSuccess);
	EXPECT_EQ(Service.GetRequestCount(), 1);
}
} // namespace

namespace
{
/**
 * A batch answer, under the root field RootField, of one surface with Ads ads: the first is FirstAd, the others empty,
 * so that every ad takes a structure's room and nothing else.
 */
std::string BatchAnswerOfEmptyAds(int32 Ads, const std::string& FirstAd = "{}",
								  const std::string& RootField = "BatchServeAd")
{
	// For Ads = 3 with the defaults, this gives {"data": {"BatchServeAd": [{"adSurfaceId": "s-1",
	// "ads": [{},{},{}]}]}}. Ads = 0 gives an empty ads array and leaves FirstAd unused.
	std::string Body = "{\"data\": {\"" + RootField + "\": [{\"adSurfaceId\": \"s-1\", \"ads\": [";
	for (int32 Ad = 0; Ad < Ads; ++Ad)
	{
		Body += Ad == 0 ? FirstAd : ",{}";
	}
	return Body + "]}]}}";
}

/** What filling the structure from that answer allocates: the two arrays' elements and the id's characters. */
int64 BatchAnswerBytes(int32 Ads)
{
	// One FBatchServeAdData for the single surface, Ads times sizeof(FServeAdData) for the ad
	// array, and 4 TCHARs for "s-1" plus its terminator. The test expects the decode-size error to
	// report exactly this sum when no engine values are counted.
	return static_cast<int64>(sizeof(FBatchServeAdData)) + static_cast<int64>(Ads) * sizeof(FServeAdData) +
		   4 * sizeof(TCHAR);
}

/**
 * A batch answer of 1000 ads decoded within a budget of what filling its structure allocates plus BeyondStructure.
 * Where the converter fills (a first ad the plug-in's reader leaves to it, or a selected root field), the engine's
 * values it is handed count too, so the structure's own bytes are not enough.
 */
struct FDecodeBudgetCase
{
	const char* Name;
	// Added to the structure's bytes to make the budget: 0 sets the budget exactly at them, -1
	// puts it one byte below, and 1 MiB leaves room for the engine values.
	int64 BeyondStructure;
	/** Read by the converter: the reader leaves a number's text to it. */
	bool bConverterAd;
	/** The answer's root field is "Served", decoded into the structure's one property. */
	bool bSelectedRoot;
	bool bDecoded;
};

// Each converter or selected-root row is paired: it decodes with 1 MiB to spare and fails with
// none, so the engine values alone push it over the budget.
const FDecodeBudgetCase DecodeBudgetCases[] = {
	{"AtTheBudget", 0, false, false, true},
	{"AByteOverTheBudget", -1, false, false, false},
	{"ConverterWithinTheBudget", 1024 * 1024, true, false, true},
	{"ConverterValuesOverTheBudget", 0, true, false, false},
	{"SelectedRootWithinTheBudget", 1024 * 1024, false, true, true},
	{"SelectedRootValuesOverTheBudget", 0, false, true, false},
};

// Without PrintTo, gtest would print a failing parameter as raw bytes; this prints the case's name
// instead.
void PrintTo(const FDecodeBudgetCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class GraphQLDecodeBudgetTest : public FTransportTest, public testing::WithParamInterface<FDecodeBudgetCase>
{
};

TEST_P(GraphQLDecodeBudgetTest, AnAnswerOverTheBudgetFailsOnceBeforeItIsDecoded)
{
	const FDecodeBudgetCase& Case = GetParam();
	constexpr int32 Ads = 1000;
	const int64 Budget = BatchAnswerBytes(Ads) + Case.BeyondStructure;
	const FProjectScope Project("[VantoroSDK]\nMaxGraphQLResponseDecodeSize=" + std::to_string(Budget) + "\n");
	const std::string RootField = Case.bSelectedRoot ? "Served" : "BatchServeAd";
	// The quoted "1.5" is text where a number is expected, so this first ad is filled by the
	// converter and must come out as 1.5f.
	const std::string FirstAd = Case.bConverterAd ? "{\"viewedDurationInSeconds\": \"1.5\"}" : "{}";
	Service.ScriptAnswer("BatchServeAd", BatchAnswerOfEmptyAds(Ads, FirstAd, RootField));
	FOutputDeviceCapture Log;
	// The last argument selects the root field "Served" only in the selected-root rows; an empty
	// FString leaves the default decoding in place.
	const FOutcome<FBatchServeAdResponse> Outcome =
		Send<FBatchServeAdResponse>(TEXT("query BatchServeAd { BatchServeAd }"), FGraphQLVariables(),
									TEXT("BatchServeAd"), Case.bSelectedRoot ? ToF(RootField) : FString());

	EXPECT_EQ(Outcome.Calls, 1);
	const TArray<FString> Errors = ErrorsIn(Log);
	if (Case.bDecoded)
	{
		EXPECT_TRUE(Outcome.bSuccess);
		ASSERT_EQ(Outcome.Value.BatchServeAd.Num(), 1);
		ASSERT_EQ(Outcome.Value.BatchServeAd[0].Ads.Num(), Ads);
		EXPECT_EQ(Outcome.Value.BatchServeAd[0].Ads[0].viewedDurationInSeconds, Case.bConverterAd ? 1.5f : 0.0f);
		EXPECT_EQ(Errors.Num(), 0);
		return;
	}
	EXPECT_FALSE(Outcome.bSuccess);
	EXPECT_EQ(Outcome.Value.BatchServeAd.Num(), 0);
	ASSERT_EQ(Errors.Num(), 1);
	// The single error is parsed back into its two numbers so that they can be checked on their
	// own, and the streamed text shows the whole line when the pattern does not match.
	long long Bytes = 0;
	long long Limit = 0;
	ASSERT_EQ(std::sscanf(TCHAR_TO_UTF8(*Errors[0]),
						  "GraphQL response would take %lld bytes when decoded, more than MaxGraphQLResponseDecodeSize "
						  "(%lld bytes).",
						  &Bytes, &Limit),
			  2)
		<< ToStd(Errors[0]);
	// The reported limit must be the configured budget, so the setting is read back exactly.
	// AtTheBudget decoding also shows that a size equal to the limit passes.
	EXPECT_EQ(Limit, Budget);
	// Only the structure's bytes unless the engine's values are counted as well.
	if (Case.bConverterAd || Case.bSelectedRoot)
	{
		EXPECT_GT(Bytes, Budget);
	}
	else
	{
		EXPECT_EQ(Bytes, BatchAnswerBytes(Ads));
	}
}

INSTANTIATE_TEST_SUITE_P(AroundTheBudget, GraphQLDecodeBudgetTest, testing::ValuesIn(DecodeBudgetCases),
						 [](const testing::TestParamInfo<FDecodeBudgetCase>& Info)
						 { return std::string(Info.param.Name); });

/**
 * An answer of empty probe records and then texts, decoded within a budget that holds the records and BeyondRecords
 * bytes more.
 */
struct FPartialFillCase
{
	const char* Name;
	// Bytes allowed beyond the ten records: with 0, the records fit and the 1000 texts filled
	// after them go over.
	int64 BeyondRecords;
	bool bDecoded;
};

const FPartialFillCase PartialFillCases[] = {
	{"WithinTheBudget", 1024 * 1024, true},
	{"OverTheBudgetOnceTheRecordsAreFilled", 0, false},
};

void PrintTo(const FPartialFillCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class GraphQLPartialFillTest : public FTransportTest, public testing::WithParamInterface<FPartialFillCase>
{
};

// The budget is 10 * sizeof(FDecodeProbeRecord) plus the case's slack. The callback compares the
// probe's live count with AliveBefore, so any records left over from a partly filled structure
// would show up as more live records than were handed to the callback.
TEST_P(GraphQLPartialFillTest, OnlyTheStructureHandedToTheCallbackIsAliveWhileItRuns)
{
	constexpr int32 Records = 10;
	constexpr int32 Texts = 1000;
	const int64 Budget = Records * static_cast<int64>(sizeof(FDecodeProbeRecord)) + GetParam().BeyondRecords;
	const FProjectScope Project("[VantoroSDK]\nMaxGraphQLResponseDecodeSize=" + std::to_string(Budget) + "\n");
	std::string Body = "{\"data\": {\"Records\": [{}";
	for (int32 Record = 1; Record < Records; ++Record)
	{
		Body += ",{}";
	}
	Body += "], \"Texts\": [\"text\"";
	for (int32 Text = 1; Text < Texts; ++Text)
	{
		Body += ",\"text\"";
	}
	Service.ScriptAnswer("Probe", Body + "]}}");

	// Handed and Alive start at -1, so a callback that never ran cannot pass for one that saw zero
	// records.
	struct FSeen
	{
		int32 Calls = 0;
		bool bSuccess = false;
		int32 Handed = -1;
		int32 Alive = -1;
	};
	const TSharedRef<FSeen> Seen = MakeShared<FSeen>();
	FOutputDeviceCapture Log;
	const int32 AliveBefore = FDecodeProbeRecord::Alive();
	Client.SendGraphQLRequest<FDecodeProbeAnswer>(
		TEXT("query Probe { Probe }"), FGraphQLVariables(), TEXT("Probe"), FString(),
		TFunction<void(const FDecodeProbeAnswer&, bool)>(
			[Seen, AliveBefore](const FDecodeProbeAnswer& Answer, bool bSuccess)
			{
				++Seen->Calls;
				Seen->bSuccess = bSuccess;
				Seen->Handed = Answer.Records.Num();
				Seen->Alive = FDecodeProbeRecord::Alive() - AliveBefore;
			}));
	// ASSERT stops the test on a timeout, so the checks below never read an FSeen the callback
	// never filled.
	ASSERT_TRUE(Host.TickUntil([&Seen] { return Seen->Calls > 0; }, 30.0));
	Host.TickFrames(3);

	EXPECT_EQ(Seen->Calls, 1);
	EXPECT_EQ(Seen->bSuccess, GetParam().bDecoded);
	EXPECT_EQ(Seen->Handed, GetParam().bDecoded ? Records : 0);
	// On failure the callback is handed 0 records, and 0 must be alive, so the partly filled
	// records have already been destroyed when it runs. On success exactly the 10 handed records
	// are alive.
	EXPECT_EQ(Seen->Alive, Seen->Handed) << "records alive while the callback runs";
	const TArray<FString> Errors = ErrorsIn(Log);
	ASSERT_EQ(Errors.Num(), GetParam().bDecoded ? 0 : 1);
	if (!GetParam().bDecoded)
	{
		EXPECT_TRUE(Errors[0].Contains(TEXT("more than MaxGraphQLResponseDecodeSize"))) << ToStd(Errors[0]);
	}
}

INSTANTIATE_TEST_SUITE_P(AroundTheBudget, GraphQLPartialFillTest, testing::ValuesIn(PartialFillCases),
						 [](const testing::TestParamInfo<FPartialFillCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(HostileServiceTest, ADefaultBudgetRefusesAnAnswerOfManyEmptyRecords)
{
	// A few bytes of text per record, each of which would become a whole structure.
	const FProjectScope Project;
	// The default budget is 256 MiB = 268435456 bytes. One ad more than fits in it makes the ad
	// array alone too large, while the text costs only about three bytes per ad (",{}").
	const int32 Ads = static_cast<int32>(256ll * 1024 * 1024 / sizeof(FServeAdData)) + 1;
	Service.ScriptAnswer("BatchServeAd", BatchAnswerOfEmptyAds(Ads));
	FOutputDeviceCapture Log;
	const FOutcome<FBatchServeAdResponse> Outcome =
		Send<FBatchServeAdResponse>(TEXT("query BatchServeAd { BatchServeAd }"), FGraphQLVariables(), TEXT("BatchServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_FALSE(Outcome.bSuccess);
	const TArray<FString> Errors = ErrorsIn(Log);
	ASSERT_EQ(Errors.Num(), 1);
	EXPECT_TRUE(Errors[0].Contains(TEXT("more than MaxGraphQLResponseDecodeSize (268435456 bytes).")));
}
} // namespace
