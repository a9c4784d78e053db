/*
 * Forwards every call to the curl engine it owns; Tick ignores its delta and always returns true.
 */
#include "HttpManager.h"

#include "Curl/CurlHttpEngine.h"

FHttpManager::FHttpManager() : Engine(MakeUnique<FCurlHttpEngine>()) {}

FHttpManager::~FHttpManager() = default;

bool FHttpManager::Tick(float DeltaSeconds)
{
	(void)DeltaSeconds;
	Engine->Tick();
	return true;
}

void FHttpManager::Flush(EHttpFlushReason FlushReason)
{
	Engine->Flush(FlushReason);
}

void FHttpManager::SetRequestAddedDelegate(const FHttpManagerRequestAddedDelegate& Delegate)
{
	Engine->SetRequestAddedDelegate(Delegate);
}
