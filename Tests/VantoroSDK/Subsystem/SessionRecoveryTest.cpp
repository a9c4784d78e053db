/*
 * Drives the subsystem against the fake ad service to check how a session recovers when things go
 * wrong. It covers a configuration request that fails and is asked for again, logins that fail or
 * are answered out of order, a log-out that still reports buffered records, and engagement records
 * kept on disk when a game ends without delivering them. The fixture adds a login helper that
 * waits on IsLoggedIn, a lister of the pending-engagement folder and a builder of one-sample ad
 * records. The kept-file cases form a parameter table: each case's Setup stages files in the
 * folder before StartGame, and the test then checks what the first report carried and which names
 * are left.
 */
#include "SubsystemTestSupport.h"

#include "FailingPlatformFile.h"

#include "API/VantStorageManager.h"
#include "Cache/CacheTestSupport.h"
#include "Misc/ConfigCacheIni.h"
#include "VantoroSaveGame.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

using namespace SubsystemTest;

namespace
{
// Builds the service's success answer to LoginUser, with the given text as the jwt and a user id
// made from it, so "token-a" gives the user id "user-token-a".
std::string SessionLoginAnswer(const std::string& Jwt)
{
	return "{\"data\": {\"LoginUser\": {\"jwt\": \"" + Jwt + "\", \"userId\": \"user-" + Jwt + "\"}}}";
}

// A refused login: an errors list with an UNAUTHENTICATED code and null data, which the subsystem
// must read as a failure.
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
		// Await answers false if the subsystem is never logged in while it waits, so a failing
		// scripted answer makes the caller's ASSERT fail.
		return Await([this] { return Subsystem()->IsLoggedIn(); });
	}

	/** The files in which ended games keep their records. */
	std::vector<std::string> KeptFiles() const
	{
		std::vector<std::string> Files;
		const std::filesystem::path Folder = Project.PathOf("Saved/VantoroSDK/PendingEngagement");
		// directory_iterator throws on a path that does not exist, so a folder not yet made gives
		// an empty list instead.
		if (std::filesystem::exists(Folder))
		{
			for (const auto& Entry : std::filesystem::directory_iterator(Folder))
			{
				// Full paths are kept so callers can stat them, and entries of every kind count,
				// not only regular files.
				Files.push_back(Entry.path().string());
			}
		}
		return Files;
	}

	// One ad record with a single sample; only the view id and the time vary, and the angle and
	// coverage are fixed strings.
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
	// A 503 on the configuration must bring a second GetGameDetails with no call from the test,
	// and the config stays absent meanwhile.
	Service.ScriptResponse("GetGameDetails", FFakeAdService::Status(503));
	StartGame();
	ASSERT_TRUE(Await([this] { return RequestsFor("GetGameDetails").size() >= 2; }));
	EXPECT_FALSE(Subsystem()->GetGameAdvertisementConfig().IsValid());

	// Once the fixture answers, asking again must stop: the count taken on arrival must not change
	// over half a second and 240 more frames.
	Service.ScriptAnswer("GetGameDetails", TransportTest::ReadFixture("GetAdvertisementConfig.json"));
	ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
	const size_t Asked = RequestsFor("GetGameDetails").size();
	TickAWhile(0.5);
	Host->TickFrames(240);
	EXPECT_EQ(RequestsFor("GetGameDetails").size(), Asked) << "asked no more once it arrived";
}

// One way the second login can fail; Name is also the name gtest gives the instance.
struct FSessionLoginCase
{
	const char* Name;
	/** The answer the second login gets. */
	std::string Answer;
};

// gtest prints a parameter with this overload, so failure messages show only the case's name.
void PrintTo(const FSessionLoginCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

// Each of these must count as a failed login: an error list, a null LoginUser, and a LoginUser
// with a user id but no jwt.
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
	// The listener is added after the first login, so its counts cover only the second.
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
	// The next start must log in from the remembered credentials; finding the first email and the
	// password that worked in the last LoginUser body shows the mistyped password was never saved.
	StartGame();
	ASSERT_TRUE(Await([this] { return Subsystem()->IsLoggedIn(); }));
	const std::vector<FRecordedHttpRequest> Logins = RequestsFor("LoginUser");
	EXPECT_NE(Logins.back().Body.find("ada@example.com"), std::string::npos);
	EXPECT_NE(Logins.back().Body.find("right"), std::string::npos);
}

