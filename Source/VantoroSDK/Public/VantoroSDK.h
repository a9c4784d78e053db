#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

// The plug-in's module object. It holds no state: registering the module and its reflected types is all that loading
// it does.
class FVantoroSDKModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
