/*
 * Holds the media player to show. Having no frames, it reports a zero-sized surface and a
 * one-pixel render target cleared to ClearColor.
 */
#include "MediaTexture.h"

#include "MediaPlayer.h"
#include "TextureResource.h"

void UMediaTexture::SetMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	MediaPlayer = NewMediaPlayer;
}

UMediaPlayer* UMediaTexture::GetMediaPlayer() const
{
	return MediaPlayer;
}

float UMediaTexture::GetSurfaceWidth() const
{
	return 0.f;
}

float UMediaTexture::GetSurfaceHeight() const
{
	return 0.f;
}

FTextureResource* UMediaTexture::CreateResource()
{
	FTextureRenderTargetResource* Surface = new FTextureRenderTargetResource(1, 1, true);
	Surface->ClearToColor(ClearColor);
	return Surface;
}
