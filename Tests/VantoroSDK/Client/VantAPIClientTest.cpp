/*
 * Checks how VantAPIClient chooses its credentials and environment, and how its service objects
 * are shared. The fixture points the project's production, development and staging endpoints at
 * one fake service, each with its own query, so the recorded request target shows which
 * environment the client picked. The fixture can also put a credentials asset in the project's
 * content folder. Each test constructs the client while a log capture runs, then sends a profile
 * or game-data request through the client's user or game operations. It ticks the engine until the
 * callback fires and checks the recorded target and the authorization the service decodes from it.
 */
#include "API/TransportTestSupport.h"
#include "API/VantAPIClient.h"
#include "UObject/SoftObjectPath.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace TransportTest;

namespace
{
// Soft object path of the credentials asset. The tests resolve it after construction to see
// whether the client loaded anything from the file that WriteAsset writes.
const TCHAR* const AssetPath = TEXT("/Game/Vantoro/VantAPIData");
// The exact LogTemp messages the client writes for a failed and a successful asset load, compared
// case-sensitively.
const TCHAR* const LoadFailed = TEXT("Failed to load Data Asset.");
const TCHAR* const Loaded = TEXT("Data Asset loaded successfully!");

// Wraps text in double quotes as a JSON string and escapes only newlines, so a two-line text
// becomes one quoted line with a backslash and n where the break was. Quotes and backslashes pass
// through unchanged, so only text free of them gives valid JSON.
std::string JsonString(const std::string& Text)
{
	std::string Quoted = "\"";
	for (const char Character : Text)
	{
		if (Character == '\n')
		{
			Quoted += "\\n";
		}
		else
		{
			Quoted += Character;
		}
	}
	return Quoted + "\"";
}

/** A credentials asset for the staging service, with a token, game and URL that the client must not use. */
std::string StageCredentialsAsset()
{
	// Env STAGE is expected to select the project's staging endpoint. The URL and AuthToken given
	// here are checked to go unused.
	return "{\"Class\": \"/Script/VantoroSDK.VantAPICredentials\", \"Properties\": {"
		   "\"APIKey\": \"asset-api-key\", \"PrivateKey\": " +
		   JsonString(PrivateKeyBody()) +
		   ", \"AuthToken\": \"asset-login\", \"GameId\": \"asset-game\","
		   " \"URL\": \"https://elsewhere.test/graphql\", \"Env\": \"STAGE\"}}";
}

// Keeps only the captured lines of one category, in capture order, so other engine output does not
// disturb the line counts.
TArray<FCapturedLogLine> LinesOf(const FOutputDeviceCapture& Log, const TCHAR* Category)
{
	TArray<FCapturedLogLine> Lines;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == FName(Category))
		{
			Lines.Add(Line);
		}
	}
	return Lines;
}

// Counts error lines across every category, so an error logged outside LogTemp also breaks the
// expected totals.
int32 CountErrors(const FOutputDeviceCapture& Log)
{
	int32 Errors = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		Errors += Line.Verbosity == ELogVerbosity::Error ? 1 : 0;
	}
	return Errors;
}

/**
 * A project whose endpoints all lead to the fake service, told apart by their query, and whose content folder
 * may hold a credentials asset.
 */
class VantAPIClientTest : public ::testing::Test
{
protected:
	// Service is declared before Project, so it is already constructed when its endpoint is read
	// here to build the configuration text; reordering those fields would read an unconstructed
	// service. Each environment gets the same endpoint with its own query, so a request to the
	// development endpoint arrives with the target "/graphql?dev".
	VantAPIClientTest()
		: Project("[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "?prod\nDevelopmentEndpoint=" +
				  Service.GetEndpoint() + "?dev\nStagingEndpoint=" + Service.GetEndpoint() + "?stage\n")
	{
		// Lets the service check signatures made with the matching private key body, which the
		// tests pass in or write into the asset.
		Service.SetPublicKeyPem(PublicKeyPem());
	}

	// The loaded asset stays in memory until it is collected; the next test's project may hold another one.
	void TearDown() override { Host.CollectGarbage(); }

	void WriteAsset(const std::string& Text)
	{
		const std::filesystem::path File = Project.PathOf("Content/Vantoro/VantAPIData.json");
		std::filesystem::create_directories(File.parent_path());
		std::ofstream(File) << Text;
	}

	// The full URL the client should report; for example, Endpoint("stage") is the service
	// endpoint followed by "?stage".
	FString Endpoint(const char* Query) const { return ToF(Service.GetEndpoint() + "?" + Query); }

	/** Sends a profile request through the client's user operations and returns what the service received. */
	FRecordedHttpRequest SendProfile(VantAPIClient& Client)
	{
		// The counter is shared with the callback, so the callback can bump it wherever it is
		// stored while AwaitRequest reads it.
		TSharedRef<int32> Calls = MakeShared<int32>(0);
		Client.GetUserAPI()->Profile([Calls](const FUserResponse&, bool) { ++*Calls; });
		return AwaitRequest(Calls);
	}

