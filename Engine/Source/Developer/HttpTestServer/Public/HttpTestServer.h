#pragma once

#include "CoreTypes.h"
#include "HttpTestCertificates.h"
#include "HttpTestResponse.h"
#include "RecordedHttpRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using FHttpTestHandler = std::function<FHttpTestResponse(const FRecordedHttpRequest&)>;

/**
 * A real HTTP/1.1 server on 127.0.0.1 and a free port, for tests. It records every request before
 * answering it, so a client that has its answer always finds its request recorded, and answers with
 * scripted handlers that can also stage faults. Handlers run on the server's threads.
 */
class HTTPTESTSERVER_API FHttpTestServer
{
public:
	/** Plain HTTP. */
	FHttpTestServer();
	/** HTTPS with the server certificate and key of Certificates. */
	explicit FHttpTestServer(const FHttpTestCertificates& Certificates);
	~FHttpTestServer();

	FHttpTestServer(const FHttpTestServer&) = delete;
	FHttpTestServer& operator=(const FHttpTestServer&) = delete;

	uint16 GetPort() const;
	/** "http://127.0.0.1:<port>" or the https form, without a trailing slash. */
	std::string GetBaseUrl() const;
	/** GetBaseUrl() followed by Path, which starts with "/". */
	std::string GetUrl(const std::string& Path) const;

	/** Answers requests whose path is exactly Path, whatever the method; replaces an earlier handler. */
	void Route(const std::string& Path, FHttpTestHandler Handler);
	/** Answers requests that no route takes; until set, such requests get 404. */
	void SetFallback(FHttpTestHandler Handler);

	std::vector<FRecordedHttpRequest> GetRequests() const;
	int32 GetRequestCount() const;
	void ClearRequests();

	/** Closes the listening socket and every connection, cutting staged delays short. Idempotent. */
	void Stop();

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
