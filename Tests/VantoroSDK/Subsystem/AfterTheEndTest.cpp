#include "SubsystemTestSupport.h"

#include "API/VantStorageManager.h"
#include "Containers/Ticker.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Modules/ModuleManager.h"

#include <chrono>
#include <ostream>
#include <thread>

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
	/** Starts a download of Url in the running game. */
	void (*Start)(UVantAPISubsystem& Subsystem, const FString& Url, int32& Answers);
	/** Whether its caller is told of the failure when the retry is dropped. */
	bool bAnswersOnce;
	/** The first attempt's failure arrives only once the game has ended, while the host flushes. */
	bool bFailsAfterTheEnd;
};

void PrintTo(const FRetryCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

void StartCacheDownload(UVantAPISubsystem&, const FString& Url, int32& Answers)
{
	VantStorageManager::DownloadOrLoadFile(Url, [&Answers](const FString& Path, bool bSuccess)
										   { Answers += Path.IsEmpty() && !bSuccess ? 1 : 100; });
}

void StartTextureDownload(UVantAPISubsystem& Subsystem, const FString& Url, int32&)
{
	FServeAdData Ad;
	Ad.Url = Url;
	Ad.AdId = TEXT("ad");
	Subsystem.RequestTextureForAd(FString(), Ad);
}

const FRetryCase RetryCases[] = {
	{"CacheDownload", &StartCacheDownload, true, false},
	{"CacheDownloadFailingAfterTheEnd", &StartCacheDownload, true, true},
	{"TextureDownload", &StartTextureDownload, false, false},
	{"TextureDownloadFailingAfterTheEnd", &StartTextureDownload, false, true},
};

class DownloadRetryAfterTheEndTest : public AfterTheEndTest, public ::testing::WithParamInterface<FRetryCase>
{
};

TEST_P(DownloadRetryAfterTheEndTest, NoDownloadIsTriedAgainOnceTheLastGameHasEnded)
{
	Service.ServeFile("/media/flaky.png", GetParam().bFailsAfterTheEnd ? Late(FFakeAdService::Status(503))
																	  : FFakeAdService::Status(503));
	const FString Url = ToF(Service.GetFileUrl("/media/flaky.png"));
	int32 Answers = 0;
	StartQuietGame();
	GetParam().Start(*Subsystem(), Url, Answers);
	ASSERT_TRUE(Host->TickUntil([this] { return RequestsOf("/media/flaky.png") == 1; }, 30.0));
	if (!GetParam().bFailsAfterTheEnd)
	{
		Host->TickFrames(5);
	}

	StopGame();
	PassGameTimeWithoutAGame(20.0);

	EXPECT_EQ(RequestsOf("/media/flaky.png"), 1u) << "no retry after the game ended";
	EXPECT_EQ(Answers, GetParam().bAnswersOnce ? 1 : 0) << "whoever waits is told once";
}

INSTANTIATE_TEST_SUITE_P(Downloads, DownloadRetryAfterTheEndTest, ::testing::ValuesIn(RetryCases),
						 [](const ::testing::TestParamInfo<FRetryCase>& Info) { return std::string(Info.param.Name); });

TEST_F(AfterTheEndTest, ShuttingTheModuleDownDropsTheRetriesAndAFreshDownloadOfTheFileStartsAnew)
{
	Service.ServeFile("/media/flaky.png", FFakeAdService::Status(503));
	const FString Url = ToF(Service.GetFileUrl("/media/flaky.png"));
	FModuleManager::Get().LoadModule(TEXT("VantoroSDK"));
	int32 Failures = 0;
	VantStorageManager::DownloadOrLoadFile(Url, [&Failures](const FString&, bool bSuccess) { Failures += !bSuccess; });
	while (RequestsOf("/media/flaky.png") == 0)
	{
		PassGameTimeWithoutAGame(0.1);
	}
	PassGameTimeWithoutAGame(0.3);

	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("VantoroSDK")));
	PassGameTimeWithoutAGame(20.0);
	EXPECT_EQ(RequestsOf("/media/flaky.png"), 1u);
	EXPECT_EQ(Failures, 1);

	Service.ServeFile("/media/flaky.png", FHttpTestResponse::Text(200, "bytes"));
	bool bFetched = false;
	VantStorageManager::DownloadOrLoadFile(Url, [&bFetched](const FString&, bool bSuccess) { bFetched = bSuccess; });
	for (int32 Wait = 0; Wait < 300 && !bFetched; ++Wait)
	{
		PassGameTimeWithoutAGame(0.1);
	}
	EXPECT_TRUE(bFetched) << "not left waiting on the dropped download";
}
} // namespace
