#include "SubsystemTestSupport.h"

#include "API/VantStorageManager.h"
#include "Cache/CacheTestSupport.h"
#include "Misc/ConfigCacheIni.h"
#include "VantoroSaveGame.h"

#include <chrono>

#include <filesystem>
#include <ostream>

using namespace SubsystemTest;

namespace
{
std::string SessionLoginAnswer(const std::string& Jwt)
{
	return "{\"data\": {\"LoginUser\": {\"jwt\": \"" + Jwt + "\", \"userId\": \"user-" + Jwt + "\"}}}";
}

const char* const SessionRefusedLogin =
	"{\"errors\": [{\"message\": \"Invalid credentials\", \"extensions\": {\"code\": \"UNAUTHENTICATED\"}}], "
	"\"data\": null}";

/** A session on the fake service in which what goes wrong is staged request by request. */
class SessionRecoveryTest : public FSubsystemTest
{
protected:
	/** Logs in with the answer the service is scripted to give, and waits until it is logged in. */
	bool LogIn(const TCHAR* Email, const TCHAR* Password, bool bRemember)
	{
		Subsystem()->Login(Email, Password, TEXT("name"), bRemember);
		return Await([this] { return Subsystem()->IsLoggedIn(); });
	}

	/** The files in which ended games keep their records. */
	std::vector<std::string> KeptFiles() const
	{
		std::vector<std::string> Files;
		const std::filesystem::path Folder = Project.PathOf("Saved/VantoroSDK/PendingEngagement");
		if (std::filesystem::exists(Folder))
		{
			for (const auto& Entry : std::filesystem::directory_iterator(Folder))
			{
				Files.push_back(Entry.path().string());
			}
		}
		return Files;
	}

	static FTrackAdEngagementInput AdRecord(const TCHAR* ViewId, int32 Milliseconds)
	{
		FTrackAdEngagementInput Record;
		Record.viewId = ViewId;
		FTrackAdEngagementDataInput Sample;
		Sample.angleView = TEXT("10.0");
		Sample.timeInMilliseconds = Milliseconds;
		Sample.screenCoveragePercentage = TEXT("5.0");
		Record.data.Add(Sample);
		return Record;
	}
};

TEST_F(SessionRecoveryTest, AFailedConfigurationIsAskedForAgainUntilItArrives)
{
	Service.ScriptResponse("GetGameDetails", FFakeAdService::Status(503));
	StartGame();
	ASSERT_TRUE(Await([this] { return RequestsFor("GetGameDetails").size() >= 2; }));
	EXPECT_FALSE(Subsystem()->GetGameAdvertisementConfig().IsValid());

	Service.ScriptAnswer("GetGameDetails", TransportTest::ReadFixture("GetAdvertisementConfig.json"));
	ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
	const size_t Asked = RequestsFor("GetGameDetails").size();
	TickAWhile(0.5);
	Host->TickFrames(240);
	EXPECT_EQ(RequestsFor("GetGameDetails").size(), Asked) << "asked no more once it arrived";
}

struct FSessionLoginCase
{
	const char* Name;
	/** The answer the second login gets. */
	std::string Answer;
};

void PrintTo(const FSessionLoginCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FSessionLoginCase SessionFailedLoginCases[] = {
	{"WrongPassword", SessionRefusedLogin},
	{"NullLoginUser", "{\"data\": {\"LoginUser\": null}}"},
	{"NoToken", "{\"data\": {\"LoginUser\": {\"userId\": \"someone\"}}}"},
};

class SessionFailedLoginTest : public SessionRecoveryTest, public ::testing::WithParamInterface<FSessionLoginCase>
{
};

TEST_P(SessionFailedLoginTest, KeepsTheUserWhoWorksAndIsBroadcastAsAFailure)
{
	StartQuietGame();
	Service.ScriptAnswer("LoginUser", SessionLoginAnswer("token-ada"));
	ASSERT_TRUE(LogIn(TEXT("ada@example.com"), TEXT("right"), true));
	ULoginListener* Listener = ListenToLogins();

	Service.ScriptAnswer("LoginUser", GetParam().Answer);
	Subsystem()->Login(TEXT("bob@example.com"), TEXT("mistyped"), TEXT("bob"), true);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));

	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_FALSE(Listener->bLastSuccess);
	EXPECT_TRUE(Listener->LastToken.IsEmpty());
	EXPECT_TRUE(Subsystem()->IsLoggedIn());
	EXPECT_EQ(TokenOfTheNextRequest(), "token-ada");
	const UVantoroSaveGame* Remembered = Subsystem()->GetUserCredentials();
	ASSERT_NE(Remembered, nullptr);
	EXPECT_EQ(Remembered->UserEmail, TEXT("ada@example.com"));

