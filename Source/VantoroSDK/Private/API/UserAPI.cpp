/*
 * Sends the user operations to the service: each method builds GraphQL variables from its
 * arguments and hands a fixed document, the variables and the callback to the transport Api points
 * at, typed by the response structure it expects.
 */
#include "API/UserAPI.h"

#include "RequestVariables.h"

using namespace RequestVariables;

namespace
{
// Documents are single lines of plain ASCII without quotes or backslashes: the transport writes them into the body
// and into the signed text as they are.
const TCHAR* const LoginUserDocument =
	TEXT("mutation LoginUser($email: String, $password: String!, $username: String) { LoginUser(input: { email: "
		 "$email, password: $password, username: $username }) { gameId jwt scopes userId validUntil } }");

const TCHAR* const UserDocument =
	TEXT("query User { User { userId email data { firstName lastName } externalAccounts { discordId steamId "
		 "twitterId } image { url } stats { assets games value } } }");

const TCHAR* const UserSearchDocument =
	TEXT("query UserSearch($userSearchTerm: String!) { UserSearch(input: { userSearchTerm: $userSearchTerm }) { "
		 "items { userId email data { firstName lastName } externalAccounts { discordId steamId twitterId } image { "
		 "url } stats { assets games value } } limit nextToken } }");
} // namespace

// Api is a pointer to a transport this object does not own, so the transport must outlive it;
// SetAPI rebinds it to another.
UserAPI::UserAPI(API& InApi) : Api(&InApi) {}

void UserAPI::SetAPI(API& InApi)
{
	Api = &InApi;
}

void UserAPI::Login(const FString& Email, const FString& Password, const FString& Username,
					const TFunction<void(const FLoginUserResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables;
	AddStringIfNotEmpty(Variables, TEXT("email"), Email);
	// An empty password ends the call after the log line, with no request sent and Callback never
	// called; email and username are instead just left out when empty.
	if (Password.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("Password is empty"));
		return;
	}
	Variables.AddString(TEXT("password"), Password);
	AddStringIfNotEmpty(Variables, TEXT("username"), Username);
	Api->SendGraphQLRequest<FLoginUserResponse>(LoginUserDocument, Variables, TEXT("LoginUser"), Callback);
}

void UserAPI::Profile(const TFunction<void(const FUserResponse&, bool)>& Callback)
{
	Api->SendGraphQLRequest<FUserResponse>(UserDocument, FGraphQLVariables(), TEXT("User"), Callback);
}

void UserAPI::UserSearch(const FString& SearchTerm, const TFunction<void(const FUsersResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables;
	// The term is sent even when empty, since the document declares it as a required String!.
	Variables.AddString(TEXT("userSearchTerm"), SearchTerm);
	Api->SendGraphQLRequest<FUsersResponse>(UserSearchDocument, Variables, TEXT("UserSearch"), Callback);
}
