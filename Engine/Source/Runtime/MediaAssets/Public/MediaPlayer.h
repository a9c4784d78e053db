#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaPlayer.generated.h"

class UMediaSource;

/**
 * Plays media from a source. The stand-in decodes no frames: opening checks that the media exists and is in a
 * known video container (MP4/QuickTime, WebM/Matroska), and playing is a state without time.
 */
UCLASS(BlueprintType)
class UMediaPlayer : public UObject
{
	GENERATED_BODY()

public:
	/** Start playing as soon as media opens. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool PlayOnOpen = true;

	/**
	 * Opens the source's media in place of the current one; false, with the player unchanged, for a null source,
	 * one that does not validate, or media that is not a file in a known video container.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenSource(UMediaSource* MediaSource);

	/** Closes the media: nothing open, nothing playing. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	void Close();

	/** Plays the open media; false when nothing is open. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Play();

	/** Sets looping for the open media and any opened later; false when no media is open to take it now. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetLooping(bool Looping);

	/** The looping setting. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsLooping() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsPlaying() const;

	/** The URL of the open media; empty when nothing is open. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	FString GetUrl() const;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Playback")
	bool Loop = false;

private:
	FString OpenUrl;
	bool bPlaying = false;
};
