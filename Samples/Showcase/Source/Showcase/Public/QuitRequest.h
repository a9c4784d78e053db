#pragma once

#include "CoreMinimal.h"

/**
 * While it lives, SIGINT and SIGTERM end play instead of the program, so that the game still reports what it
 * measured and stops the local service it started. A second signal has its usual effect at once.
 */
class FQuitRequest
{
public:
	FQuitRequest();
	~FQuitRequest();
	FQuitRequest(const FQuitRequest&) = delete;
	FQuitRequest& operator=(const FQuitRequest&) = delete;

	bool IsRequested() const;

	/** "SIGINT" or "SIGTERM"; empty while no signal came. */
	FString GetSignalName() const;
};
