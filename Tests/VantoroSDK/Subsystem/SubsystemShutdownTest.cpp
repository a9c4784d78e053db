/*
 * Checks that answers arriving after a game instance has ended reach neither the destroyed
 * subsystem nor any listener. Every answer is held back 300 ms by Late, so all of them come after
 * StopGame.
 */
#include "SubsystemTestSupport.h"


using namespace SubsystemTest;

namespace
{
FHttpTestResponse Late(const std::string& Fixture)
{
	return FFakeAdService::Delayed(FHttpTestResponse::Text(200, TransportTest::ReadFixture(Fixture)),
								   std::chrono::milliseconds(300));
}

class SubsystemShutdownTest : public FSubsystemTest
{
};

TEST_F(SubsystemShutdownTest, AnswersArrivingAfterTheGameInstanceEndedTouchNothing)
{
	// A remembered user makes the subsystem log in on its own at start.
	ASSERT_TRUE(RememberUser(TEXT("ada@example.com"), TEXT("secret")));
	Service.ScriptResponse("GetGameDetails", Late("GetAdvertisementConfig.json"));
	Service.ScriptResponse("LoginUser", Late("LoginUser.json"));
	Service.ScriptResponse("BatchTrackEngagement", Late("BatchTrackEngagement.json"));

	UVantAPISubsystem* Subsystem = StartGame();
	const TWeakObjectPtr<UVantAPISubsystem> Weak(Subsystem);
	ULoginListener* Listener = ListenToLogins();
	FTrackAdEngagementInput Record;
	Record.viewId = TEXT("view-A");
	Subsystem->AddAdEngagementInput(Record);
	// Two requests, configuration and login, are waited for; the engagement report has not been
	// sent yet.
	ASSERT_TRUE(Host->TickUntil([this] { return Service.GetRequestCount() >= 2; }, 30.0));
	ASSERT_FALSE(Subsystem->IsLoggedIn());

	FOutputDeviceCapture Log;
	// The report is first expected after this, so it is sent while the game ends.
	StopGame();

	EXPECT_FALSE(Weak.IsValid()) << "the subsystem is gone before the answers come";
	EXPECT_EQ(SortedOperationsSent(),
			  (std::vector<std::string>{"BatchTrackEngagement", "GetGameDetails", "LoginUser"}));
	EXPECT_EQ(Listener->Calls, 0);
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning, TEXT("Tracking data sent")), 1)
		<< "the report's answer still logs";
}
} // namespace
