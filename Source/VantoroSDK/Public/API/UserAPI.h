#pragma once

#include "CoreMinimal.h"
#include "API/API.h"
#include "API/Data/UserAPIDataStructs.h"
#include "Templates/Function.h"

/**
 * The user operations of the service: login, the logged-in user's profile and user search. Each call sends one
 * request through the transport and reports through its callback exactly once, after it returned.
 */
class VANTOROSDK_API UserAPI
{
public:
	explicit UserAPI(API& InApi);

	/** Later calls send through InApi. */
	void SetAPI(API& InApi);

	/** The LoginUser mutation. With an empty password nothing is sent and Callback is never called. */
	void Login(const FString& Email, const FString& Password, const FString& Username,
			   const TFunction<void(const FLoginUserResponse&, bool)>& Callback);

	/** The User query: the profile of the user whose login token the transport carries. */
	void Profile(const TFunction<void(const FUserResponse&, bool)>& Callback);

	/** The UserSearch query: one page of users matching SearchTerm. */
	void UserSearch(const FString& SearchTerm, const TFunction<void(const FUsersResponse&, bool)>& Callback);

private:
	/** Not owned: the client that made this object owns the transport. */
	API* Api;
};
