#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaSource.generated.h"

/** Where a media player gets its media from. */
UCLASS(Abstract, BlueprintType)
class UMediaSource : public UObject
{
	GENERATED_BODY()

public:
	/** The media's URL, e.g. "file:///Videos/Ad.mp4"; empty when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaSource")
	virtual FString GetUrl() const;

	/** Whether the source can be opened at all (its settings are complete, its file exists). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaSource")
	virtual bool Validate() const;
};