	/** Sends a game-data request through the client's game operations and returns what the service received. */
	FRecordedHttpRequest SendGameData(VantAPIClient& Client)
	{
		TSharedRef<int32> Calls = MakeShared<int32>(0);
		Client.GetGameAPI()->GetGameData([Calls](const FGameResponse&, bool) { ++*Calls; });
		return AwaitRequest(Calls);
	}

	// Ticks until the first callback or 30 seconds, then three more frames so that a second
	// callback or request would also show, and expects exactly one of each. Clearing the service's
	// record keeps the next request separate. With no request it returns an empty one, so later
	// checks fail instead of indexing an empty list.
	FRecordedHttpRequest AwaitRequest(const TSharedRef<int32>& Calls)
	{
		Host.TickUntil([&Calls] { return *Calls > 0; }, 30.0);
		Host.TickFrames(3);
		EXPECT_EQ(*Calls, 1);
		std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
		Service.ClearRequests();
		EXPECT_EQ(Requests.size(), 1u);
		return Requests.empty() ? FRecordedHttpRequest() : Requests.back();
	}

	// An editor world: it has no game instance, so no game-instance subsystem sends requests of its own.
	FEngineHost Host{EWorldType::Editor};
	FFakeAdService Service;
	FProjectScope Project;
};

struct FNoCredentialsCase
{
	const char* Name;
	/** The asset file's text, or null for no file. */
	const char* AssetText;
	/** The class of the object that loads from it, or null when nothing loads. */
	const TCHAR* LoadedClass;
};

// Three ways to end up with no credentials: no file; a file that loads as an ad surface data
// object rather than credentials; and JSON cut off mid-object, from which nothing loads.
const FNoCredentialsCase NoCredentialsCases[] = {
	{"NoAsset", nullptr, nullptr},
	{"AssetOfAnotherClass", "{\"Class\": \"/Script/VantoroSDK.AdSurfaceData\"}", TEXT("AdSurfaceData")},
	{"UnreadableAsset",
	 "{\"Class\": \"/Script/VantoroSDK.VantAPICredentials\", \"Properties\": {\"APIKey\": ", nullptr},
};

class VantAPIClientNoCredentialsTest : public VantAPIClientTest,
									   public ::testing::WithParamInterface<FNoCredentialsCase>
{
};

// The log capture starts before the client, so the load attempt made during construction is
// captured. The client then falls back to production with empty keys, and its authorization is
// still expected to be well formed.
TEST_P(VantAPIClientNoCredentialsTest, LogsOneErrorAndStillSendsToProductionWithEmptyKeys)
{
	if (GetParam().AssetText != nullptr)
	{
		WriteAsset(GetParam().AssetText);
	}
	FOutputDeviceCapture Log;
	VantAPIClient Client;

	const TArray<FCapturedLogLine> Lines = LinesOf(Log, TEXT("LogTemp"));
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Lines[0].Message.Equals(LoadFailed, ESearchCase::CaseSensitive));
	EXPECT_EQ(CountErrors(Log), 1);
	// Resolving only finds an object already in memory, so this shows what, if anything, the
	// client's load produced.
	const UObject* Found = FSoftObjectPath(AssetPath).ResolveObject();
	if (GetParam().LoadedClass == nullptr)
	{
		EXPECT_EQ(Found, nullptr);
	}
	else
	{
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(Found->GetClass()->GetName(), GetParam().LoadedClass);
	}

	EXPECT_EQ(Client.GetAPI()->GetUrl(), Endpoint("prod"));
	const FRecordedHttpRequest Request = SendProfile(Client);
	EXPECT_EQ(Request.Target, "/graphql?prod");
	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Request);
	EXPECT_TRUE(Token.bWellFormed);
	EXPECT_EQ(Token.APIKey, "");
	EXPECT_EQ(Token.Signature, "");
	EXPECT_EQ(Token.AuthToken, "");
}

INSTANTIATE_TEST_SUITE_P(Credentials, VantAPIClientNoCredentialsTest, ::testing::ValuesIn(NoCredentialsCases),
						 [](const ::testing::TestParamInfo<FNoCredentialsCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(VantAPIClientTest, CredentialsAssetGivesTheKeysAndTheEnvironmentAndNothingElse)
{
	WriteAsset(StageCredentialsAsset());
	FOutputDeviceCapture Log;
	VantAPIClient Client;

	const TArray<FCapturedLogLine> Lines = LinesOf(Log, TEXT("LogTemp"));
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Log);
	EXPECT_TRUE(Lines[0].Message.Equals(Loaded, ESearchCase::CaseSensitive));
	EXPECT_EQ(CountErrors(Log), 0);

	EXPECT_EQ(Client.GetAPI()->GetUrl(), Endpoint("stage"));
	// The asset's AuthToken is not copied into the transport, so the request carries an empty one.
	EXPECT_TRUE(Client.GetAPI()->GetAuthToken().IsEmpty());
	const FRecordedHttpRequest Request = SendProfile(Client);
	EXPECT_EQ(Request.Target, "/graphql?stage");
	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Request);
	EXPECT_TRUE(Token.bSignatureValid);
	EXPECT_EQ(Token.APIKey, "asset-api-key");
	EXPECT_EQ(Token.AuthToken, "");
}

