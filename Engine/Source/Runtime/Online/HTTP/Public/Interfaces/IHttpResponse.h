#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HttpFwd.h"
#include "Interfaces/IHttpBase.h"

/** The answer to a request that reached its server. Immutable once handed to the completion delegate. */
class IHttpResponse : public IHttpBase
{
public:
	/** The HTTP status code as the server sent it. */
	virtual int32 GetResponseCode() const = 0;

	/** The body decoded as UTF-8; ill-formed sequences become U+FFFD. */
	virtual FString GetContentAsString() const = 0;

	/** The body bytes exactly as received. */
	virtual const TArray<uint8>& GetContent() const = 0;

	/** The Content-Length header's value; 0 where none came (a chunked answer) or it is not one number. The body's size is GetContent().Num(). */
	virtual uint64 GetContentLength() const = 0;
};
