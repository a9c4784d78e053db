#include "VantoroSDK.h"

void FVantoroSDKModule::StartupModule() {}

void FVantoroSDKModule::ShutdownModule() {}

IMPLEMENT_MODULE(FVantoroSDKModule, VantoroSDK)
