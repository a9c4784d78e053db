#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"

/**
 * The HTTP settings of the engine ini, section [HTTP], read when a request starts so that a change
 * applies to the next request. Missing, unparsable or non-positive values take the defaults.
 */
struct FHttpSettings
{
	/** HttpConnectionTimeout: seconds allowed for name lookup, TCP and TLS set-up. */
	double ConnectTimeoutSeconds = 30.0;
	/** HttpActivityTimeout: seconds without a single byte moving before the request fails. */
	double ActivityTimeoutSeconds = 60.0;
	/** HttpTotalTimeout: seconds a whole request may take; 0 for no limit. IHttpRequest::SetTimeout overrides it. */
	double TotalTimeoutSeconds = 0.0;
	/** MaxResponseBodySize: bytes; a longer body fails the request. */
	int64 MaxResponseBodyBytes = 256ll * 1024 * 1024;
	/** ExtraCACertFile: a PEM file trusted beside the system's CA store; empty for none. */
	FString ExtraCACertFile;
	/** FlushTimeLimit: seconds FHttpManager::Flush waits for pending requests. */
	double FlushTimeLimitSeconds = 5.0;

	static FHttpSettings Load();
};
