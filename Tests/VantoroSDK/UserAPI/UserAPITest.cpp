/*
 * Tests UserAPI against the fake service, from the exact request bodies it sends to how it decodes
 * answers. The parameterized request cases pair a send function with the exact body expected.
 * Those bodies show CRLF line ends and tab indents, empty email or username variables left out,
 * and no variables member for Profile. The empty-password cases check that a login without a
 * password logs one error, sends nothing and never calls back. The remaining tests decode fixture
 * answers, turn GraphQL errors and a 500 status into default structures with false, and show that
 * SetAPI changes the transport of one UserAPI while an earlier copy keeps its own.
 */
#include "API/TransportTestSupport.h"
#include "API/UserAPI.h"

#include <string>

using namespace TransportTest;

namespace
{
// Spliced into the expected bodies by literal concatenation, so it must match the sent document
// character for character.
#define LOGIN_DOCUMENT                                                                                                 \
	"mutation LoginUser($email: String, $password: String!, $username: String) { LoginUser(input: { email: $email, "   \
	"password: $password, username: $username }) { gameId jwt scopes userId validUntil } }"
#define USER_DOCUMENT                                                                                                  \
	"query User { User { userId email data { firstName lastName } externalAccounts { discordId steamId twitterId } "   \
	"image { url } stats { assets games value } } }"
#define USER_SEARCH_DOCUMENT                                                                                           \
	"query UserSearch($userSearchTerm: String!) { UserSearch(input: { userSearchTerm: $userSearchTerm }) { items { "   \
	"userId email data { firstName lastName } externalAccounts { discordId steamId twitterId } image { url } stats "   \
	"{ assets games value } } limit nextToken } }"

/** Sends one operation through Users; OnDone runs once per callback call. */
using FSendOperation = void (*)(UserAPI& Users, const TFunction<void()>& OnDone);

// One request case: a test name, the function that sends the operation, the operation name, and
// the exact expected body.
struct FRequestCase
{
	// Used as the gtest parameter name, so it may hold only letters, digits and underscores.
	const char* Name;
	FSendOperation SendOperation;
	const char* OperationName;
	const char* ExpectedBody;
};

void LoginAll(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.Login(TEXT("mara.lindqvist@example.com"), TEXT("s3cret"), TEXT("mara_l"),
				[OnDone](const FLoginUserResponse&, bool) { OnDone(); });
}

void LoginPasswordOnly(UserAPI& Users, const TFunction<void()>& OnDone)
{
	// Email and username are empty here; the expected body below leaves both out of the variables.
	Users.Login(TEXT(""), TEXT("s3cret"), TEXT(""), [OnDone](const FLoginUserResponse&, bool) { OnDone(); });
}

void LoginWithoutUsername(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.Login(TEXT("mara.lindqvist@example.com"), TEXT("s3cret"), TEXT(""),
				[OnDone](const FLoginUserResponse&, bool) { OnDone(); });
}

void LoginWithoutEmail(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.Login(TEXT(""), TEXT("s3cret"), TEXT("mara_l"), [OnDone](const FLoginUserResponse&, bool) { OnDone(); });
}

void Profile(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.Profile([OnDone](const FUserResponse&, bool) { OnDone(); });
}

void SearchMara(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.UserSearch(TEXT("mara"), [OnDone](const FUsersResponse&, bool) { OnDone(); });
}

void SearchEmptyTerm(UserAPI& Users, const TFunction<void()>& OnDone)
{
	Users.UserSearch(TEXT(""), [OnDone](const FUsersResponse&, bool) { OnDone(); });
}

// In each login case the document still declares all three variables, but empty email or username
// values are dropped from variables while the password is always there.
const FRequestCase RequestCases[] = {
	{"LoginWithAllThree", LoginAll, "LoginUser",
	 "{\r\n\t\"query\": \"" LOGIN_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"email\": \"mara.lindqvist@example.com\",\r\n\t\t\"password\": \"s3cret\","
	 "\r\n\t\t\"username\": \"mara_l\"\r\n\t},\r\n\t\"operationName\": \"LoginUser\"\r\n}"},
	{"LoginWithOnlyPassword", LoginPasswordOnly, "LoginUser",
	 "{\r\n\t\"query\": \"" LOGIN_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"password\": \"s3cret\"\r\n\t},\r\n\t\"operationName\": \"LoginUser\"\r\n}"},
	{"LoginWithoutUsername", LoginWithoutUsername, "LoginUser",
	 "{\r\n\t\"query\": \"" LOGIN_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"email\": \"mara.lindqvist@example.com\",\r\n\t\t\"password\": \"s3cret\""
	 "\r\n\t},\r\n\t\"operationName\": \"LoginUser\"\r\n}"},
	{"LoginWithoutEmail", LoginWithoutEmail, "LoginUser",
	 "{\r\n\t\"query\": \"" LOGIN_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"password\": \"s3cret\",\r\n\t\t\"username\": \"mara_l\""
	 "\r\n\t},\r\n\t\"operationName\": \"LoginUser\"\r\n}"},
	{"ProfileHasNoVariablesMember", Profile, "User",
	 "{\r\n\t\"query\": \"" USER_DOCUMENT "\",\r\n\t\"operationName\": \"User\"\r\n}"},
	{"UserSearch", SearchMara, "UserSearch",
	 "{\r\n\t\"query\": \"" USER_SEARCH_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"userSearchTerm\": \"mara\"\r\n\t},\r\n\t\"operationName\": \"UserSearch\"\r\n}"},
	{"UserSearchSendsAnEmptyTerm", SearchEmptyTerm, "UserSearch",
	 "{\r\n\t\"query\": \"" USER_SEARCH_DOCUMENT "\",\r\n\t\"variables\":\r\n\t{"
	 "\r\n\t\t\"userSearchTerm\": \"\"\r\n\t},\r\n\t\"operationName\": \"UserSearch\"\r\n}"},
};

class UserAPITest : public FTransportTest
{
protected:
	UserAPITest() : Users(Client) {}

