/*
 * Opens media only after its source validates and its URL names a local file whose first bytes
 * match a known container. Playback is a pair of fields, OpenUrl and bPlaying, that OpenSource,
 * Play and Close change. SetLooping stores Loop whether or not anything is open.
 */
#include "MediaPlayer.h"

#include "Containers/StringConv.h"
#include "MediaAssetsPrivate.h"
#include "MediaSource.h"

#include <array>
#include <cstring>
#include <fstream>

namespace
{
const FString FileScheme(TEXT("file://"));

/** Whether the file starts like an MP4/QuickTime (an "ftyp" box) or a WebM/Matroska (EBML) file. */
bool IsKnownVideoContainer(const FString& Path)
{
	std::ifstream File(TCHAR_TO_UTF8(*Path), std::ios::binary);
	std::array<char, 8> Head{};
	// Reads at most 8 bytes. A missing or short file leaves gcount below what either check needs,
	// so it counts as unknown.
	File.read(Head.data(), Head.size());
	const std::streamsize Read = File.gcount();
	static constexpr unsigned char Ebml[] = {0x1A, 0x45, 0xDF, 0xA3};
	if (Read >= 4 && std::memcmp(Head.data(), Ebml, sizeof(Ebml)) == 0)
	{
		return true;
	}
	// These files begin with a 4-byte box size, so the "ftyp" box type sits at offset 4.
	return Read >= 8 && std::memcmp(Head.data() + 4, "ftyp", 4) == 0;
}
} // namespace

bool UMediaPlayer::OpenSource(UMediaSource* MediaSource)
{
	if (MediaSource == nullptr)
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("UMediaPlayer::OpenSource called with null media source"));
		return false;
	}
	if (!MediaSource->Validate())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("Failed to validate media source %s (%s)"), *MediaSource->GetName(),
			   *MediaSource->GetUrl());
		return false;
	}
	const FString Url = MediaSource->GetUrl();
	if (!Url.StartsWith(FileScheme, ESearchCase::CaseSensitive) ||
		!IsKnownVideoContainer(Url.RightChop(FileScheme.Len())))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("Cannot play %s: not a file in a known video container"), *Url);
		return false;
	}
	OpenUrl = Url;
	bPlaying = PlayOnOpen;
	return true;
}

void UMediaPlayer::Close()
{
	OpenUrl.Empty();
	bPlaying = false;
}

bool UMediaPlayer::Play()
{
	if (OpenUrl.IsEmpty())
	{
		return false;
	}
	bPlaying = true;
	return true;
}

bool UMediaPlayer::SetLooping(bool Looping)
{
	Loop = Looping;
	return !OpenUrl.IsEmpty();
}

bool UMediaPlayer::IsLooping() const
{
	return Loop;
}

bool UMediaPlayer::IsPlaying() const
{
	return bPlaying;
}

FString UMediaPlayer::GetUrl() const
{
	return OpenUrl;
}
