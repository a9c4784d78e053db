#pragma once

#include "CoreTypes.h"
#include "HttpTestHeader.h"

#include <string>
#include <vector>

/** A request exactly as the test server received it. */
struct FRecordedHttpRequest
{
	std::string Method;
	/** The request target as sent, query included. */
	std::string Target;
	/** The decoded path without the query. */
	std::string Path;
	/** Every header field in the order it arrived. */
	std::vector<FHttpTestHeader> Headers;
	/** The body bytes after transfer decoding. */
	std::string Body;
	bool bSecure = false;

	std::string FindHeader(const std::string& Name) const { return FindHttpTestHeader(Headers, Name); }
	int32 CountHeader(const std::string& Name) const { return CountHttpTestHeader(Headers, Name); }
};