// The third argument names each instance after its case, as in
// Answers/SessionFailedLoginTest.KeepsTheUserWhoWorksAndIsBroadcastAsAFailure/WrongPassword.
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
	// Waiting until the first request is recorded makes the second login start while the first is
	// still unanswered.
	ASSERT_TRUE(AwaitRequests(1));
	Service.ScriptAnswer("LoginUser", SessionLoginAnswer("token-b"));
	Subsystem()->Login(TEXT("b@example.com"), TEXT("pb"), TEXT("b"), false);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	// A second of ticking lets the answer delayed by 400 ms arrive, so the checks below see
	// whether it was dropped.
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
	// The record is still in the buffer, unsent, when the log-out comes.
	Subsystem()->AddAdEngagementInput(AdRecord(TEXT("view-1"), 100));

	Subsystem()->LogOut();
	ASSERT_TRUE(Await([this] { return !RequestsFor("BatchTrackEngagement").empty(); }));
	const FRecordedHttpRequest Report = RequestsFor("BatchTrackEngagement").front();
	// The report carries the leaving user's token, so the buffer must be sent before the log-out
	// forgets it.
	EXPECT_EQ(Service.VerifyAuthorization(Report).AuthToken, "token-leaving");
	EXPECT_NE(Report.Body.find("view-1"), std::string::npos);
	EXPECT_FALSE(Subsystem()->IsLoggedIn());
}

TEST_F(SessionRecoveryTest, RecordsNotDeliveredAtTheEndAreKeptOwnerOnlyAndGoOutWhenTheNextGameStarts)
{
	// Every report is refused with 500, so the report made at the game's end fails.
	Service.ScriptResponse("BatchTrackEngagement", FFakeAdService::Status(500));
	StartQuietGame();
	Subsystem()->AddAdEngagementInput(AdRecord(TEXT("view-kept"), 100));
	// Even an empty branded object record carries a viewId key in the report, which is why two are
	// counted later.
	Subsystem()->AddBOEngagementInput(FTrackBrandedObjectEngagementInput());
	StopGame();
	ASSERT_EQ(RequestsFor("BatchTrackEngagement").size(), 1u);
	const std::vector<std::string> Kept = KeptFiles();
	ASSERT_EQ(Kept.size(), 1u) << "the failed report's records are kept";
	// Masking with perms::all drops any special bits, so the kept file must be exactly owner read
	// and write, with nothing for group or others.
	EXPECT_EQ(std::filesystem::status(Kept[0]).permissions() & std::filesystem::perms::all,
			  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	Service.ScriptAnswer("BatchTrackEngagement", TransportTest::ReadFixture("BatchTrackEngagement.json"));
	// With a success scripted and the earlier requests cleared, only the next game's reports are
	// counted.
	Service.ClearRequests();
	StartGame();
	// The kept records are sent apart from the new game's buffer, which holds no ad records.
	EXPECT_TRUE(Subsystem()->GetTrackingBatch().adEngagements.IsEmpty()) << "never mixed with this game's records";
	ASSERT_TRUE(Await([this] { return KeptFiles().empty(); })) << "dropped once the service took them";
	// Stopping sends whatever the buffer holds; a single report in all shows nothing was left to
	// send at the end.
	StopGame();

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u) << "sent once, and nothing is left for the end";
	EXPECT_NE(Reports[0].Body.find("view-kept"), std::string::npos);
	size_t Records = 0;
	// Each record carries one viewId key, so counting the keys in the body counts the records.
	for (size_t At = Reports[0].Body.find("\"viewId\""); At != std::string::npos;
		 At = Reports[0].Body.find("\"viewId\"", At + 1))
	{
		++Records;
	}
	EXPECT_EQ(Records, 2u) << "the ad record and the branded object's";
	// The kept records go out right after the configuration request, ahead of every other
	// operation.
	EXPECT_EQ(OperationsSent().front(), "GetGameDetails");
	EXPECT_EQ(OperationsSent()[1], "BatchTrackEngagement") << "before anything else the game asks";
}

