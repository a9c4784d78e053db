#include "MediaSource.h"

#include "MediaAssetsPrivate.h"

DEFINE_LOG_CATEGORY(LogMediaAssets);

// Empty URL and failed validation, so a source opens only through an override.
FString UMediaSource::GetUrl() const
{
	return FString();
}

bool UMediaSource::Validate() const
{
	return false;
}
