#pragma once

#include "CoreTypes.h"
#include "HttpTestCertificates.h"
#include "HttpTestResponse.h"
#include "HttpTestServer.h"
#include "RecordedHttpRequest.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

/** What the fake service found in one request's Authorization header. */
struct FFakeAdTokenCheck
{
	/** The header value decoded ('*' back to '=') to a token text with at least two full stops-separated parts. */
	bool bWellFormed = false;
	/** The signature verified with the public key over the query input recomputed from the body. */
	bool bSignatureValid = false;
	/** The decoded token text. */
	std::string TokenText;
	std::string APIKey;
	/** The Base64 signature as it stood in the token. */
	std::string Signature;
	/** Everything after the second full stop; empty before login. */
	std::string AuthToken;
	/** The text the service expects to be signed, rebuilt from the request body. */
	std::string QueryInput;
};

/**
 * The GraphQL ad service for tests and the sample game: a real server on 127.0.0.1 (HTTP or HTTPS) that records
 * every request, answers each by its "operationName" from scripted answers, stages faults, and checks request
 * signatures the way the service does: it rebuilds the signed text from the body it received and verifies the
 * RSA SHA-256 signature with a public key.
 */
class FAKEADSERVICE_API FFakeAdService
{
public:
	/** The path the service answers on. */
	static constexpr const char* GraphQLPath = "/graphql";

	/** Plain HTTP. */
	FFakeAdService();
	/** HTTPS with the server certificate of Certificates. */
	explicit FFakeAdService(const FHttpTestCertificates& Certificates);

	FFakeAdService(const FFakeAdService&) = delete;
	FFakeAdService& operator=(const FFakeAdService&) = delete;

	/** The full endpoint URL, "http://127.0.0.1:<port>/graphql" or its https form. */
	std::string GetEndpoint() const;
	uint16 GetPort() const;

	/** Answers the operation with status 200 and Body; replaces an earlier script for it. */
	void ScriptAnswer(const std::string& OperationName, std::string Body);
	/** Answers the operation with Response, faults included; replaces an earlier script for it. */
	void ScriptResponse(const std::string& OperationName, FHttpTestResponse Response);
	/**
	 * Answers the operation's requests whose body contains BodyPart with Response, ahead of the operation's script;
	 * replaces an earlier one for the same operation and part. ClearBodyScripts drops them all.
	 */
	void ScriptResponseFor(const std::string& OperationName, const std::string& BodyPart, FHttpTestResponse Response);
	void ClearBodyScripts();
	/** Answers requests whose operation has no script (404 with an empty body until set). */
	void SetDefaultResponse(FHttpTestResponse Response);

	/**
	 * Serves downloads (asset files) on Path with Response, faults included, whatever the method; replaces an
	 * earlier answer for that path. Requests are recorded like the GraphQL ones; other paths get 404.
	 */
	void ServeFile(const std::string& Path, FHttpTestResponse Response);
	/** The full URL of a path served by ServeFile, "http://127.0.0.1:<port><Path>" or its https form. */
	std::string GetFileUrl(const std::string& Path) const;

	std::vector<FRecordedHttpRequest> GetRequests() const;
	int32 GetRequestCount() const;
	void ClearRequests();

	/** The public key (PEM, SubjectPublicKeyInfo) that VerifyAuthorization checks signatures with. */
	void SetPublicKeyPem(std::string PublicKeyPem);
	FFakeAdTokenCheck VerifyAuthorization(const FRecordedHttpRequest& Request) const;

	/** Ready-made faults. */
	static FHttpTestResponse Status(int32 Code, std::string Body = std::string());
	static FHttpTestResponse Delayed(FHttpTestResponse Response, std::chrono::milliseconds Delay);
	static FHttpTestResponse DroppedConnection();
	static FHttpTestResponse ResetMidBody(std::string Body);
	static FHttpTestResponse MalformedBody();
	/** Status 200 with ByteCount filler bytes. */
	static FHttpTestResponse OversizedBody(uint64 ByteCount);

	/** The "operationName" member of a request body, or empty when there is none. */
	static std::string ReadOperationName(const std::string& Body);
	/**
	 * The query input the signer must have signed for this body: the "query" string and the "variables" object's
	 * text as received, with the line breaks, tabs, backslashes and the other control characters the client strips
	 * removed and ": " and ", " shortened.
	 */
	static bool RebuildQueryInput(const std::string& Body, std::string& OutQueryInput);

	void Stop();

private:
	FHttpTestResponse Answer(const FRecordedHttpRequest& Request) const;
	void Install();

	mutable std::mutex Mutex;
	std::map<std::string, FHttpTestResponse> Scripts;
	/** By operation name and body part, in the order they were scripted. */
	std::vector<std::pair<std::pair<std::string, std::string>, FHttpTestResponse>> BodyScripts;
	FHttpTestResponse DefaultResponse;
	std::string PublicKeyPem;
	// Last, so that the server's threads stop before the scripts they read go away.
	FHttpTestServer Server;
};
