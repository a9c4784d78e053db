#include "HttpSettings.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

#include <algorithm>
#include <limits>

namespace
{
const TCHAR* const Section = TEXT("HTTP");

/** About 24 days: the longest wait that curl's millisecond options can carry. */
constexpr double LongestSeconds = std::numeric_limits<int32>::max() / 1000.0;

void ReadPositive(const TCHAR* Key, double& InOutValue)
{
	double Value = 0.0;
	if (GConfig->GetDouble(Section, Key, Value, GEngineIni) && Value > 0.0)
	{
		InOutValue = std::min(Value, LongestSeconds);
	}
}
} // namespace

FHttpSettings FHttpSettings::Load()
{
	FHttpSettings Settings;
	if (!GConfig)
	{
		return Settings;
	}
	ReadPositive(TEXT("HttpConnectionTimeout"), Settings.ConnectTimeoutSeconds);
	ReadPositive(TEXT("HttpActivityTimeout"), Settings.ActivityTimeoutSeconds);
	ReadPositive(TEXT("FlushTimeLimit"), Settings.FlushTimeLimitSeconds);
	ReadPositive(TEXT("HttpTotalTimeout"), Settings.TotalTimeoutSeconds);

	int64 MaxBody = 0;
	if (GConfig->GetInt64(Section, TEXT("MaxResponseBodySize"), MaxBody, GEngineIni) && MaxBody > 0)
	{
		// A body is held in one TArray, whose size is an int32.
		Settings.MaxResponseBodyBytes = std::min<int64>(MaxBody, std::numeric_limits<int32>::max());
	}
	GConfig->GetString(Section, TEXT("ExtraCACertFile"), Settings.ExtraCACertFile, GEngineIni);
	return Settings;
}
