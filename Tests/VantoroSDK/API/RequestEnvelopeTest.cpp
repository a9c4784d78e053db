/*
 * Checks the exact request the client puts on the wire: the JSON body built from query, variables
 * and operation name, the order and values of its headers, and an authorization that the fake
 * service verifies. Body cases are table-driven: each row names a function that builds the
 * variables and the exact expected body, including the pretty-printed layout of CR-LF line ends
 * and tab indents. The last two tests use API on its own, with no service, to check how the
 * endpoint URL comes from the game config per environment and how the token accessors and copies
 * behave.
 */
#include "TransportTestSupport.h"

#include "Dom/JsonValue.h"

using namespace TransportTest;

namespace
{
struct FBodyCase
{
	const char* Name;
	FGraphQLVariables (*MakeVariables)();
	const char* OperationName;
	const char* ExpectedBody;
};

FGraphQLVariables OnlyNullVariables()
{
	FGraphQLVariables Variables;
	for (const TCHAR* Name : {TEXT("gone"), TEXT("alsoGone")})
	{
		// Only a name is set and no value, so each variable stays null. The expected body keeps an
		// empty "variables" object while dropping both entries.
		FGraphQLVariable& Variable = Variables.Variables.Emplace_GetRef();
		Variable.Name = Name;
	}
	return Variables;
}

FGraphQLVariables EscapedString()
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("text"), TEXT("say \"hi\"\\back\nline\ttab/slash \u00e9\u20ac\x01"));
	return Variables;
}

FGraphQLVariables NestedObjectAndArrays()
{
	TSharedPtr<FJsonObject> Input = MakeShared<FJsonObject>();
	Input->SetStringField(TEXT("adSurfaceId"), TEXT("s-1"));
	Input->SetNumberField(TEXT("numberOfAds"), 7);
	Input->SetObjectField(TEXT("empty"), MakeShared<FJsonObject>());
	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), Input);
	// Arrays of numbers, booleans and null print on one line as [ 1, 0.5, true, null ], the string
	// array prints one element per line, and an empty array prints as [].
	Variables.AddArray(TEXT("numbers"), {MakeShared<FJsonValueNumber>(1), MakeShared<FJsonValueNumber>(0.5),
										 MakeShared<FJsonValueBoolean>(true), MakeShared<FJsonValueNull>()});
	Variables.AddArray(TEXT("names"),
					   {MakeShared<FJsonValueString>(TEXT("a")), MakeShared<FJsonValueString>(TEXT("b"))});
	Variables.AddArray(TEXT("none"), {});
	return Variables;
}

FGraphQLVariables RepeatedName()
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("id"), TEXT("first"));
	Variables.AddString(TEXT("other"), TEXT("x"));
	// Adding "id" again keeps its first position before "other" but replaces its value with
	// "second".
	Variables.AddString(TEXT("id"), TEXT("second"));
	return Variables;
}

// With NoVariables the "variables" key is left out entirely, while OnlyNullVariables yields an
// empty object. An empty operation name drops the "operationName" key.
const FBodyCase BodyCases[] = {
	{"NoVariablesSendsQueryAndOperationName", NoVariables, "GetGameDetails",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"operationName\": \"GetGameDetails\"\r\n}"},
	{"OnlyNullValuesSendEmptyVariablesObject", OnlyNullVariables, "Op",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{\r\n\t},\r\n\t\"operationName\": \"Op\"\r\n}"},
	{"EmptyOperationNameIsLeftOut", OneString, "",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"adSurfaceId\": \"abc\"\r\n\t}\r\n}"},
	{"WorkedExample", OneString, "DeleteAdSurface",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"adSurfaceId\": \"abc\"\r\n\t},"
	 "\r\n\t\"operationName\": \"DeleteAdSurface\"\r\n}"},
	{"EscapesQuotesBackslashesAndControls", EscapedString, "Op",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"text\": "
	 "\"say \\\"hi\\\"\\\\back\\nline\\ttab/slash \xc3\xa9\xe2\x82\xac\\u0001\"\r\n\t},"
	 "\r\n\t\"operationName\": \"Op\"\r\n}"},
	{"NestedObjectAndArrayForms", NestedObjectAndArrays, "Op",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"input\":\r\n\t\t{\r\n\t\t\t\"adSurfaceId\": \"s-1\",\r\n\t\t\t\"numberOfAds\": 7,"
	 "\r\n\t\t\t\"empty\":\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t},"
	 "\r\n\t\t\"numbers\": [ 1, 0.5, true, null ],"
	 "\r\n\t\t\"names\": [\r\n\t\t\t\"a\",\r\n\t\t\t\"b\"\r\n\t\t],"
	 "\r\n\t\t\"none\": []\r\n\t},\r\n\t\"operationName\": \"Op\"\r\n}"},
	{"RepeatedNameKeepsFirstPlaceAndLastValue", RepeatedName, "Op",
	 "{\r\n\t\"query\": \"query Q { a }\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"id\": \"second\",\r\n\t\t\"other\": "
	 "\"x\""
	 "\r\n\t},\r\n\t\"operationName\": \"Op\"\r\n}"},
};

class RequestBodyTest : public FTransportTest, public ::testing::WithParamInterface<FBodyCase>
{
};