	/** Runs SendOperation and ticks until its callback ran, then some frames more; returns the number of calls. */
	int32 SendAndCount(UserAPI& Target, FSendOperation SendOperation)
	{
		// The counter is shared, so the callback, which runs after the operation returns, has
		// somewhere to write.
		TSharedRef<int32> Calls = MakeShared<int32>(0);
		SendOperation(Target, [Calls] { ++*Calls; });
		// The callback has to run later, on a tick, never inside the call that sends the request.
		EXPECT_EQ(*Calls, 0) << "the callback ran inside the operation";
		// A timeout here is not asserted; it shows up as a count of 0 instead. The extra frames
		// give a second callback time to run, so it would show as 2.
		Host.TickUntil([&Calls] { return *Calls > 0; }, 30.0);
		Host.TickFrames(3);
		return *Calls;
	}

	/** Sends through Users and ticks until the callback ran, then some frames more. */
	template <typename T, typename FOperation> FOutcome<T> Run(FOperation&& Operation)
	{
		// Shared so that the callback can fill it after Operation returns; Value and bSuccess hold
		// the last call's arguments, and Calls counts every call.
		TSharedRef<FOutcome<T>> Outcome = MakeShared<FOutcome<T>>();
		Operation(TFunction<void(const T&, bool)>(
			[Outcome](const T& Value, bool bSuccess)
			{
				++Outcome->Calls;
				Outcome->bSuccess = bSuccess;
				Outcome->Value = Value;
			}));
		Host.TickUntil([&Outcome] { return Outcome->Calls > 0; }, 30.0);
		Host.TickFrames(3);
		return *Outcome;
	}

