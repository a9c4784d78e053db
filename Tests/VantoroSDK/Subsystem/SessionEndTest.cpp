#include "SubsystemTestSupport.h"

#include <filesystem>
#include <map>
#include <ostream>

using namespace SubsystemTest;

namespace
{
/** One game played to its end in the engine's order: the final answers come after its subsystems are collected. */
struct FGame
{
	/** Game instances in the process; more than one plays in the editor with several clients. */
	int32 Clients = 1;
	/** Per client, the view id of the one record it gathers ("" for none). */
	std::vector<std::string> Records;
	/** Reports that carry one of these view ids are answered 500 in this game; the others 200. */
	std::vector<std::string> Failing;
	/** The login token of the player logged in on the first client before the records are gathered. */
	std::string Player;
	/** Another player logs in on the first client after the records are gathered. */
	std::string NextPlayer;
	/** The process dies instead of ending the game: nothing ends play or deinitializes. */
	bool bCrashes = false;
	/** View ids whose records must be on disk once the game has ended. */
	std::vector<std::string> KeptAfter;
	/**
	 * View ids whose records must be on their way under Player's token when NextPlayer's login is broadcast, in a
	 * report the service takes.
	 */
	std::vector<std::string> ReportedBeforeNextLogin;
};

struct FSessionEndCase
{
	const char* Name;
	std::vector<FGame> Games;
};

void PrintTo(const FSessionEndCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

/** One report as the service saw it. */
struct FSentReport
{
	size_t Game = 0;
	std::string Body;
	std::string Token;
	bool bAnswered = false;
};

std::string LoginAnswer(const std::string& Jwt)
{
	return "{\"data\": {\"LoginUser\": {\"jwt\": \"" + Jwt + "\", \"userId\": \"user-" + Jwt + "\"}}}";
}

FTrackAdEngagementInput AdRecord(const std::string& ViewId)
{
	FTrackAdEngagementInput Record;
	Record.viewId = ToF(ViewId);
	FTrackAdEngagementDataInput Sample;
	Sample.angleView = TEXT("12.0");
	Sample.timeInMilliseconds = 400;
	Sample.screenCoveragePercentage = TEXT("7.5");
	Record.data.Add(Sample);
	return Record;
}

FGame Quiet(int32 Clients = 1)
{
	return FGame{.Clients = Clients, .Records = {}, .Failing = {}, .Player = {}, .NextPlayer = {}, .bCrashes = false,
				 .KeptAfter = {}, .ReportedBeforeNextLogin = {}};
}

/** Games each gathering one record while the service refuses every report, then one in which it takes them all. */
std::vector<FGame> RefusedGamesThenOneAnswered(int32 Refused)
{
	std::vector<FGame> Games;
	std::vector<std::string> Gathered;
	for (int32 Number = 1; Number <= Refused; ++Number)
	{
		Gathered.push_back("view-" + std::to_string(Number));
		Games.push_back({.Clients = 1, .Records = {Gathered.back()}, .Failing = Gathered, .Player = {}, .NextPlayer = {},
						 .bCrashes = false, .KeptAfter = Gathered, .ReportedBeforeNextLogin = {}});
	}
	Games.push_back(Quiet());
	return Games;
}

const FSessionEndCase SessionEndCases[] = {
	{"FinalReportAnsweredIsNeverSentAgain",
	 {{.Clients = 1, .Records = {"view-1"}, .Failing = {}, .Player = {}, .NextPlayer = {}, .bCrashes = false,
	   .KeptAfter = {}, .ReportedBeforeNextLogin = {}},
	  Quiet(), Quiet()}},
	{"FinalReportFailedGoesOutOnceMore",
	 {{.Clients = 1, .Records = {"view-1"}, .Failing = {"view-1"}, .Player = {}, .NextPlayer = {},
	   .bCrashes = false, .KeptAfter = {"view-1"}, .ReportedBeforeNextLogin = {}},
	  Quiet(), Quiet()}},
	{"KeptRecordsOfOnePlayerNeverGoOutUnderTheNext",
	 {{.Clients = 1, .Records = {"view-a"}, .Failing = {"view-a"}, .Player = "token-a", .NextPlayer = {},
	   .bCrashes = false, .KeptAfter = {"view-a"}, .ReportedBeforeNextLogin = {}},
	  {.Clients = 1, .Records = {}, .Failing = {}, .Player = "token-b", .NextPlayer = {}, .bCrashes = false,
	   .KeptAfter = {}, .ReportedBeforeNextLogin = {}}}},
	{"APlayerReplacedMidGameTakesItsRecordsAlong",
	 {{.Clients = 1, .Records = {"view-a"}, .Failing = {"view-a"}, .Player = "token-a", .NextPlayer = "token-b",
	   .bCrashes = false, .KeptAfter = {"view-a"}, .ReportedBeforeNextLogin = {}},
	  {.Clients = 1, .Records = {}, .Failing = {}, .Player = "token-b", .NextPlayer = {}, .bCrashes = false,
	   .KeptAfter = {}, .ReportedBeforeNextLogin = {}}}},
	{"APlayerReplacedMidGameReportsItsRecordsUnderItsOwnTokenFirst",
	 {{.Clients = 1, .Records = {"view-a"}, .Failing = {}, .Player = "token-a", .NextPlayer = "token-b",
	   .bCrashes = false, .KeptAfter = {}, .ReportedBeforeNextLogin = {"view-a"}},
	  {.Clients = 1, .Records = {}, .Failing = {}, .Player = "token-b", .NextPlayer = {}, .bCrashes = false,
	   .KeptAfter = {}, .ReportedBeforeNextLogin = {}}}},
	{"TwoInstancesInOneProcessOneReportFailing",
	 {{.Clients = 2, .Records = {"view-1", "view-2"}, .Failing = {"view-1"}, .Player = {}, .NextPlayer = {},
	   .bCrashes = false, .KeptAfter = {"view-1"}, .ReportedBeforeNextLogin = {}},
	  Quiet(2), Quiet()}},
	{"TwoInstancesBothFailingEachRecordIsTakenByOneLaterInstance",
	 {{.Clients = 2, .Records = {"view-1", "view-2"}, .Failing = {"view-1", "view-2"}, .Player = {},
	   .NextPlayer = {}, .bCrashes = false, .KeptAfter = {"view-1", "view-2"}, .ReportedBeforeNextLogin = {}},
	  Quiet(2), Quiet()}},
	{"ACrashOfTheNextGameLosesNothing",
	 {{.Clients = 1, .Records = {"view-1"}, .Failing = {"view-1"}, .Player = {}, .NextPlayer = {},
	   .bCrashes = false, .KeptAfter = {"view-1"}, .ReportedBeforeNextLogin = {}},
	  {.Clients = 1, .Records = {}, .Failing = {"view-1"}, .Player = {}, .NextPlayer = {}, .bCrashes = true,
	   .KeptAfter = {"view-1"}, .ReportedBeforeNextLogin = {}},
	  Quiet()}},
	{"EightRefusedGamesKeepTwoFilesAtMostAndTheNinthDeliversAll", RefusedGamesThenOneAnswered(8)},
};

/** The reports sent while the capture listened: the report operation logs the number of its ad records first. */
int32 ReportsStarted(const FOutputDeviceCapture& Log)
{
	int32 Started = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		const FString Prefix = TEXT("BatchTrackAdEngagement: ");
		Started += Line.Message.StartsWith(Prefix) && Line.Message.RightChop(Prefix.Len()).IsNumeric() ? 1 : 0;
	}
	return Started;
}

class SessionEndTest : public FSubsystemTest, public ::testing::WithParamInterface<FSessionEndCase>
{
protected:
	UVantAPISubsystem* SubsystemOf(int32 Client) const
	{
		return Host->GetClientGameInstance(Client)->GetSubsystem<UVantAPISubsystem>();
	}