TEST_P(RequestBodyTest, ServiceReceivesExactBodyAndAVerifiableToken)
{
	const FBodyCase& Case = GetParam();
	// The answer is scripted under the case's operation name, so the fake service has a reply
	// whatever name the row sends.
	Service.ScriptAnswer(Case.OperationName, ReadFixture("ServeAd.json"));
	Send<FServeAdResponse>(TEXT("query Q { a }"), Case.MakeVariables(), ToF(Case.OperationName));

	const FRecordedHttpRequest Request = OnlyRequest();
	EXPECT_EQ(Request.Method, "POST");
	EXPECT_EQ(Request.Path, "/graphql");
	EXPECT_EQ(Request.Body, Case.ExpectedBody);
	// The authorization must pass the service's signature check for every body shape, not just the
	// simple one.
	EXPECT_TRUE(Service.VerifyAuthorization(Request).bSignatureValid);
}

INSTANTIATE_TEST_SUITE_P(Bodies, RequestBodyTest, ::testing::ValuesIn(BodyCases),
						 [](const ::testing::TestParamInfo<FBodyCase>& Info) { return std::string(Info.param.Name); });

class RequestHeaderTest : public FTransportTest
{
};

TEST_F(RequestHeaderTest, HeadersGoOutInOrderWithTheLastContentTypeAndTheTokenBeforeLogin)
{
	Send<FServeAdResponse>(TEXT("query Q { a }"), OneString(), TEXT("ServeAd"));

	const FRecordedHttpRequest Request = OnlyRequest();
	// Only these five headers are compared, by lower-cased name, because HTTP header names are
	// case-insensitive. Any other headers the HTTP layer adds may sit between them without
	// affecting the order.
	const std::vector<std::string> Ours = {"content-type", "vant-sdk-version", "vant-sdk-platform",
										   "vant-sdk-application-platform", "authorization"};
	std::vector<std::string> Seen;
	for (const FHttpTestHeader& Header : Request.Headers)
	{
		std::string Lower = Header.Name;
		// Casting to unsigned char keeps std::tolower defined for bytes above 127.
		std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return std::tolower(C); });
		if (std::find(Ours.begin(), Ours.end(), Lower) != Ours.end())
		{
			Seen.push_back(Lower);
		}
	}
	EXPECT_EQ(Seen, Ours);
	EXPECT_EQ(Request.FindHeader("Content-Type"), "utf-8");
	EXPECT_EQ(Request.FindHeader("Vant-SDK-Version"), "1.0");
	EXPECT_EQ(Request.FindHeader("Vant-SDK-Platform"), "UE");
	EXPECT_EQ(Request.FindHeader("Vant-SDK-Application-Platform"), "Desktop");

	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Request);
	EXPECT_TRUE(Token.bSignatureValid);
	EXPECT_EQ(Token.APIKey, "test-api-key");
	// No login token has been set, so the verified token carries the API key and an empty auth
	// token.
	EXPECT_EQ(Token.AuthToken, "");
}

TEST(APIEndpointTest, EnvironmentsReadTheGameConfigAndAnUnknownValueIsEmpty)
{
	{
		FProjectScope Project(
			"[VantoroSDK]\nProductionEndpoint=https://prod.test/graphql\n"
			"DevelopmentEndpoint=https://dev.test/graphql\nStagingEndpoint=https://stage.test/graphql\n");
		EXPECT_EQ(API(TEXT("k"), TEXT(""), EAPIEnv::PROD).GetUrl(), TEXT("https://prod.test/graphql"));
		EXPECT_EQ(API(TEXT("k"), TEXT(""), EAPIEnv::DEV).GetUrl(), TEXT("https://dev.test/graphql"));
		EXPECT_EQ(API(TEXT("k"), TEXT(""), EAPIEnv::STAGE).GetUrl(), TEXT("https://stage.test/graphql"));
		// 3 is past the three named environments and yields an empty URL instead of a fallback.
		EXPECT_EQ(API(TEXT("k"), TEXT(""), static_cast<EAPIEnv>(3)).GetUrl(), TEXT(""));
		EXPECT_EQ(API().GetURL(EAPIEnv::DEV), TEXT("https://dev.test/graphql"));
	}
	FProjectScope Unconfigured;
	TSet<FString> Defaults;
	for (const EAPIEnv Env : {EAPIEnv::PROD, EAPIEnv::DEV, EAPIEnv::STAGE})
	{
		const FString Url = API(TEXT("k"), TEXT(""), Env).GetUrl();
		EXPECT_TRUE(Url.StartsWith(TEXT("https://"), ESearchCase::CaseSensitive)) << ToStd(Url);
		EXPECT_TRUE(Url.EndsWith(TEXT(".example/graphql"), ESearchCase::CaseSensitive)) << ToStd(Url);
		Defaults.Add(Url);
	}
	// Without config, every environment still gets an https default, and the set size of 3 shows
	// the three defaults are distinct.
	EXPECT_EQ(Defaults.Num(), 3);
}

TEST(APIStateTest, ConstructorsAndAccessors)
{
	API Empty;
	EXPECT_TRUE(Empty.GetUrl().IsEmpty());
	EXPECT_TRUE(Empty.GetAuthToken().IsEmpty());
	EXPECT_FALSE(Empty.IsAutorized());

	FProjectScope Project("[VantoroSDK]\nProductionEndpoint=https://prod.test/graphql\n");
	API Client(TEXT("key"), TEXT("pk"), EAPIEnv::PROD);
	EXPECT_TRUE(Client.GetAuthToken().IsEmpty());
	Client.SetAuthToken(TEXT("login"));
	EXPECT_TRUE(Client.IsAutorized());
	// The copy keeps "login" after the original's token is cleared, so copies do not share token
	// state. IsAutorized follows whether the token is empty.
	API Copy = Client;
	Client.SetAuthToken(TEXT(""));
	EXPECT_FALSE(Client.IsAutorized());
	EXPECT_EQ(Copy.GetAuthToken(), TEXT("login"));
	EXPECT_EQ(Copy.GetUrl(), TEXT("https://prod.test/graphql"));
}
} // namespace