	UserAPI Users;
};

class UserAPIRequestTest : public UserAPITest, public ::testing::WithParamInterface<FRequestCase>
{
};

TEST_P(UserAPIRequestTest, ServiceReceivesTheDocumentVariablesAndOperationName)
{
	const FRequestCase& Case = GetParam();
	// The fixture is named after the operation, for example LoginUser.json for the LoginUser
	// cases.
	Service.ScriptAnswer(Case.OperationName, ReadFixture(std::string(Case.OperationName) + ".json"));

	EXPECT_EQ(SendAndCount(Users, Case.SendOperation), 1);

	const FRecordedHttpRequest Request = OnlyRequest();
	// Compared byte for byte, so whitespace, member order and escaping must all match the case.
	EXPECT_EQ(Request.Body, Case.ExpectedBody);
	EXPECT_EQ(FFakeAdService::ReadOperationName(Request.Body), Case.OperationName);
	// The request must carry a signature that checks against the test key pair.
	EXPECT_TRUE(Service.VerifyAuthorization(Request).bSignatureValid);
}

// Each instance is named after its case's Name field, so failures name the case.
INSTANTIATE_TEST_SUITE_P(Operations, UserAPIRequestTest, ::testing::ValuesIn(RequestCases),
						 [](const ::testing::TestParamInfo<FRequestCase>& Info)
						 { return std::string(Info.param.Name); });

struct FEmptyPasswordCase
{
	const char* Name;
	const TCHAR* Email;
	const TCHAR* Username;
};

// The password is empty in every case; only the email and username vary.
const FEmptyPasswordCase EmptyPasswordCases[] = {
	{"WithEmailAndUsername", TEXT("mara.lindqvist@example.com"), TEXT("mara_l")},
	{"WithEmailOnly", TEXT("mara.lindqvist@example.com"), TEXT("")},
	{"WithNothing", TEXT(""), TEXT("")},
};

class UserAPIEmptyPasswordTest : public UserAPITest, public ::testing::WithParamInterface<FEmptyPasswordCase>
{
};

TEST_P(UserAPIEmptyPasswordTest, LogsOnceSendsNothingAndNeverCallsBack)
{
	const FEmptyPasswordCase& Case = GetParam();
	Service.ScriptAnswer("LoginUser", ReadFixture("LoginUser.json"));
	Service.ScriptAnswer("User", ReadFixture("User.json"));
	FOutputDeviceCapture Log;
	TSharedRef<int32> LoginCalls = MakeShared<int32>(0);

	Users.Login(Case.Email, TEXT(""), Case.Username, [LoginCalls](const FLoginUserResponse&, bool) { ++*LoginCalls; });
	// A request sent after it reaches the service after anything the login could have sent.
	EXPECT_EQ(SendAndCount(Users, Profile), 1);

	EXPECT_EQ(*LoginCalls, 0);
	// Only the profile request reached the service, so the login sent nothing.
	const std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
	ASSERT_EQ(Requests.size(), 1u);
	EXPECT_EQ(FFakeAdService::ReadOperationName(Requests[0].Body), "User");

	TArray<FCapturedLogLine> Lines;
	// Only LogTemp lines count; lines of any other category are left out.
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == FName(TEXT("LogTemp")))
		{
			Lines.Add(Line);
		}
	}
	// Exactly one LogTemp line, at Error verbosity, with this exact text.
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Lines[0].Message.Equals(TEXT("Password is empty"), ESearchCase::CaseSensitive));
}