TEST_F(SessionRecoveryTest, TheFileOlderVersionsKeptIsSentOnceAndRemoved)
{
	// A single file beside the folder, with no owner in its name, holding one ad record.
	WriteProjectFile("Saved/VantoroSDK/PendingEngagement.json",
					 "{\"adEngagements\": [{\"viewId\": \"view-old\", \"data\": [{\"angleView\": \"1.0\", "
					 "\"timeInMilliseconds\": 5, \"screenCoveragePercentage\": \"2.0\"}]}], "
					 "\"brandedObjectEngagements\": []}");
	StartGame();
	ASSERT_TRUE(Await([this] { return KeptFiles().empty(); }));
	StopGame();
	// A second start and stop must send nothing more, so one report in all means it was sent once.
	StartGame();
	StopGame();

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_NE(Reports[0].Body.find("view-old"), std::string::npos);
	EXPECT_FALSE(std::filesystem::exists(Project.PathOf("Saved/VantoroSDK/PendingEngagement.json")));
}

namespace KeptFile
{
namespace fs = std::filesystem;

/** An owner whose process has ended: its id is past any process id. */
const std::string Ended = "4294967295-0123456789abcdef0123456789abcdef";
// A second ended owner with its own id and unique part, for cases where files of two owners lie
// side by side.
const std::string OtherEnded = "4294967294-fedcba9876543210fedcba9876543210";
// The unique part that goes between ".json." and ".tmp" or ".replaced" in the names a replace
// leaves behind.
const std::string Guid = "00112233445566778899aabbccddeeff";

// The text of a whole kept file: one ad record with the given view id and no branded object
// records.
std::string Records(const std::string& ViewId)
{
	return "{\"adEngagements\": [{\"viewId\": \"" + ViewId +
		   "\", \"data\": [{\"angleView\": \"1.0\", \"timeInMilliseconds\": 5, \"screenCoveragePercentage\": "
		   "\"2.0\"}]}], \"brandedObjectEngagements\": []}";
}

void Put(const fs::path& Folder, const std::string& Name, const std::string& Text)
{
	// Binary mode writes the bytes exactly as given; the temporary stream flushes and closes at
	// the end of the statement.
	std::ofstream(Folder / Name, std::ios::binary) << Text;
}

struct FCase
{
	// Also the name gtest gives the instance.
	const char* Name;
	// Stages the folder before the game starts; an ASSERT that fails in it returns from Setup
	// only, and the test goes on.
	void (*Setup)(const fs::path& Folder);
	/** View ids the game's first report must carry, and those no report may carry. */
	std::vector<std::string> Sent;
	std::vector<std::string> NotSent;
	/** How the names of what is left in the folder end, sorted; the game's own files are gone once delivered. */
	std::vector<std::string> LeftEndings;
	/** The service refuses every report. */
	bool bRefused = false;
	/** A kept file over this limit is set aside; 0 for the default. */
	int32 LimitMiB = 0;
	/** The platform file's moves of the ended owner's files fail, as on Windows while a scanner holds them. */
	bool bClaimFails = false;
};

void PrintTo(const FCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

// Fields follow FCase's order: Name, Setup, Sent, NotSent, LeftEndings, then bRefused, LimitMiB
// and bClaimFails where a case needs them. In the over-limit case, 1 MiB of spaces after the
// records takes the file past a 1 MiB limit, so it is renamed to .json.toolarge and its view id is
// never sent.
const FCase Cases[] = {
	{"AWholeFileIsSentAndRemoved", [](const fs::path& Folder) { Put(Folder, Ended + ".json", Records("view-e")); },
	 {"view-e"}, {}, {}},
	{"TextThatIsNoRecordsIsSetAside", [](const fs::path& Folder) { Put(Folder, Ended + ".json", "{\"adEng"); }, {},
	 {}, {".json.unreadable"}},
	{"AFileOverTheLimitIsSetAsideUnread",
	 [](const fs::path& Folder)
	 { Put(Folder, Ended + ".json", Records("view-large") + std::string(1024 * 1024, ' ')); },
	 {}, {"view-large"}, {".json.toolarge"}, false, 1},
	{"AFifoIsNeverOpened",
	 [](const fs::path& Folder) { ASSERT_EQ(mkfifo((Folder / (Ended + ".json")).c_str(), 0600), 0); }, {}, {},
	 {".json"}},
	{"ALinkIsNeverFollowed",
	 [](const fs::path& Folder)
	 {
		 // The link's target lies outside the folder, in its parent; the link has a kept file's
		 // name and must stay in place unread.
		 Put(Folder.parent_path(), "elsewhere.json", Records("view-link"));
		 fs::create_symlink(Folder.parent_path() / "elsewhere.json", Folder / (Ended + ".json"));
	 },
	 {}, {"view-link"}, {".json"}},
	{"AFolderNamedLikeAKeptFileStays",
	 [](const fs::path& Folder) { fs::create_directory(Folder / (Ended + ".json")); }, {}, {}, {".json"}},
	{"TheTemporaryOfAFirstWriteCutShortByTheEnd",
	 [](const fs::path& Folder) { Put(Folder, Ended + ".json." + Guid + ".tmp", Records("view-first")); },
	 {"view-first"}, {}, {}},
	{"AWholeTemporaryIsNewerThanTheCopySetAsideForItsReplace",
	 [](const fs::path& Folder)
	 {
		 // A whole temporary beside the copy set aside for the same replace: the temporary is
		 // sent, and both are removed.
		 Put(Folder, Ended + ".json." + Guid + ".tmp", Records("view-new"));
		 Put(Folder, Ended + ".json." + Guid + ".replaced", Records("view-old"));
	 },
	 {"view-new"}, {"view-old"}, {}},
	{"ACutTemporaryLeavesTheCopySetAside",
	 [](const fs::path& Folder)
	 {
		 // The first 40 characters cut the records short, so the temporary cannot be read; the
		 // copy set aside is sent instead, and the cut text is left as .json.unreadable.
		 Put(Folder, Ended + ".json." + Guid + ".tmp", Records("view-new").substr(0, 40));
		 Put(Folder, Ended + ".json." + Guid + ".replaced", Records("view-old"));
	 },
	 {"view-old"}, {}, {".json.unreadable"}},
	{"TheFileItselfIsNewerThanWhatAReplaceLeftBesideIt",
	 [](const fs::path& Folder)
	 {
		 // With the file itself present, both leftovers of a replace are dropped unsent.
		 Put(Folder, Ended + ".json", Records("view-new"));
		 Put(Folder, Ended + ".json." + Guid + ".tmp", Records("view-unfinished"));
		 Put(Folder, Ended + ".json." + Guid + ".replaced", Records("view-old"));
	 },
	 {"view-new"}, {"view-unfinished", "view-old"}, {}},
	{"AFileWhoseTextIsNoRecordsFallsBackOnTheCopySetAsideBesideIt",
	 [](const fs::path& Folder)
	 {
		 // Two control bytes are no records, so the copy set aside is sent instead and the bad
		 // file is left as .json.unreadable.
		 Put(Folder, Ended + ".json", "\x01\x02");
		 Put(Folder, Ended + ".json." + Guid + ".replaced", Records("view-old"));
	 },
	 {"view-old"}, {}, {".json.unreadable"}},
	{"FilesOfEndedOwnersAreMergedIntoOneThatWaitsForALaterGame",
	 [](const fs::path& Folder)
	 {
		 // With every report refused, the records of both owners and of the .taken.json file all
		 // end up in one .taken.json that waits for a later game.
		 Put(Folder, Ended + ".json", Records("view-own"));
		 Put(Folder, Ended + ".taken.json", Records("view-taken"));
		 Put(Folder, OtherEnded + ".json", Records("view-other"));
	 },
	 {"view-own", "view-taken", "view-other"}, {}, {".taken.json"}, true},
	{"AClaimWhoseRenameFailsLeavesTheFileToItsOwner",
	 [](const fs::path& Folder) { Put(Folder, Ended + ".json", Records("view-held")); }, {}, {"view-held"}, {".json"},
	 false, 0, true},
};

class KeptFileTest : public SessionRecoveryTest, public testing::WithParamInterface<FCase>
{
};

TEST_P(KeptFileTest, OnlyWholeRegularFilesWithinTheLimitAreTakenOverAndNothingIsLostUnread)
{
	const FCase& Case = GetParam();
	// A limit other than the default goes into the game config, keeping the fake service's
	// endpoint, and the loaded ini is unloaded so the next start reads it again.
	if (Case.LimitMiB > 0)
	{
		WriteProjectFile("Config/DefaultGame.ini", "[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() +
													   "\nKeptEngagementLimitMiB=" + std::to_string(Case.LimitMiB) +
													   "\n");
		GConfig->UnloadFile(GGameIni);
	}
	if (Case.bRefused)
	{
		Service.ScriptResponse("BatchTrackEngagement", FFakeAdService::Status(500));
	}
	const fs::path Folder = Project.PathOf("Saved/VantoroSDK/PendingEngagement");
	fs::create_directories(Folder);
	Case.Setup(Folder);

	// The failing platform file acts only while it is alive: from emplace until the reset after
	// StopGame.
	std::optional<FFailingPlatformFile> ClaimFails;
	if (Case.bClaimFails)
	{
		// Only moves whose source path holds the ended owner's name fail; every other move goes
		// through.
		ClaimFails.emplace([](const TCHAR*, const TCHAR* From)
						   { return FString(From).Contains(UTF8_TO_TCHAR(Ended.c_str())); });
	}
	StartGame();
	// The first request is the configuration; the extra 0.3 s lets a report of kept records go out
	// before the stop.
	ASSERT_TRUE(AwaitRequests(1));
	TickAWhile(0.3);
	StopGame();
	ClaimFails.reset();
	if (Case.bClaimFails)
	{
		EXPECT_TRUE(fs::exists(Folder / (Ended + ".json"))) << "the records stay where they were";
	}

	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	// A case that sends nothing must bring no report at all, not even at the stop; every other
	// case brings exactly one.
	ASSERT_EQ(Reports.size(), Case.Sent.empty() ? 0u : 1u);
	for (const std::string& ViewId : Case.Sent)
	{
		// Quoting the view id means only a whole id matches, not a prefix of a longer one.
		EXPECT_NE(Reports[0].Body.find("\"" + ViewId + "\""), std::string::npos) << ViewId;
	}
	for (const FRecordedHttpRequest& Report : Reports)
	{
		for (const std::string& ViewId : Case.NotSent)
		{
			EXPECT_EQ(Report.Body.find("\"" + ViewId + "\""), std::string::npos) << ViewId;
		}
	}
	std::vector<std::string> Left;
	for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
	{
		Left.push_back(Entry.path().filename().string());
	}
	// Sorted names line up with the sorted LeftEndings, so each name is checked against the ending
	// in its place.
	std::sort(Left.begin(), Left.end());
	ASSERT_EQ(Left.size(), Case.LeftEndings.size()) << testing::PrintToString(Left);
	for (size_t Index = 0; Index < Left.size(); ++Index)
	{
		EXPECT_TRUE(Left[Index].ends_with(Case.LeftEndings[Index])) << Left[Index];
	}
	// A refused case leaves one file, and it must hold every view id the failed report carried.
	if (Case.bRefused)
	{
		std::ifstream File(Folder / Left[0], std::ios::binary);
		const std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
		for (const std::string& ViewId : Case.Sent)
		{
			EXPECT_NE(Text.find("\"" + ViewId + "\""), std::string::npos) << ViewId << " kept for a later game";
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Files, KeptFileTest, testing::ValuesIn(Cases),
						 [](const testing::TestParamInfo<FCase>& Info) { return std::string(Info.param.Name); });
} // namespace KeptFile

TEST_F(SessionRecoveryTest, AKeptFileThatCannotBeOpenedNowStaysForALaterStart)
{
	namespace fs = std::filesystem;
	const fs::path Folder = Project.PathOf("Saved/VantoroSDK/PendingEngagement");
	fs::create_directories(Folder);
	// An ended owner's file, written before the game starts.
	std::ofstream(Folder / (KeptFile::Ended + ".json"), std::ios::binary) << KeptFile::Records("view-later");

	{
		// As a scanner holding the file, or a process out of file handles, makes it.
		const FFailingPlatformFile OpensFail(FFailingPlatformFile::NoMove, [](const TCHAR* Filename)
											 { return FString(Filename).Contains(TEXT("PendingEngagement")); });
		FOutputDeviceCapture Log;
		StartGame();
		ASSERT_TRUE(AwaitRequests(1));
		StopGame();
		int32 Warnings = 0;
		for (const FCapturedLogLine& Line : Log.GetLines())
		{
			// A bool adds as 0 or 1, so this counts the warnings that start with the given text.
			Warnings += Line.Verbosity == ELogVerbosity::Warning &&
						Line.Message.StartsWith(TEXT("Engagement records kept by an earlier session cannot be read now"));
		}
		EXPECT_EQ(Warnings, 1);
		// A file that cannot be opened is not a failed report, so no send error is logged.
		EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Tracking data not sent")), 0);
	}
	EXPECT_TRUE(RequestsFor("BatchTrackEngagement").empty());
	const std::vector<std::string> Left = KeptFiles();
	ASSERT_EQ(Left.size(), 1u);
	// Still named .json and not set aside, so a later start takes it up.
	ASSERT_TRUE(Left[0].ends_with(".json")) << Left[0] << " is not set aside";

	// With opens working again, the next start sends the file and the folder empties.
	StartGame();
	ASSERT_TRUE(Await([this] { return KeptFiles().empty(); }));
	StopGame();
	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_NE(Reports[0].Body.find("\"view-later\""), std::string::npos);
}

TEST_F(SessionRecoveryTest, TheCacheIsTrimmedAtStartUpLeastRecentlyUsedFirstAndFilesInUseStay)
{
	// A 1 MiB cache limit: three cache files of 400 KiB make 1200 KiB, which is 176 KiB over.
	WriteProjectFile("Config/DefaultGame.ini",
					 "[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\nDownloadCacheLimitMiB=1\n");
	GConfig->UnloadFile(GGameIni);
	const std::filesystem::path Cache = Project.PathOf("Saved/VantoroSDK/Cache");
	// Writes Bytes bytes and sets the last write time Age back, which the trim reads as how
	// recently the file was used.
	const auto Put = [&Cache](const std::string& Name, size_t Bytes, std::chrono::hours Age)
	{
		std::filesystem::create_directories(Cache);
		std::ofstream(Cache / Name, std::ios::binary) << std::string(Bytes, 'x');
		std::filesystem::last_write_time(Cache / Name, std::filesystem::file_time_type::clock::now() - Age);
	};
	const FString InUseUrl = TEXT("https://cdn.example.com/in-use.png");
	// Cache names are made from the URL, so these are the names the cache gives each download.
	const std::string InUse = CacheTest::CacheNameOf(CacheTest::ToU16(InUseUrl));
	const std::string Older = CacheTest::CacheNameOf(u"https://cdn.example.com/older.png");
	const std::string Newer = CacheTest::CacheNameOf(u"https://cdn.example.com/newer.png");
	constexpr size_t Size = 400 * 1024;
	Put(InUse, Size, std::chrono::hours(1));
	bool bHandedOut = false;
	// Handing the file out marks it as in use; the callback reports whether that worked.
	VantStorageManager::DownloadOrLoadFile(InUseUrl, [&bHandedOut](const FString&, bool bSuccess)
										   { bHandedOut = bSuccess; });
	ASSERT_TRUE(bHandedOut);
	// Handed out, and then the least recently used of all: it stays all the same.
	std::filesystem::last_write_time(Cache / InUse, std::filesystem::file_time_type::clock::now() - std::chrono::hours(9));
	Put(Older, Size, std::chrono::hours(3));
	Put(Newer, Size, std::chrono::hours(2));
	// An 800 KiB file whose name is not a cache name, and the oldest of all; if it counted, one
	// removal would not bring the total under the limit.
	Put("notes.txt", 2 * Size, std::chrono::hours(10));

	// No wait follows, so the trim must be done by the time StartGame returns.
	StartGame();

	EXPECT_TRUE(std::filesystem::exists(Cache / InUse));
	EXPECT_FALSE(std::filesystem::exists(Cache / Older)) << "the least recently used one goes first";
	// Without the older file, 800 KiB are left, under the 1024 KiB limit, so the newer one stays.
	EXPECT_TRUE(std::filesystem::exists(Cache / Newer)) << "one removal is enough";
	EXPECT_TRUE(std::filesystem::exists(Cache / "notes.txt")) << "not the cache's own";
}
} // namespace
