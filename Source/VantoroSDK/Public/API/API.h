#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/VantAPICredentials.h"
#include "Dom/JsonObject.h"
#include "Engine/Engine.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "JsonObjectConverter.h"
#include "Templates/Function.h"

/**
 * The transport of the service client: turns one GraphQL operation into one signed POST to the endpoint and hands
 * the decoded answer to the operation's callback, exactly once.
 */
class VANTOROSDK_API API
{
public:
	API(const FString& InAPIKey, const FString& InPrivateKey, const EAPIEnv& Env);
	API();
	API(const API& Other) = default;
	/** Wipes the key text it replaces. */
	API& operator=(const API& Other);
	/** Wipes the private key text. */
	~API();

	FString GetUrl() const { return URL; }
	void SetURL(const FString& InURL) { URL = InURL; }
	void SetAPIKey(const FString& InAPIKey) { APIKey = InAPIKey; }
	/** Wipes the key text it replaces. */
	void SetPrivateKey(const FString& InPrivateKey);
	FString GetAuthToken() const { return AuthToken; }
	void SetAuthToken(const FString& InAuthToken) { AuthToken = InAuthToken; }
	bool IsAutorized() const { return !AuthToken.IsEmpty(); }

	/** The endpoint of Env from the game config ([VantoroSDK] in DefaultGame.ini); empty for an unknown value. */
	FString GetURL(EAPIEnv Env) const;

	/** The Authorization header value; the fourth parameter is unused, the key comes from PrivateKey. */
	FString AuthorizationToken(const FString& Query, const FGraphQLVariables& Variables, const FString& InAPIKey,
							   const FString& Unused, const FString& InAuthToken);

	/** The Base64 RSA SHA-256 signature of Text, or empty on any failure. */
	FString SignQueryInput(FString& Text, const FString& InPrivateKeyPEM);

	/**
	 * Builds, signs and starts the request; the answer arrives later through Callback, exactly once, also when this
	 * object is gone by then. A plain http endpoint whose host is no loopback address is refused with an Error: the
	 * request then goes out empty to no address, and fails.
	 */
	template <typename T>
	void SendGraphQLRequest(const FString& Query, const FGraphQLVariables& Variables, const FString& OperationName,
							const TFunction<void(const T&, bool)>& Callback)
	{
		SendGraphQLRequest<T>(Query, Variables, OperationName, FString(), Callback);
	}

	/**
	 * As above, for a T whose one property is named unlike the root field that Query selects: the value of
	 * SelectedRootField in "data" is decoded into that property. An empty SelectedRootField decodes by name.
	 */
	template <typename T>
	void SendGraphQLRequest(const FString& Query, const FGraphQLVariables& Variables, const FString& OperationName,
							const FString& SelectedRootField, const TFunction<void(const T&, bool)>& Callback)
	{
		const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request =
			CreateGraphQLRequest(Query, Variables, OperationName);
		// The client may be destroyed before the answer arrives, so the completion holds nothing of it.
		auto OnGraphQLRequestComplete =
			[SelectedRootField, Callback](FHttpRequestPtr InRequest, FHttpResponsePtr InResponse, bool bSucceeded)
		{ API::HandleGraphQLResponse<T>(InRequest, InResponse, bSucceeded, SelectedRootField, Callback); };
		Request->OnProcessRequestComplete().BindLambda(MoveTemp(OnGraphQLRequestComplete));
		Request->ProcessRequest();
	}

	/**
	 * Checks the HTTP outcome, parses the body and decodes "data" into a T by name; calls Callback once. A body
	 * longer than MaxGraphQLResponseBodySize ([VantoroSDK] in the game config, 16 MiB by default) fails unread. A
	 * failure hands Callback a default T, the partly filled one freed first.
	 */
	template <typename T>
	static void HandleGraphQLResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bSucceeded,
									  const TFunction<void(const T&, bool)>& Callback)
	{
		HandleGraphQLResponse<T>(Request, Response, bSucceeded, FString(), Callback);
	}

	/**
	 * As above, but decodes the member SelectedRootField of "data" into the one property of T; when "data" has no
	 * such member the property keeps its default. An empty SelectedRootField decodes by name.
	 */
	template <typename T>
	static void HandleGraphQLResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bSucceeded,
									  const FString& SelectedRootField, const TFunction<void(const T&, bool)>& Callback)
	{
		(void)Request;
		{
			T Decoded;
			if (ReadAnswer(Response, bSucceeded, T::StaticStruct(), &Decoded, SelectedRootField))
			{
				Callback(Decoded, true);
				return;
			}
		}
		// A decode over its budget may have filled up to the budget: that memory is not held while the callback runs.
		Callback(T(), false);
	}

private:
	/** The key read from PrivateKey, kept for the requests that follow; shared by copies of this object. */
	struct FSigningKey;

	/**
	 * Fills OutStruct from the "data" object of a completed request, by name, or Struct's one property from the member
	 * SelectedRootField of "data" when that is not empty. False after showing or logging why: a failed request or a
	 * status outside 200 to 206, a body over the size limit or that is no JSON object, GraphQL errors, no "data"
	 * object, or data that does not fit Struct.
	 */
	static bool ReadAnswer(const FHttpResponsePtr& Response, bool bSucceeded, const UStruct* Struct, void* OutStruct,
						   const FString& SelectedRootField);
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateGraphQLRequest(const FString& Query,
																	   const FGraphQLVariables& Variables,
																	   const FString& OperationName);

	FString Base64EncodedAuthorizationToken(const FString& Query, const FString& CanonicalVariables,
											const FString& InAPIKey, const FSigningKey& Key,
											const FString& InAuthToken);
	/** The key for PrivateKey, read again only when the text has changed. */
	const FSigningKey& GetSigningKey();
	FString QueryInput(const FString& Query, const FString& Variables);
	FString PrivateKeyPEM(FString& Key);
	FString Base64Encode(const TArray<uint8>& Bytes);
	TArray<uint8> Base64Decode(const FString& Text);

	FString URL;
	FString APIKey;
	FString PrivateKey;
	FString AuthToken;
	TSharedPtr<FSigningKey> SigningKey;
};