	// The next start logs the remembered user in again, with the password that worked.
	Service.ScriptAnswer("LoginUser", SessionLoginAnswer("token-ada-again"));
	StartGame();
	ASSERT_TRUE(Await([this] { return Subsystem()->IsLoggedIn(); }));
	const std::vector<FRecordedHttpRequest> Logins = RequestsFor("LoginUser");
	EXPECT_NE(Logins.back().Body.find("ada@example.com"), std::string::npos);
	EXPECT_NE(Logins.back().Body.find("right"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, SessionFailedLoginTest, ::testing::ValuesIn(SessionFailedLoginCases),
						 [](const ::testing::TestParamInfo<FSessionLoginCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SessionRecoveryTest, OnlyTheAnswerToTheLatestLoginCounts)
{
	StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	// The first login's answer is late and arrives after the second's.
	Service.ScriptResponse("LoginUser", FFakeAdService::Delayed(FHttpTestResponse::Text(200, SessionLoginAnswer("token-a")),
																std::chrono::milliseconds(400)));
	Subsystem()->Login(TEXT("a@example.com"), TEXT("pa"), TEXT("a"), false);
	ASSERT_TRUE(AwaitRequests(1));
	Service.ScriptAnswer("LoginUser", SessionLoginAnswer("token-b"));
	Subsystem()->Login(TEXT("b@example.com"), TEXT("pb"), TEXT("b"), false);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	TickAWhile(1.0);

	EXPECT_EQ(Listener->Calls, 1) << "the earlier login's answer is dropped";
	EXPECT_EQ(Listener->LastToken, TEXT("token-b"));
	EXPECT_EQ(TokenOfTheNextRequest(), "token-b");
}

TEST_F(SessionRecoveryTest, LogOutReportsTheBufferUnderTheUserWhoLeaves)
{
	StartQuietGame();
	Service.ScriptAnswer("LoginUser", SessionLoginAnswer("token-leaving"));
	ASSERT_TRUE(LogIn(TEXT("ada@example.com"), TEXT("right"), false));
	Subsystem()->AddAdEngagementInput(AdRecord(TEXT("view-1"), 100));

	Subsystem()->LogOut();
	ASSERT_TRUE(Await([this] { return !RequestsFor("BatchTrackEngagement").empty(); }));
	const FRecordedHttpRequest Report = RequestsFor("BatchTrackEngagement").front();
	EXPECT_EQ(Service.VerifyAuthorization(Report).AuthToken, "token-leaving");
	EXPECT_NE(Report.Body.find("view-1"), std::string::npos);
	EXPECT_FALSE(Subsystem()->IsLoggedIn());
}

TEST_F(SessionRecoveryTest, RecordsNotDeliveredAtTheEndAreKeptOwnerOnlyAndGoOutWhenTheNextGameStarts)
{
	Service.ScriptResponse("BatchTrackEngagement", FFakeAdService::Status(500));
	StartQuietGame();
	Subsystem()->AddAdEngagementInput(AdRecord(TEXT("view-kept"), 100));
	Subsystem()->AddBOEngagementInput(FTrackBrandedObjectEngagementInput());
	StopGame();
	ASSERT_EQ(RequestsFor("BatchTrackEngagement").size(), 1u);
	const std::vector<std::string> Kept = KeptFiles();
	ASSERT_EQ(Kept.size(), 1u) << "the failed report's records are kept";
	EXPECT_EQ(std::filesystem::status(Kept[0]).permissions() & std::filesystem::perms::all,
			  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	Service.ScriptAnswer("BatchTrackEngagement", TransportTest::ReadFixture("BatchTrackEngagement.json"));
	Service.ClearRequests();
	StartGame();
	EXPECT_TRUE(Subsystem()->GetTrackingBatch().adEngagements.IsEmpty()) << "never mixed with this game's records";
	ASSERT_TRUE(Await([this] { return KeptFiles().empty(); })) << "dropped once the service took them";
	StopGame();

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u) << "sent once, and nothing is left for the end";
	EXPECT_NE(Reports[0].Body.find("view-kept"), std::string::npos);
	size_t Records = 0;
	for (size_t At = Reports[0].Body.find("\"viewId\""); At != std::string::npos;
		 At = Reports[0].Body.find("\"viewId\"", At + 1))
	{
		++Records;
	}
	EXPECT_EQ(Records, 2u) << "the ad record and the branded object's";
	EXPECT_EQ(OperationsSent().front(), "GetGameDetails");
	EXPECT_EQ(OperationsSent()[1], "BatchTrackEngagement") << "before anything else the game asks";
}

TEST_F(SessionRecoveryTest, TheFileOlderVersionsKeptIsSentOnceAndRemoved)
{
	WriteProjectFile("Saved/VantoroSDK/PendingEngagement.json",
					 "{\"adEngagements\": [{\"viewId\": \"view-old\", \"data\": [{\"angleView\": \"1.0\", "
					 "\"timeInMilliseconds\": 5, \"screenCoveragePercentage\": \"2.0\"}]}], "
					 "\"brandedObjectEngagements\": []}");
	StartGame();
	ASSERT_TRUE(Await([this] { return KeptFiles().empty(); }));
	StopGame();
	StartGame();
	StopGame();

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_NE(Reports[0].Body.find("view-old"), std::string::npos);
	EXPECT_FALSE(std::filesystem::exists(Project.PathOf("Saved/VantoroSDK/PendingEngagement.json")));
}

TEST_F(SessionRecoveryTest, TheCacheIsTrimmedAtStartUpLeastRecentlyUsedFirstAndFilesInUseStay)
{
	WriteProjectFile("Config/DefaultGame.ini",
					 "[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\nDownloadCacheLimitMiB=1\n");
	GConfig->UnloadFile(GGameIni);
	const std::filesystem::path Cache = Project.PathOf("Saved/VantoroSDK/Cache");
	const auto Put = [&Cache](const std::string& Name, size_t Bytes, std::chrono::hours Age)
	{
		std::filesystem::create_directories(Cache);
		std::ofstream(Cache / Name, std::ios::binary) << std::string(Bytes, 'x');
		std::filesystem::last_write_time(Cache / Name, std::filesystem::file_time_type::clock::now() - Age);
	};
	const FString InUseUrl = TEXT("https://cdn.example.com/in-use.png");
	const std::string InUse = CacheTest::CacheNameOf(CacheTest::ToU16(InUseUrl));
	const std::string Older = CacheTest::CacheNameOf(u"https://cdn.example.com/older.png");
	const std::string Newer = CacheTest::CacheNameOf(u"https://cdn.example.com/newer.png");
	constexpr size_t Size = 400 * 1024;
	Put(InUse, Size, std::chrono::hours(1));
	bool bHandedOut = false;
	VantStorageManager::DownloadOrLoadFile(InUseUrl, [&bHandedOut](const FString&, bool bSuccess)
										   { bHandedOut = bSuccess; });
	ASSERT_TRUE(bHandedOut);
	// Handed out, and then the least recently used of all: it stays all the same.
	std::filesystem::last_write_time(Cache / InUse, std::filesystem::file_time_type::clock::now() - std::chrono::hours(9));
	Put(Older, Size, std::chrono::hours(3));
	Put(Newer, Size, std::chrono::hours(2));
	Put("notes.txt", 2 * Size, std::chrono::hours(10));

	StartGame();

	EXPECT_TRUE(std::filesystem::exists(Cache / InUse));
	EXPECT_FALSE(std::filesystem::exists(Cache / Older)) << "the least recently used one goes first";
	EXPECT_TRUE(std::filesystem::exists(Cache / Newer)) << "one removal is enough";
	EXPECT_TRUE(std::filesystem::exists(Cache / "notes.txt")) << "not the cache's own";
}
} // namespace
