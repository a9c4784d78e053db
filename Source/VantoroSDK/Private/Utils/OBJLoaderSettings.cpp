#include "OBJLoaderSettings.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

FOBJLoaderSettings FOBJLoaderSettings::Load()
{
	FOBJLoaderSettings Settings;
	if (GConfig == nullptr)
	{
		return Settings;
	}
	const TCHAR* const Section = TEXT("VantoroSDK");
	int64 Value = 0;
	if (GConfig->GetInt64(Section, TEXT("MaxModelFileSize"), Value, GGameIni) && Value > 0)
	{
		Settings.MaxModelFileBytes = Value;
	}
	Value = 0;
	if (GConfig->GetInt64(Section, TEXT("MaxModelTriangles"), Value, GGameIni) && Value > 0)
	{
		Settings.MaxModelTriangles = Value;
	}
	return Settings;
}
