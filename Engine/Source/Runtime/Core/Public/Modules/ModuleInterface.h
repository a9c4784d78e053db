#pragma once

#include "CoreTypes.h"

/** The object a module registers with IMPLEMENT_MODULE; the module manager creates, starts, shuts down and deletes it.
 */
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	/** Called once, right after the module object is created. */
	virtual void StartupModule() {}

	/** Called on every module at shutdown before any of them shuts down, in reverse order of start-up. */
	virtual void PreUnloadCallback() {}

	/** Called after the module's code was reloaded; the stand-in never reloads code. */
	virtual void PostLoadCallback() {}

	/** Called once, right before the module object is deleted. */
	virtual void ShutdownModule() {}

	virtual bool SupportsDynamicReloading() { return true; }

	/** False keeps the module loaded through UnloadModulesAtShutdown. */
	virtual bool SupportsAutomaticShutdown() { return true; }

	virtual bool IsGameModule() const { return false; }
};
