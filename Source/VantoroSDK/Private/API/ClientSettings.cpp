#include "ClientSettings.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Settings/VantoroSettingReader.h"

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
	GetVantoroMiBSetting(TEXT("DownloadCacheLimitMiB"), Settings.DownloadCacheLimitBytes);
	return Settings;
}
