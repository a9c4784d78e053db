#include "SubsystemTestSupport.h"

#include "API/VantStorageManager.h"
#include "Banners/BannerSceneSupport.h"
#include "Components/InteractionInterface.h"
#include "Containers/Ticker.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Modules/ModuleManager.h"

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

using namespace SubsystemTest;

namespace
{
FHttpTestResponse Late(FHttpTestResponse Response)
{
	return FFakeAdService::Delayed(std::move(Response), std::chrono::milliseconds(300));
}

class AfterTheEndTest : public FSubsystemTest
{
protected:
	/**
	 * Time passes with no game running: the core ticker and the HTTP completions go on, as they do in the editor
	 * between two plays.
	 */
	static void PassGameTimeWithoutAGame(double Seconds)
	{
		constexpr float Step = 0.1f;
		for (double Passed = 0.0; Passed < Seconds; Passed += Step)
		{
			FHttpModule::Get().GetHttpManager().Tick(Step);
			FTSTicker::GetCoreTicker().Tick(Step);
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	size_t RequestsOf(const std::string& Path) const
	{
		size_t Count = 0;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			Count += Request.Path == Path ? 1 : 0;
		}
		return Count;
	}
};

TEST_F(AfterTheEndTest, AnEndedSubsystemStillReferencedAsksNothingButItsFinalReport)
{
	ASSERT_TRUE(RememberUser(TEXT("ada@example.com"), TEXT("secret")));
	Service.ServeFile("/models/late.obj", FHttpTestResponse::Text(200, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
	const std::string Model = Service.GetFileUrl("/models/late.obj");
	// Every answer comes once the game instance has ended: a failed configuration, a login, a served model.
	Service.ScriptResponse("GetGameDetails", Late(FFakeAdService::Status(503)));
	Service.ScriptResponse("LoginUser", Late(FHttpTestResponse::Text(200, TransportTest::ReadFixture("LoginUser.json"))));
	Service.ScriptResponse("ServeBrandedObject",
						   Late(FHttpTestResponse::Text(200, "{\"data\": {\"ServeBrandedObject\": {\"brandedObjectId\": "
															 "\"b\", \"brandedObjectPlacementId\": \"crate\", "
															 "\"ModelUrl\": \"" +
																 Model +
																 "\", \"TextureUrl\": \"\", \"viewId\": \"v\"}}}")));

	UVantAPISubsystem* Ended = StartGame();
	// Kept as a Blueprint object or a delegate binding may keep it: collected later than the engine's end.
	Ended->AddToRoot();
	Ended->ServeBrandedObject(TEXT("crate"), FString(), FString());
	FTrackAdEngagementInput Record;
	Record.viewId = TEXT("view-final");
	Record.data.AddDefaulted();
	Ended->AddAdEngagementInput(Record);
	ASSERT_TRUE(Host->TickUntil([this] { return Service.GetRequestCount() >= 3; }, 30.0));
	const std::vector<std::string> Before = SortedOperationsSent();
	ASSERT_EQ(Before, (std::vector<std::string>{"GetGameDetails", "LoginUser", "ServeBrandedObject"}));

	StopGame();
	PassGameTimeWithoutAGame(5.0);
	Ended->RemoveFromRoot();

	EXPECT_EQ(SortedOperationsSent(), (std::vector<std::string>{"BatchTrackEngagement", "GetGameDetails", "LoginUser",
																 "ServeBrandedObject"}))
		<< "no configuration asked again";
	EXPECT_EQ(RequestsOf("/models/late.obj"), 0u) << "no model fetched for an ended game";
	EXPECT_FALSE(Ended->IsLoggedIn()) << "a login answer after the end logs no one in";
}

struct FRetryCase
{
	const char* Name;
	/** Starts, in the running game, what leads to a download of Url. */
	void (*Start)(FFakeAdService& Service, UVantAPISubsystem& Subsystem, const FString& Url, int32& Answers);
	/** The file whose request is on its way, or answered, when the game ends. */
	const char* AskedInTheGame;
	/** Requests for Url in all. */
	size_t UrlRequests;
	/** Whether its caller is told of the failure when the retry is dropped. */
	bool bAnswersOnce;
	/** The answer to the request on its way arrives only once the game has ended, while the host flushes. */
	bool bAnswersAfterTheEnd;
};

void PrintTo(const FRetryCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

void StartCacheDownload(FFakeAdService&, UVantAPISubsystem&, const FString& Url, int32& Answers)
{
	VantStorageManager::DownloadOrLoadFile(Url, [&Answers](const FString& Path, bool bSuccess)
										   { Answers += Path.IsEmpty() && !bSuccess ? 1 : 100; });
}

void StartTextureDownload(FFakeAdService&, UVantAPISubsystem& Subsystem, const FString& Url, int32&)
{
	FServeAdData Ad;
	Ad.Url = Url;
	Ad.AdId = TEXT("ad");
	Subsystem.RequestTextureForAd(FString(), Ad);
}

/** A branded object whose texture is Url; its model is answered late. */
void StartBrandedObject(FFakeAdService& Service, UVantAPISubsystem& Subsystem, const FString& Url, int32&)
{
	Service.ServeFile("/models/late.obj", Late(FHttpTestResponse::Text(200, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
	Service.ScriptAnswer(
		"ServeBrandedObject",
		"{\"data\": {\"ServeBrandedObject\": {\"brandedObjectId\": \"b\", \"brandedObjectPlacementId\": "
		"\"crate\", \"ModelUrl\": \"" +
			Service.GetFileUrl("/models/late.obj") + "\", \"TextureUrl\": \"" + ToStd(Url) +
			"\", \"viewId\": \"v\"}}}");
	Subsystem.ServeBrandedObject(TEXT("crate"), FString(), FString());
}

constexpr const char* Flaky = "/media/flaky.png";

const FRetryCase RetryCases[] = {
	{"CacheDownload", &StartCacheDownload, Flaky, 1, true, false},
	{"CacheDownloadFailingAfterTheEnd", &StartCacheDownload, Flaky, 1, true, true},
	{"TextureDownload", &StartTextureDownload, Flaky, 1, false, false},
	{"TextureDownloadFailingAfterTheEnd", &StartTextureDownload, Flaky, 1, false, true},
	{"BrandedObjectWhoseModelArrivesAfterTheEnd", &StartBrandedObject, "/models/late.obj", 0, false, true},
};

class DownloadRetryAfterTheEndTest : public AfterTheEndTest, public ::testing::WithParamInterface<FRetryCase>
{
};

TEST_P(DownloadRetryAfterTheEndTest, NoDownloadIsTriedAgainOrStartedOnceTheLastGameHasEnded)
{
	Service.ServeFile(Flaky,
					  GetParam().bAnswersAfterTheEnd ? Late(FFakeAdService::Status(503)) : FFakeAdService::Status(503));
	const FString Url = ToF(Service.GetFileUrl(Flaky));
	int32 Answers = 0;
	StartQuietGame();
	GetParam().Start(Service, *Subsystem(), Url, Answers);
	ASSERT_TRUE(Host->TickUntil([this] { return RequestsOf(GetParam().AskedInTheGame) == 1; }, 30.0));
	if (!GetParam().bAnswersAfterTheEnd)
	{
		Host->TickFrames(5);
	}

	StopGame();
	PassGameTimeWithoutAGame(20.0);

	EXPECT_EQ(RequestsOf(Flaky), GetParam().UrlRequests) << "no request for the file after the game ended";
	EXPECT_EQ(Answers, GetParam().bAnswersOnce ? 1 : 0) << "whoever waits is told once";
}

INSTANTIATE_TEST_SUITE_P(Downloads, DownloadRetryAfterTheEndTest, ::testing::ValuesIn(RetryCases),
						 [](const ::testing::TestParamInfo<FRetryCase>& Info) { return std::string(Info.param.Name); });

struct FModuleShutdownCase
{
	const char* Name;
	/**
	 * The module shuts down while the file's first attempt is on its way, and the fresh request joins it before its
	 * failure arrives; otherwise that failure has arrived and its retry waits.
	 */
	bool bAttemptOnItsWay;
};

void PrintTo(const FModuleShutdownCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FModuleShutdownCase ModuleShutdownCases[] = {
	{"ARetryWaiting", false},
	{"AnAttemptOnItsWay", true},
};

class ModuleShutdownTest : public AfterTheEndTest, public ::testing::WithParamInterface<FModuleShutdownCase>
{
protected:
	/** Passes game time until Condition holds, 30 seconds of it at most. */
	static bool PassGameTimeUntil(TFunctionRef<bool()> Condition)
	{
		for (int32 Step = 0; Step < 300 && !Condition(); ++Step)
		{
			PassGameTimeWithoutAGame(0.1);
		}
		return Condition();
	}
};

TEST_P(ModuleShutdownTest, TheRetriesAreDroppedAndAFreshRequestForTheFileGetsIt)
{
	const bool bAttemptOnItsWay = GetParam().bAttemptOnItsWay;
	Service.ServeFile(Flaky, bAttemptOnItsWay ? Late(FFakeAdService::Status(503)) : FFakeAdService::Status(503));
	const FString Url = ToF(Service.GetFileUrl(Flaky));
	FModuleManager::Get().LoadModule(TEXT("VantoroSDK"));
	std::vector<bool> FirstAnswers;
	VantStorageManager::DownloadOrLoadFile(Url, [&FirstAnswers](const FString&, bool bSuccess)
										   { FirstAnswers.push_back(bSuccess); });
	if (!bAttemptOnItsWay)
	{
		ASSERT_TRUE(PassGameTimeUntil([this] { return RequestsOf(Flaky) == 1; }));
		PassGameTimeWithoutAGame(0.3);
	}

	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("VantoroSDK")));
	if (!bAttemptOnItsWay)
	{
		PassGameTimeWithoutAGame(20.0);
		EXPECT_EQ(RequestsOf(Flaky), 1u) << "the dropped retry is not tried";
		EXPECT_EQ(FirstAnswers, std::vector<bool>{false}) << "its caller is told once";
		Service.ServeFile(Flaky, FHttpTestResponse::Text(200, "bytes"));
	}
	bool bFetched = false;
	VantStorageManager::DownloadOrLoadFile(Url, [&bFetched](const FString&, bool bSuccess) { bFetched = bSuccess; });
	if (bAttemptOnItsWay)
	{
		// The attempt on its way fails; the one after it finds the file.
		ASSERT_TRUE(PassGameTimeUntil([this] { return RequestsOf(Flaky) == 1; }));
		Service.ServeFile(Flaky, FHttpTestResponse::Text(200, "bytes"));
	}

	EXPECT_TRUE(PassGameTimeUntil([&bFetched] { return bFetched; })) << "not left waiting on a dropped download";
	if (bAttemptOnItsWay)
	{
		EXPECT_EQ(RequestsOf(Flaky), 2u) << "tried again in the round of the request that joined it";
		EXPECT_EQ(FirstAnswers, std::vector<bool>{true}) << "the earlier caller waits on the same download";
	}
}

INSTANTIATE_TEST_SUITE_P(Downloads, ModuleShutdownTest, ::testing::ValuesIn(ModuleShutdownCases),
						 [](const ::testing::TestParamInfo<FModuleShutdownCase>& Info)
						 { return std::string(Info.param.Name); });

struct FBannerAfterTheEndCase
{
	const char* Name;
	/**
	 * The banner's offer arrives in the game and the player interacts once it has ended; otherwise the banner's
	 * image, which comes with an offer, arrives only after the end.
	 */
	bool bInteractsAfterTheEnd;
};

void PrintTo(const FBannerAfterTheEndCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FBannerAfterTheEndCase BannerAfterTheEndCases[] = {
	{"AnImageArrivingAfterTheEndAsksForNoOffer", false},
	{"AnInteractionAfterTheEndClaimsNothing", true},
};

class BannerAfterTheEndTest : public BannerTest::FBannerSceneTest,
							  public ::testing::WithParamInterface<FBannerAfterTheEndCase>
{
protected:
	void TearDown() override
	{
		FHttpModule::Get().GetHttpManager().SetRequestAddedDelegate(FHttpManagerRequestAddedDelegate());
		FBannerSceneTest::TearDown();
	}

	/** From now on, the URL of every request as it is handed over, before anything of it reaches the service. */
	void NoteRequestsMade()
	{
		FHttpManagerRequestAddedDelegate Delegate;
		Delegate.BindLambda([this](const FHttpRequestRef& Request)
							{ RequestsMade.push_back(ToStd(Request->GetURL())); });
		FHttpModule::Get().GetHttpManager().SetRequestAddedDelegate(Delegate);
	}

	std::vector<std::string> RequestsMade;
};

TEST_P(BannerAfterTheEndTest, ABannerOfAnEndedGameAsksNothing)
{
	APlaneBannerAd* Plane = SpawnPlane();
	Service.ScriptAnswer("AdOffers", BannerTest::AdOffersAnswer("ad-o", {"offer-1"}));
	FServeAdData WithOffer =
		BannerTest::ServeAdDataOf({"ad-o", "hall-1", ServeImage("/ads/hall.png", 6, 5), "v-o", "", true});
	Plane->SetAdData(WithOffer);
	if (GetParam().bInteractsAfterTheEnd)
	{
		ASSERT_TRUE(Await([Plane] { return !Plane->GetAdOffer().adOfferId.IsEmpty(); }));
	}

	// The game instance ends while the banner still plays; no frame passes in between, so that otherwise the image
	// is still on its way.
	Subsystem()->Deinitialize();
	NoteRequestsMade();
	if (GetParam().bInteractsAfterTheEnd)
	{
		IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	}
	else
	{
		ASSERT_TRUE(Await([Plane] { return Plane->IsAdServed; })) << "the image is shown";
	}

	EXPECT_EQ(RequestsMade, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Offers, BannerAfterTheEndTest, ::testing::ValuesIn(BannerAfterTheEndCases),
						 [](const ::testing::TestParamInfo<FBannerAfterTheEndCase>& Info)
						 { return std::string(Info.param.Name); });
} // namespace
