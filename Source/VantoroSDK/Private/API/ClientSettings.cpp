#include "ClientSettings.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Settings/VantoroSettingReader.h"

#include <limits>

FClientSettings FClientSettings::Load()
{
	FClientSettings Settings;
	if (GConfig == nullptr)
	{
		return Settings;
	}
	const TCHAR* const Section = TEXT("VantoroSDK");
	GetPositiveVantoroSetting(TEXT("MaxGraphQLResponseBodySize"), Settings.MaxGraphQLResponseBytes);
	GetPositiveVantoroSetting(TEXT("MaxGraphQLResponseDecodeSize"), Settings.MaxGraphQLResponseDecodeBytes);
	float Seconds = 0.0f;
	if (GConfig->GetFloat(Section, TEXT("GraphQLRequestTimeout"), Seconds, GGameIni) && Seconds > 0.0f)
	{
		Settings.GraphQLTimeoutSeconds = Seconds;
	}
	Seconds = 0.0f;
	if (GConfig->GetFloat(Section, TEXT("DownloadTimeout"), Seconds, GGameIni) && Seconds > 0.0f)
	{
		Settings.DownloadTimeoutSeconds = Seconds;
	}
	int64 CacheMiB = 0;
	if (GConfig->GetInt64(Section, TEXT("DownloadCacheLimitMiB"), CacheMiB, GGameIni) && CacheMiB > 0)
	{
		// A limit past what an int64 of bytes holds is the largest one, not a product that wrapped below zero.
		constexpr int64 BytesPerMiB = 1024 * 1024;
		Settings.DownloadCacheLimitBytes = CacheMiB > std::numeric_limits<int64>::max() / BytesPerMiB
											   ? std::numeric_limits<int64>::max()
											   : CacheMiB * BytesPerMiB;
	}
	return Settings;
}
