/*
 * Keeps the module as a function-local static, created on first Get; every request it creates is
 * bound to the one engine its manager owns.
 */
#include "HttpModule.h"

#include "Curl/CurlHttpEngine.h"
#include "Curl/CurlHttpRequest.h"
#include "Http.h"

DEFINE_LOG_CATEGORY(LogHttp);

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Module;
	return Module;
}

FHttpModule::FHttpModule() : Manager(MakeUnique<FHttpManager>()) {}

FHttpModule::~FHttpModule() = default;

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest, ESPMode::ThreadSafe>(*Manager->Engine);
}

FHttpManager& FHttpModule::GetHttpManager()
{
	return *Manager;
}
