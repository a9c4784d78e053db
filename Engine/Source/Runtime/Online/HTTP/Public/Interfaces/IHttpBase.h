#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"

/** What requests and responses have in common. */
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	/** The URL the request was made for. */
	virtual const FString& GetURL() const = 0;

	/** The value of the header field named HeaderName, matched without case; empty when there is none. */
	virtual FString GetHeader(const FString& HeaderName) const = 0;
};