	/** Whether some file the plug-in keeps under the saved folder holds the view id. */
	bool IsKept(const std::string& ViewId) const
	{
		const std::filesystem::path Folder = Project.PathOf("Saved/VantoroSDK");
		if (!std::filesystem::exists(Folder))
		{
			return false;
		}
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder))
		{
			if (!Entry.is_regular_file())
			{
				continue;
			}
			std::ifstream File(Entry.path(), std::ios::binary);
			const std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
			if (Text.find("\"" + ViewId + "\"") != std::string::npos)
			{
				return true;
			}
		}
		return false;
	}

	size_t KeptFileCount() const
	{
		const std::filesystem::path Folder = Project.PathOf("Saved/VantoroSDK/PendingEngagement");
		size_t Count = 0;
		if (!std::filesystem::exists(Folder))
		{
			return 0;
		}
		for (const auto& Entry : std::filesystem::directory_iterator(Folder))
		{
			Count += Entry.path().extension() == ".json" ? 1 : 0;
		}
		return Count;
	}

	void Play(size_t Number, const FGame& Game)
	{
		Service.ClearRequests();
		Service.ClearBodyScripts();
		for (const std::string& ViewId : Game.Failing)
		{
			Service.ScriptResponseFor("BatchTrackEngagement", "\"" + ViewId + "\"", FFakeAdService::Status(500));
		}
		FOutputDeviceCapture Log;
		FEngineHostSettings Settings(Game.Clients > 1 ? EWorldType::PIE : EWorldType::Game);
		Settings.ClientCount = Game.Clients;
		Host = std::make_unique<FEngineHost>(Settings);
		Host->BeginPlay();
		// Every client's configuration request, and the answers to the reports that started with the game: a
		// crash must come after them, as a later one would find them still on their way.
		ASSERT_TRUE(AwaitRequests(static_cast<size_t>(Game.Clients)));
		ASSERT_TRUE(Await(
			[&Log]
			{
				return CountLines(Log, ELogVerbosity::Warning, TEXT("Tracking data sent")) +
						   CountLines(Log, ELogVerbosity::Error, TEXT("Tracking data not sent")) ==
					   ReportsStarted(Log);
			}));

		if (!Game.Player.empty())
		{
			LogIn(Game.Player);
		}
		for (size_t Client = 0; Client < Game.Records.size(); ++Client)
		{
			if (!Game.Records[Client].empty())
			{
				SubsystemOf(static_cast<int32>(Client))->AddAdEngagementInput(AdRecord(Game.Records[Client]));
			}
		}
		std::vector<std::string> ReportedBeforeTheLogin;
		if (!Game.NextPlayer.empty())
		{
			// A report's records are logged one by one as it starts.
			ListenToLogins()->DuringCall = [&Game, &Log, &ReportedBeforeTheLogin]
			{
				for (const std::string& ViewId : Game.ReportedBeforeNextLogin)
				{
					if (CountLines(Log, ELogVerbosity::Warning, *ToF("BatchTrackAdEngagement: " + ViewId)) == 1)
					{
						ReportedBeforeTheLogin.push_back(ViewId);
					}
				}
			};
			LogIn(Game.NextPlayer);
			Listeners.back()->DuringCall = nullptr;
			TickAWhile(0.3);
		}

		if (Game.bCrashes)
		{
			Host->Abandon();
		}
		else
		{
			Host->Shutdown();
		}
		Host.reset();

		for (const FRecordedHttpRequest& Request : RequestsFor("BatchTrackEngagement"))
		{
			const bool bFailed = std::any_of(Game.Failing.begin(), Game.Failing.end(),
											 [&Request](const std::string& ViewId)
											 { return Request.Body.find("\"" + ViewId + "\"") != std::string::npos; });
			Reports.push_back({Number, Request.Body, Service.VerifyAuthorization(Request).AuthToken, !bFailed});
		}
		for (const std::string& ViewId : Game.KeptAfter)
		{
			EXPECT_TRUE(IsKept(ViewId)) << ViewId << " is on disk after game " << Number;
		}
		// Its own records and those it took over: kept files never pile up.
		EXPECT_LE(KeptFileCount(), static_cast<size_t>(2 * Game.Clients)) << "after game " << Number;
		EXPECT_EQ(ReportedBeforeTheLogin, Game.ReportedBeforeNextLogin)
			<< "on their way as the next login is broadcast";
		for (const std::string& ViewId : Game.ReportedBeforeNextLogin)
		{
			EXPECT_TRUE(std::any_of(Reports.begin(), Reports.end(),
									[&](const FSentReport& Report)
									{
										return Report.Game == Number && Report.Token == Game.Player &&
											   Report.bAnswered &&
											   Report.Body.find("\"" + ViewId + "\"") != std::string::npos;
									}))
				<< ViewId << " taken by the service under " << Game.Player << " in game " << Number;
		}
	}

	void LogIn(const std::string& Token)
	{
		Service.ScriptAnswer("LoginUser", LoginAnswer(Token));
		UVantAPISubsystem* Subsystem = SubsystemOf(0);
		Subsystem->Login(ToF(Token + "@example.com"), TEXT("secret"), ToF(Token), false);
		ASSERT_TRUE(Await([Subsystem, Token]
						  { return Subsystem->GetApiClient()->GetAPI()->GetAuthToken() == ToF(Token); }));
	}

	std::vector<FSentReport> Reports;
};

