/*
 * Reads the two model limits from the settings, each keeping its default unless a positive value
 * is set.
 */
#include "OBJLoaderSettings.h"

#include "Settings/VantoroSettingReader.h"

FOBJLoaderSettings FOBJLoaderSettings::Load()
{
	FOBJLoaderSettings Settings;
	GetPositiveVantoroSetting(TEXT("MaxModelFileSize"), Settings.MaxModelFileBytes);
	GetPositiveVantoroSetting(TEXT("MaxModelTriangles"), Settings.MaxModelTriangles);
	return Settings;
}
