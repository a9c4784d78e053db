/*
 * Tracks whether a tick function is registered and enabled. Only the first registration sets
 * bTickEnabled, which becomes true if bStartWithTickEnabled is set or the flag was already on.
 */
#include "Engine/EngineBaseTypes.h"

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	bTickEnabled = bInEnabled;
}

void FTickFunction::RegisterTickFunction()
{
	if (!bRegistered)
	{
		bRegistered = true;
		bTickEnabled = bStartWithTickEnabled || bTickEnabled;
	}
}

void FTickFunction::UnRegisterTickFunction()
{
	bRegistered = false;
}