TEST_F(VantAPIClientTest, ExplicitCredentialsReadNoAssetAndLogNothing)
{
	WriteAsset(StageCredentialsAsset());
	// Nothing is loaded beforehand, which makes the same check after construction meaningful.
	ASSERT_EQ(FSoftObjectPath(AssetPath).ResolveObject(), nullptr);
	FOutputDeviceCapture Log;
	VantAPIClient Client(TEXT("given-api-key"), ToF(PrivateKeyBody()), EAPIEnv::DEV);

	EXPECT_EQ(LinesOf(Log, TEXT("LogTemp")).Num(), 0);
	EXPECT_EQ(FSoftObjectPath(AssetPath).ResolveObject(), nullptr);
	EXPECT_EQ(Client.GetAPI()->GetUrl(), Endpoint("dev"));
	const FRecordedHttpRequest Request = SendGameData(Client);
	EXPECT_EQ(Request.Target, "/graphql?dev");
	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Request);
	EXPECT_TRUE(Token.bSignatureValid);
	EXPECT_EQ(Token.APIKey, "given-api-key");
}

TEST_F(VantAPIClientTest, GettersHandOutTheSameObjectsOverOneTransport)
{
	VantAPIClient Client(TEXT("given-api-key"), ToF(PrivateKeyBody()), EAPIEnv::PROD);
	const TSharedPtr<API, ESPMode::ThreadSafe> Transport = Client.GetAPI();
	ASSERT_TRUE(Transport.IsValid());
	ASSERT_TRUE(Client.GetGameAPI().IsValid());
	ASSERT_TRUE(Client.GetUserAPI().IsValid());
	EXPECT_EQ(Client.GetAPI().Get(), Transport.Get());
	EXPECT_EQ(Client.GetGameAPI().Get(), Client.GetGameAPI().Get());
	EXPECT_EQ(Client.GetUserAPI().Get(), Client.GetUserAPI().Get());

	// One token set on the transport reaches both the game request and the user request, so both
	// operation objects send through it.
	Transport->SetAuthToken(TEXT("login-token"));
	EXPECT_EQ(Service.VerifyAuthorization(SendGameData(Client)).AuthToken, "login-token");
	EXPECT_EQ(Service.VerifyAuthorization(SendProfile(Client)).AuthToken, "login-token");
}

TEST_F(VantAPIClientTest, CopiesShareTheServiceObjectsAndOutliveTheOriginal)
{
	auto Original = std::make_unique<VantAPIClient>(TEXT("given-api-key"), ToF(PrivateKeyBody()), EAPIEnv::PROD);
	VantAPIClient Copy(*Original);
	VantAPIClient Assigned(TEXT("other-api-key"), ToF(PrivateKeyBody()), EAPIEnv::DEV);
	// Assignment replaces the development client's objects with the original's, so its request
	// below goes to production.
	Assigned = *Original;

	for (VantAPIClient* Client : {&Copy, &Assigned})
	{
		EXPECT_EQ(Client->GetAPI().Get(), Original->GetAPI().Get());
		EXPECT_EQ(Client->GetGameAPI().Get(), Original->GetGameAPI().Get());
		EXPECT_EQ(Client->GetUserAPI().Get(), Original->GetUserAPI().Get());
	}

	Copy.GetAPI()->SetAuthToken(TEXT("shared-login"));
	const FFakeAdTokenCheck FromOriginal = Service.VerifyAuthorization(SendProfile(*Original));
	EXPECT_TRUE(FromOriginal.bSignatureValid);
	EXPECT_EQ(FromOriginal.AuthToken, "shared-login");

	// The copies keep the shared objects alive: after the original is gone, the assigned client
	// still sends with the original's key and the token set through the copy.
	Original.reset();
	const FRecordedHttpRequest Request = SendGameData(Assigned);
	EXPECT_EQ(Request.Target, "/graphql?prod");
	const FFakeAdTokenCheck FromAssigned = Service.VerifyAuthorization(Request);
	EXPECT_EQ(FromAssigned.APIKey, "given-api-key");
	EXPECT_EQ(FromAssigned.AuthToken, "shared-login");
}
} // namespace
