#pragma once

#include "CoreTypes.h"
#include "HttpTestHeader.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

/** A failure the test server stages instead of, or in the middle of, a well-formed answer. */
enum class EHttpTestFault : uint8
{
	None,
	/** Closes the connection without sending a byte. */
	DropConnection,
	/** Sends the head with the full Content-Length and the first half of Body, then resets the connection. */
	ResetMidBody,
	/** Sends RawReply byte for byte in place of an answer built from the fields, then closes. */
	RawReply,
};

/** What a scripted handler answers. */
struct FHttpTestResponse
{
	int32 Status = 200;
	/** Sent in this order after the server's own fields; a Content-Type here replaces the default. */
	std::vector<FHttpTestHeader> Headers;
	std::string Body;
	/** When non-zero, the body is this many filler bytes made while sending, and Body is ignored. */
	uint64 GeneratedBodyBytes = 0;
	/** Sends the body with chunked transfer coding, so that no Content-Length announces its size. */
	bool bChunked = false;
	/** Waits this long before answering; a stopping server cuts the wait short. */
	std::chrono::milliseconds Delay{0};
	/** When non-zero, the body goes out one byte at a time, each after a pause this long. */
	std::chrono::milliseconds BytePause{0};
	EHttpTestFault Fault = EHttpTestFault::None;
	std::string RawReply;

	static FHttpTestResponse Text(int32 Status, std::string Body)
	{
		FHttpTestResponse Response;
		Response.Status = Status;
		Response.Body = std::move(Body);
		return Response;
	}

	static FHttpTestResponse Fail(EHttpTestFault Fault)
	{
		FHttpTestResponse Response;
		Response.Fault = Fault;
		return Response;
	}
};
