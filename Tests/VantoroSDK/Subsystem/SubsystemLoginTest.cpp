/*
 * Checks login and log-out against the fake service. An empty email or password is refused before
 * any request, a successful answer sets the token before the listeners hear of it, and a failed
 * one is broadcast and changes nothing. Log-out forgets the token and the remembered user, and a
 * login answer landing after a log-out is ignored. The last good game data outlives a failed
 * fetch, and loading a texture from a URL records no request at the service.
 */
#include "SubsystemTestSupport.h"

#include "Kismet/GameplayStatics.h"

#include <filesystem>
#include <ostream>

using namespace SubsystemTest;

namespace
{
// The token the service's default LoginUser answer carries; the tests compare it whole.
const char* const LoginJwt =
	"eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiI1ZTdhOWMxYi0zZDVmLTRiN2QtOWYxYS0yYzRlNmE4YzBlMz"
	"ciLCJzY29wZXMiOlsiand0X2dldF90b2tlbiIsInVzZXJfYWxsIl19.c2lnbmF0dXJl";

class SubsystemLoginTest : public FSubsystemTest
{
};

// An email and password of which at least one is empty.
struct FEmptyCase
{
	const char* Name;
	const TCHAR* Email;
	const TCHAR* Password;
};

void PrintTo(const FEmptyCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FEmptyCase EmptyCases[] = {
	{"EmptyEmail", TEXT(""), TEXT("secret")},
	{"EmptyPassword", TEXT("ada@example.com"), TEXT("")},
	{"BothEmpty", TEXT(""), TEXT("")},
};

class SubsystemEmptyLoginTest : public SubsystemLoginTest, public ::testing::WithParamInterface<FEmptyCase>
{
};

TEST_P(SubsystemEmptyLoginTest, IsRefusedWithAnErrorAndChangesNothing)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	// The capture starts after the game has started, so the error counted is this login's alone.
	FOutputDeviceCapture Log;
	Subsystem->Login(GetParam().Email, GetParam().Password, TEXT("ada"), true);
	// Ticking shows that nothing is sent later, either.
	TickAWhile(0.2);

	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Email or Password is empty")), 1);
	EXPECT_TRUE(Service.GetRequests().empty());
	EXPECT_EQ(Listener->Calls, 0);
	EXPECT_FALSE(Subsystem->IsLoggedIn());
	EXPECT_EQ(Subsystem->GetUserCredentials(), nullptr) << "nothing remembered";
}

INSTANTIATE_TEST_SUITE_P(Logins, SubsystemEmptyLoginTest, ::testing::ValuesIn(EmptyCases),
						 [](const ::testing::TestParamInfo<FEmptyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SubsystemLoginTest, SuccessfulAnswerSetsTheTokenBeforeTheListenersRun)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	// An empty user name, which the request body must leave out.
	Subsystem->Login(TEXT("ada@example.com"), TEXT("secret"), TEXT(""), false);
	EXPECT_FALSE(Subsystem->IsLoggedIn()) << "no answer yet";
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	Host->TickFrames(5);

	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_TRUE(Listener->bLastSuccess);
	EXPECT_EQ(ToStd(Listener->LastToken), LoginJwt);
	// The listener records this during its call; being logged in by then shows that the token was
	// set first.
	EXPECT_TRUE(Listener->bLoggedInDuringCall) << "a listener that serves on login must send the token";
	EXPECT_TRUE(Subsystem->IsLoggedIn());
	EXPECT_EQ(Subsystem->GetUserCredentials(), nullptr) << "not asked to remember";

	const std::vector<FRecordedHttpRequest> Logins = RequestsFor("LoginUser");
	ASSERT_EQ(Logins.size(), 1u);
	EXPECT_NE(Logins[0].Body.find("\"email\": \"ada@example.com\""), std::string::npos);
	EXPECT_NE(Logins[0].Body.find("\"password\": \"secret\""), std::string::npos);
	EXPECT_EQ(Logins[0].Body.find("\"username\""), std::string::npos) << "an empty user name is not sent";
	EXPECT_EQ(TokenOfTheNextRequest(), LoginJwt);
	// The login's token goes on requests, while GetAuthToken gives the Blueprint-set token, empty
	// here.
	EXPECT_TRUE(Subsystem->GetAuthToken().IsEmpty()) << "the Blueprint token is another one";
}

TEST_F(SubsystemLoginTest, FailedAnswerIsBroadcastAndLeavesTheTokenAlone)
{
	// A 401 status, an HTTP failure rather than a body that refuses the credentials.
	Service.ScriptResponse("LoginUser", FFakeAdService::Status(401));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	Subsystem->Login(TEXT("ada@example.com"), TEXT("wrong"), TEXT("ada"), false);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));

	EXPECT_FALSE(Listener->bLastSuccess);
	EXPECT_TRUE(Listener->LastToken.IsEmpty());
	EXPECT_FALSE(Subsystem->IsLoggedIn());
}

