/*
 * Checks the subsystem from its start: the first request it sends is the configuration alone,
 * signed with the project's API key, and the answer is kept, while a failed answer leaves the
 * config absent. It also checks that Get finds the game instance's subsystem from a world, game
 * instance or player controller and answers null otherwise, that brands come from the credentials
 * asset, and that the Blueprint setters store values that no request uses.
 */
#include "SubsystemTestSupport.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

using namespace SubsystemTest;

namespace
{
class SubsystemLifecycleTest : public FSubsystemTest
{
};

TEST_F(SubsystemLifecycleTest, StartsWithTheConfigurationRequestAloneAndKeepsItsAnswer)
{
	FOutputDeviceCapture Log;
	UVantAPISubsystem* Subsystem = StartGame();
	ASSERT_NE(Subsystem, nullptr);
	// The initialization message is logged once, at Warning verbosity.
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning, TEXT("VantAPISubsystem Initialized")), 1);
	ASSERT_TRUE(Subsystem->GetApiClient().IsValid());
	EXPECT_FALSE(Subsystem->GetGameAdvertisementConfig().IsValid()) << "no answer yet";
	EXPECT_FALSE(Subsystem->IsLoggedIn());
	ASSERT_NE(Subsystem->GetVantAPICredentials(), nullptr);
	EXPECT_EQ(Subsystem->GetVantAPICredentials()->APIKey, TEXT("test-api-key"));

	// The answer comes only with ticking, so the checks above see the state before it.
	ASSERT_TRUE(Await([Subsystem] { return Subsystem->GetGameAdvertisementConfig().IsValid(); }));
	// Five more frames give any second request time to go out before the operations are checked.
	Host->TickFrames(5);
	EXPECT_EQ(OperationsSent(), std::vector<std::string>{"GetGameDetails"});
	const std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
	// The check verifies the signature and reads back the API key the authorization carries.
	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Requests.front());
	EXPECT_TRUE(Token.bSignatureValid);
	EXPECT_EQ(Token.APIKey, "test-api-key");

	const FGameAdvertisementConfig& Config = *Subsystem->GetGameAdvertisementConfig();
	EXPECT_TRUE(Config.isEnabled);
	EXPECT_EQ(Config.snippetIntervalMs, 250);
	EXPECT_EQ(Config.screenCoverageThreshold, 2);
	EXPECT_EQ(Config.timeNeededForImpressionMs, 1000);
}

TEST_F(SubsystemLifecycleTest, FailedConfigurationAnswerLeavesItAbsent)
{
	Service.ScriptResponse("GetGameDetails", FFakeAdService::Status(500));
	UVantAPISubsystem* Subsystem = StartGame();
	ASSERT_TRUE(AwaitRequests(1));
	EXPECT_FALSE(Subsystem->GetGameAdvertisementConfig().IsValid());
}

TEST_F(SubsystemLifecycleTest, GetFindsTheGameInstancesSubsystemFromAnyContext)
{
	UVantAPISubsystem* Subsystem = StartGame();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(UVantAPISubsystem::Get(Host->GetWorld()), Subsystem);
	EXPECT_EQ(UVantAPISubsystem::Get(Host->GetGameInstance()), Subsystem);
	EXPECT_EQ(UVantAPISubsystem::Get(Host->GetPlayerController()), Subsystem);
	// A null context gives null instead of a failure.
	EXPECT_EQ(UVantAPISubsystem::Get(nullptr), nullptr);
	EXPECT_TRUE(Subsystem->ShouldCreateSubsystem(Host->GetGameInstance()));
}

TEST(SubsystemWithoutGameInstanceTest, GetAnswersNullForAWorldWithoutGameInstance)
{
	// An editor world has no game instance, so Get has no subsystem to find.
	FEngineHost Editor(EWorldType::Editor);
	ASSERT_EQ(Editor.GetGameInstance(), nullptr);
	EXPECT_EQ(UVantAPISubsystem::Get(Editor.GetWorld()), nullptr);
}

TEST_F(SubsystemLifecycleTest, MissingCredentialsAssetGivesNoCredentialsAndNoBrands)
{
	// Without the asset there are no credentials and no brands, and the start still succeeds.
	std::filesystem::remove(Project.PathOf("Content/Vantoro/VantAPIData.json"));
	UVantAPISubsystem* Subsystem = StartGame();
	EXPECT_EQ(Subsystem->GetVantAPICredentials(), nullptr);
	EXPECT_TRUE(Subsystem->GetBrands().IsEmpty());
}

TEST_F(SubsystemLifecycleTest, BrandsComeFromTheCredentialsAsset)
{
	// The asset's JSON names its class and holds the brands in its properties; their order is
	// kept.
	WriteProjectFile("Content/Vantoro/VantAPIData.json",
					 "{\"Class\": \"/Script/VantoroSDK.VantAPICredentials\", \"Properties\": {\"Brands\": "
					 "[{\"brandId\": \"b-1\", \"name\": \"Acme\"}, {\"brandId\": \"b-2\", \"name\": \"Zen\"}]}}");
	UVantAPISubsystem* Subsystem = StartGame();
	const TArray<FBrand> Brands = Subsystem->GetBrands();
	ASSERT_EQ(Brands.Num(), 2);
	EXPECT_EQ(Brands[0].brandId, TEXT("b-1"));
	EXPECT_EQ(Brands[1].name, TEXT("Zen"));
}

TEST_F(SubsystemLifecycleTest, BlueprintSettersStoreWhatNoRequestUses)
{
	UVantAPISubsystem* Subsystem = StartGame();
	ASSERT_TRUE(AwaitRequests(1));
	// The setters change stored values only: the report below is still signed with the credentials
	// asset's key and carries an empty auth token.
	Subsystem->SetAuthToken(TEXT("blueprint-token"));
	Subsystem->SetAPIKey(TEXT("other-key"));
	Subsystem->SetPrivateKey(TEXT("other-private-key"));
	Subsystem->SetURL(TEXT("http://127.0.0.1:1/elsewhere"));
	Subsystem->SetEnv(EAPIEnv::STAGE);
	EXPECT_EQ(Subsystem->GetAuthToken(), TEXT("blueprint-token"));
	EXPECT_FALSE(Subsystem->IsLoggedIn());

	FTrackAdEngagementInput Record;
	Record.viewId = TEXT("v-1");
	Subsystem->AddAdEngagementInput(Record);
	Subsystem->SendTrackingData();
	// Two requests: the configuration and the report sent on demand.
	ASSERT_TRUE(AwaitRequests(2));
	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	const FFakeAdTokenCheck Token = Service.VerifyAuthorization(Reports.front());
	EXPECT_TRUE(Token.bSignatureValid);
	EXPECT_EQ(Token.APIKey, "test-api-key");
	EXPECT_EQ(Token.AuthToken, "");
}
} // namespace
