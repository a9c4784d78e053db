#include "Settings/VantoroSettingReader.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

bool GetPositiveVantoroSetting(const TCHAR* Key, int64& Value)
{
	int64 Read = 0;
	if (GConfig == nullptr || !GConfig->GetInt64(TEXT("VantoroSDK"), Key, Read, GGameIni) || Read <= 0)
	{
		return false;
	}
	Value = Read;
	return true;
}
