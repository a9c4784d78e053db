#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "HttpFwd.h"
#include "Templates/UniquePtr.h"

class FCurlHttpEngine;

/** Why FHttpManager::Flush is called. */
enum class EHttpFlushReason : uint8
{
	/** Delivers what completes within the time limit; slower requests keep running. */
	Default,
	/** As Default, then cancels what is still running, so every started request has completed on return. */
	Shutdown,
};

DECLARE_DELEGATE_OneParam(FHttpManagerRequestAddedDelegate, const FHttpRequestRef& /*Request*/);

/** Owns the requests between ProcessRequest and their completion, and delivers completions on the game thread. */
class HTTP_API FHttpManager
{
public:
	FHttpManager();
	~FHttpManager();

	FHttpManager(const FHttpManager&) = delete;
	FHttpManager& operator=(const FHttpManager&) = delete;

	/** Delivers every completion that was waiting when called. Game thread only; the host calls it each frame. */
	bool Tick(float DeltaSeconds);

	/**
	 * Delivers completions until no request is pending or the time limit ([HTTP] FlushTimeLimit in the
	 * engine ini) has passed, sleeping while none is ready. Requests started by the delegates it runs are
	 * waited for too. Game thread only.
	 */
	void Flush(EHttpFlushReason FlushReason);

	/** Called on the game thread whenever ProcessRequest hands a request over, also one that cannot start. */
	void SetRequestAddedDelegate(const FHttpManagerRequestAddedDelegate& Delegate);

private:
	friend class FHttpModule;

	TUniquePtr<FCurlHttpEngine> Engine;
};