INSTANTIATE_TEST_SUITE_P(Logins, UserAPIEmptyPasswordTest, ::testing::ValuesIn(EmptyPasswordCases),
						 [](const ::testing::TestParamInfo<FEmptyPasswordCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(UserAPITest, LoginDecodesTheDelegatedToken)
{
	Service.ScriptAnswer("LoginUser", ReadFixture("LoginUser.json"));
	const FOutcome<FLoginUserResponse> Outcome = Run<FLoginUserResponse>(
		[this](const TFunction<void(const FLoginUserResponse&, bool)>& Callback)
		{ Users.Login(TEXT("mara.lindqvist@example.com"), TEXT("s3cret"), TEXT(""), Callback); });

	EXPECT_EQ(Outcome.Calls, 1);
	ASSERT_TRUE(Outcome.bSuccess);
	const FDelegatedTokenData& Token = Outcome.Value.LoginUser;
	EXPECT_EQ(Token.gameId, TEXT("4b8f2c1e-7d3a-4e59-9a61-2f0c8d5b7e13"));
	// Only the two ends of the token are compared, checking that the fixture's token passes
	// through unchanged.
	EXPECT_TRUE(Token.jwt.StartsWith(TEXT("eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9."), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Token.jwt.EndsWith(TEXT(".c2lnbmF0dXJl"), ESearchCase::CaseSensitive));
	ASSERT_EQ(Token.scopes.Num(), 2);
	// The scope strings in the answer map to enum values, and their order is kept.
	EXPECT_EQ(Token.scopes[0], EVantScope::jwt_get_token);
	EXPECT_EQ(Token.scopes[1], EVantScope::user_all);
	EXPECT_EQ(Token.userId, TEXT("5e7a9c1b-3d5f-4b7d-9f1a-2c4e6a8c0e37"));
	EXPECT_EQ(Token.validUntil, TEXT("2025-07-01T12:00:00.000Z"));
}

TEST_F(UserAPITest, ProfileFillsTheSelectedFieldsAndLeavesTheOthersAtTheirDefaults)
{
	Service.ScriptAnswer("User", ReadFixture("User.json"));
	const FOutcome<FUserResponse> Outcome = Run<FUserResponse>(
		[this](const TFunction<void(const FUserResponse&, bool)>& Callback) { Users.Profile(Callback); });

	EXPECT_EQ(Outcome.Calls, 1);
	ASSERT_TRUE(Outcome.bSuccess);
	const FUserDatas& User = Outcome.Value.User;
	EXPECT_EQ(User.UserId, TEXT("5e7a9c1b-3d5f-4b7d-9f1a-2c4e6a8c0e37"));
	EXPECT_EQ(User.Email, TEXT("mara.lindqvist@example.com"));
	EXPECT_EQ(User.Data.FirstName, TEXT("Mara"));
	EXPECT_EQ(User.Data.LastName, TEXT("Lindqvist"));
	EXPECT_EQ(User.ExternalAccounts.DiscordId, TEXT("mara#4821"));
	EXPECT_EQ(User.ExternalAccounts.SteamId, TEXT("76561198012345678"));
	EXPECT_EQ(User.ExternalAccounts.TwitterId, TEXT("@maradrives"));
	EXPECT_EQ(User.Image.Url, TEXT("https://cdn.example.com/users/5e7a9c1b/avatar.png"));
	EXPECT_EQ(User.Stats.Games, TEXT("3"));

	// These fields are not selected by the User document, so they keep their struct defaults:
	// empty strings, false, no scopes and the GAMER role.
	EXPECT_TRUE(User.OrgId.IsEmpty());
	EXPECT_FALSE(User.IsActive);
	EXPECT_TRUE(User.WalletAddress.IsEmpty());
	EXPECT_FALSE(User.Verified.IsEmail);
	EXPECT_EQ(User.Scopes.Num(), 0);
	EXPECT_EQ(User.Role, EUserRoles::GAMER);
	EXPECT_TRUE(User.Image.Name.IsEmpty());
	EXPECT_TRUE(User.Image.FileId.IsEmpty());
}

TEST_F(UserAPITest, UserSearchDecodesThePageOfUsers)
{
	Service.ScriptAnswer("UserSearch", ReadFixture("UserSearch.json"));
	const FOutcome<FUsersResponse> Outcome =
		Run<FUsersResponse>([this](const TFunction<void(const FUsersResponse&, bool)>& Callback)
							{ Users.UserSearch(TEXT("a"), Callback); });

	EXPECT_EQ(Outcome.Calls, 1);
	ASSERT_TRUE(Outcome.bSuccess);
	const FUsersData& Page = Outcome.Value.UserSearch;
	// Limit is decoded as a number, and an empty NextToken comes through as empty.
	EXPECT_EQ(Page.Limit, 20);
	EXPECT_TRUE(Page.NextToken.IsEmpty());
	ASSERT_EQ(Page.Items.Num(), 2);
	EXPECT_EQ(Page.Items[0].UserId, TEXT("5e7a9c1b-3d5f-4b7d-9f1a-2c4e6a8c0e37"));
	EXPECT_EQ(Page.Items[0].Data.LastName, TEXT("Lindqvist"));
	EXPECT_EQ(Page.Items[0].Stats.Games, TEXT("3"));
	EXPECT_EQ(Page.Items[1].Email, TEXT("jonas.weber@example.com"));
	EXPECT_EQ(Page.Items[1].ExternalAccounts.SteamId, TEXT("76561198087654321"));
	EXPECT_EQ(Page.Items[1].Stats.Games, TEXT("1"));
}

TEST_F(UserAPITest, FailedAnswersReachTheCallerAsDefaultStructuresAndFalse)
{
	// One failure is a GraphQL error document; the other is an HTTP 500 status whose body is the
	// valid login fixture.
	Service.ScriptAnswer("UserSearch", ReadFixture("GraphQLErrors.json"));
	Service.ScriptResponse("LoginUser", FFakeAdService::Status(500, ReadFixture("LoginUser.json")));

	const FOutcome<FUsersResponse> Search =
		Run<FUsersResponse>([this](const TFunction<void(const FUsersResponse&, bool)>& Callback)
							{ Users.UserSearch(TEXT("mara"), Callback); });
	EXPECT_EQ(Search.Calls, 1);
	EXPECT_FALSE(Search.bSuccess);
	// A failed search yields a default structure: no items and a limit of 0.
	EXPECT_EQ(Search.Value.UserSearch.Items.Num(), 0);
	EXPECT_EQ(Search.Value.UserSearch.Limit, 0);

	const FOutcome<FLoginUserResponse> Login = Run<FLoginUserResponse>(
		[this](const TFunction<void(const FLoginUserResponse&, bool)>& Callback)
		{ Users.Login(TEXT("mara.lindqvist@example.com"), TEXT("s3cret"), TEXT("mara_l"), Callback); });
	EXPECT_EQ(Login.Calls, 1);
	EXPECT_FALSE(Login.bSuccess);
	EXPECT_TRUE(Login.Value.LoginUser.jwt.IsEmpty());
	EXPECT_EQ(Login.Value.LoginUser.scopes.Num(), 0);
}

TEST_F(UserAPITest, SetAPISendsThroughTheNewTransportAndCopiesShareTheirs)
{
	Service.ScriptAnswer("User", ReadFixture("User.json"));
	// A second API with its own key and login token, on the same fake service, so both requests
	// can be told apart.
	API Other(TEXT("other-api-key"), ToF(PrivateKeyBody()), EAPIEnv::PROD);
	Other.SetURL(ToF(Service.GetEndpoint()));
	Other.SetAuthToken(TEXT("other-login"));

	// The copy is taken before SetAPI and goes on sending with the original key and no login
	// token, as Requests[1] shows.
	UserAPI Copy = Users;
	Users.SetAPI(Other);
	EXPECT_EQ(SendAndCount(Users, Profile), 1);
	EXPECT_EQ(SendAndCount(Copy, Profile), 1);

	// SendAndCount waits for each answer, so the requests are recorded in the order they were
	// sent.
	const std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
	ASSERT_EQ(Requests.size(), 2u);
	const FFakeAdTokenCheck Switched = Service.VerifyAuthorization(Requests[0]);
	EXPECT_TRUE(Switched.bSignatureValid);
	EXPECT_EQ(Switched.APIKey, "other-api-key");
	EXPECT_EQ(Switched.AuthToken, "other-login");
	const FFakeAdTokenCheck Kept = Service.VerifyAuthorization(Requests[1]);
	EXPECT_EQ(Kept.APIKey, "test-api-key");
	EXPECT_EQ(Kept.AuthToken, "");
}
} // namespace
