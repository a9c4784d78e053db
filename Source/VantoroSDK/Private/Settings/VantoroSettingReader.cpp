/*
 * Reads positive integer settings from the [VantoroSDK] section of the game config, with a variant
 * that converts mebibytes to bytes.
 */
#include "Settings/VantoroSettingReader.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

#include <limits>

bool GetPositiveVantoroSetting(const TCHAR* Key, int64& Value)
{
	int64 Read = 0;
	// A value of zero or below counts as absent, and Value is left unchanged.
	if (GConfig == nullptr || !GConfig->GetInt64(TEXT("VantoroSDK"), Key, Read, GGameIni) || Read <= 0)
	{
		return false;
	}
	Value = Read;
	return true;
}

bool GetVantoroMiBSetting(const TCHAR* Key, int64& Bytes)
{
	int64 MiB = 0;
	if (!GetPositiveVantoroSetting(Key, MiB))
	{
		return false;
	}
	// Past the largest size, not a product that wrapped below zero.
	constexpr int64 BytesPerMiB = 1024 * 1024;
	// Any value above the int64 maximum divided by 1048576 becomes the int64 maximum instead of a
	// product that overflows.
	Bytes = MiB > std::numeric_limits<int64>::max() / BytesPerMiB ? std::numeric_limits<int64>::max() : MiB * BytesPerMiB;
	return true;
}
