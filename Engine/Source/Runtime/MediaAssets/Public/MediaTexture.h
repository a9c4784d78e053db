#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "MediaTexture.generated.h"

class UMediaPlayer;

/**
 * A texture that shows the frames of a media player. The stand-in decodes no frames: the resource is one pixel
 * of ClearColor and the surface has no size until a frame would have given it one.
 */
UCLASS()
class UMediaTexture : public UTexture
{
	GENERATED_BODY()

public:
	/** The colour shown while there is no frame. */
	FLinearColor ClearColor = FLinearColor::Black;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	void SetMediaPlayer(UMediaPlayer* NewMediaPlayer);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	UMediaPlayer* GetMediaPlayer() const;

	virtual float GetSurfaceWidth() const override;
	virtual float GetSurfaceHeight() const override;

protected:
	virtual FTextureResource* CreateResource() override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Media")
	TObjectPtr<UMediaPlayer> MediaPlayer;
};
