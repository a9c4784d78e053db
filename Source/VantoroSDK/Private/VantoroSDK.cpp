#include "VantoroSDK.h"

#include "API/DownloadRetry.h"

void FVantoroSDKModule::StartupModule() {}

void FVantoroSDKModule::ShutdownModule()
{
	// A retry ticker left behind would call into a module that is no longer there.
	VantDownloadRetry::CancelAll();
}

IMPLEMENT_MODULE(FVantoroSDKModule, VantoroSDK)
