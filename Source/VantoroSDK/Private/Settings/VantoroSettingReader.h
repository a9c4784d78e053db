#pragma once

#include "CoreMinimal.h"

/**
 * Value = the [VantoroSDK] setting Key of the game config (DefaultGame.ini) when it is there and above 0; false
 * otherwise, and Value keeps its default. The service client's and the OBJ loader's settings read their limits here.
 */
bool GetPositiveVantoroSetting(const TCHAR* Key, int64& Value);

/**
 * Bytes = the [VantoroSDK] setting Key, given in mebibytes, in bytes, when it is there and above 0; a size past what an
 * int64 of bytes holds is the largest it holds. False otherwise, and Bytes keeps its default.
 */
bool GetVantoroMiBSetting(const TCHAR* Key, int64& Bytes);