TEST_F(SubsystemLoginTest, LogOutForgetsTokenAndRememberedUser)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	Subsystem->Login(TEXT("ada@example.com"), TEXT("secret"), TEXT("ada"), true);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	ASSERT_TRUE(Subsystem->IsLoggedIn());
	// Asking to remember writes the save game file.
	ASSERT_TRUE(std::filesystem::exists(SaveGameFile()));

	Subsystem->LogOut();
	EXPECT_FALSE(Subsystem->IsLoggedIn());
	// Log-out deletes it, so the next start has nothing to log in from.
	EXPECT_FALSE(std::filesystem::exists(SaveGameFile()));
	EXPECT_EQ(TokenOfTheNextRequest(), "");
	EXPECT_EQ(Listener->Calls, 1) << "log-out broadcasts nothing";

	Service.ClearRequests();
	StartGame();
	ASSERT_TRUE(AwaitRequests(1));
	EXPECT_EQ(OperationsSent(), std::vector<std::string>{"GetGameDetails"}) << "the next game starts logged out";
	EXPECT_FALSE(FSubsystemTest::Subsystem()->IsLoggedIn());
}

TEST_F(SubsystemLoginTest, LoginAnswerAfterLogOutCountsForNothing)
{
	// The 300 ms delay keeps the answer in flight while the log-out happens.
	Service.ScriptResponse(
		"LoginUser", FFakeAdService::Delayed(FHttpTestResponse::Text(200, TransportTest::ReadFixture("LoginUser.json")),
											 std::chrono::milliseconds(300)));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	ULoginListener* Listener = ListenToLogins();
	Subsystem->Login(TEXT("ada@example.com"), TEXT("secret"), TEXT("ada"), false);
	ASSERT_TRUE(AwaitRequests(1));
	Subsystem->LogOut();
	TickAWhile(1.0);

	EXPECT_EQ(Listener->Calls, 0);
	EXPECT_FALSE(Subsystem->IsLoggedIn());

	Service.ScriptAnswer("LoginUser", TransportTest::ReadFixture("LoginUser.json"));
	// A new login sent after the log-out must still be answered and count.
	Subsystem->Login(TEXT("ada@example.com"), TEXT("secret"), TEXT("ada"), false);
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	EXPECT_TRUE(Subsystem->IsLoggedIn()) << "a login sent after the log-out counts";
}

TEST_F(SubsystemLoginTest, GameDataKeepsTheLastSuccessfulAnswer)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Service.ScriptAnswer("GetGameDetails", TransportTest::ReadFixture("GetGameDetails.json"));
	Subsystem->GetGameData();
	ASSERT_TRUE(Await([Subsystem] { return !Subsystem->GetLastGameData().Game.gameId.IsEmpty(); }));
	const FString GameId = Subsystem->GetLastGameData().Game.gameId;

	// A 500 on the next fetch must not clear the data kept from the last good one.
	Service.ScriptResponse("GetGameDetails", FFakeAdService::Status(500));
	Subsystem->GetGameData();
	ASSERT_TRUE(AwaitRequests(2));
	TickAWhile(0.2);
	EXPECT_EQ(Subsystem->GetLastGameData().Game.gameId, GameId);
}

TEST_F(SubsystemLoginTest, LoadTextureFromURLSendsNothing)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	// The file's URL points at the fake service, yet it records no request.
	Subsystem->LoadTextureFromURL(ToF(Service.GetFileUrl("/image.png")));
	TickAWhile(0.2);
	EXPECT_TRUE(Service.GetRequests().empty());
}
} // namespace