TEST_P(SessionEndTest, EachRecordReachesTheServiceOnceAndOnlyUnderItsOwnPlayerOrNone)
{
	const std::vector<FGame>& Games = GetParam().Games;
	std::map<std::string, std::string> PlayerOfRecord;
	for (size_t Number = 0; Number < Games.size(); ++Number)
	{
		Play(Number, Games[Number]);
		for (const std::string& ViewId : Games[Number].Records)
		{
			if (!ViewId.empty())
			{
				PlayerOfRecord[ViewId] = Games[Number].Player;
			}
		}
	}

	for (const auto& [ViewId, Player] : PlayerOfRecord)
	{
		SCOPED_TRACE(ViewId);
		int32 Answered = 0;
		for (const FSentReport& Report : Reports)
		{
			if (Report.Body.find("\"" + ViewId + "\"") == std::string::npos)
			{
				continue;
			}
			EXPECT_EQ(Answered, 0) << "sent again in game " << Report.Game << " after its report was answered";
			EXPECT_TRUE(Report.Token.empty() || Report.Token == Player)
				<< "sent in game " << Report.Game << " under " << Report.Token;
			Answered += Report.bAnswered ? 1 : 0;
		}
		EXPECT_EQ(Answered, 1) << "answered reports carrying it";
		EXPECT_FALSE(IsKept(ViewId)) << "still on disk once delivered";
	}
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionEndTest, ::testing::ValuesIn(SessionEndCases),
						 [](const ::testing::TestParamInfo<FSessionEndCase>& Info) { return std::string(Info.param.Name); });
} // namespace
