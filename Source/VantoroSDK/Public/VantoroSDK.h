#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

// The plug-in's module object. It holds no state: loading it registers the module and its reflected types, and
// shutting it down drops the download retries still waiting.
class FVantoroSDKModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
