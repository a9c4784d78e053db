#include "HttpSettings.h"

#if __has_include("Misc/ConfigCacheIni.h")
#include "Misc/ConfigCacheIni.h"
#define TEMP_HAS_CONFIG 1
#endif

#include <limits>

#ifdef TEMP_HAS_CONFIG
namespace
{
const TCHAR* const Section = TEXT("HTTP");

void ReadPositive(const TCHAR* Key, double& InOutValue)
{
	double Value = 0.0;
	if (GConfig && GConfig->GetDouble(Section, Key, Value, GEngineIni) && Value > 0.0)
	{
		InOutValue = Value;
	}
}
} // namespace
#endif

FHttpSettings FHttpSettings::Load()
{
	FHttpSettings Settings;
#ifdef TEMP_HAS_CONFIG
	ReadPositive(TEXT("HttpConnectionTimeout"), Settings.ConnectTimeoutSeconds);
	ReadPositive(TEXT("HttpActivityTimeout"), Settings.ActivityTimeoutSeconds);
	ReadPositive(TEXT("FlushTimeLimit"), Settings.FlushTimeLimitSeconds);

	int64 MaxBody = 0;
	if (GConfig && GConfig->GetInt64(Section, TEXT("MaxResponseBodySize"), MaxBody, GEngineIni) && MaxBody > 0)
	{
		// Bodies are held in one TArray, whose size is an int32.
		Settings.MaxResponseBodyBytes = std::min<int64>(MaxBody, std::numeric_limits<int32>::max());
	}
	if (GConfig)
	{
		GConfig->GetString(Section, TEXT("ExtraCACertFile"), Settings.ExtraCACertFile, GEngineIni);
	}
#endif
	return Settings;
}
