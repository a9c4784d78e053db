#pragma once

#include "CoreMinimal.h"

class UClass;

/**
 * The widget the banners' widget components show, as a game's Widget Blueprint "WBP_AdBrowser" would be: derived
 * from the plug-in's UWebUserWidget, its design one web browser named "WebBrowser". Made once per process.
 */
UClass* GetShowcaseAdBrowserWidgetClass();
