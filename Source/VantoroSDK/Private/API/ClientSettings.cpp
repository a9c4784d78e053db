#include "ClientSettings.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

FClientSettings FClientSettings::Load()
{
	FClientSettings Settings;
	if (GConfig == nullptr)
	{
		return Settings;
	}
	const TCHAR* const Section = TEXT("VantoroSDK");
	int64 MaxBytes = 0;
	if (GConfig->GetInt64(Section, TEXT("MaxGraphQLResponseBodySize"), MaxBytes, GGameIni) && MaxBytes > 0)
	{
		Settings.MaxGraphQLResponseBytes = MaxBytes;
	}
	MaxBytes = 0;
	if (GConfig->GetInt64(Section, TEXT("MaxGraphQLResponseDecodeSize"), MaxBytes, GGameIni) && MaxBytes > 0)
	{
		Settings.MaxGraphQLResponseDecodeBytes = MaxBytes;
	}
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
	return Settings;
}
