#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "TextureRenderTarget.generated.h"

class FTextureRenderTargetResource;

/** A texture that is drawn into rather than loaded. */
UCLASS(Abstract)
class UTextureRenderTarget : public UTexture
{
	GENERATED_BODY()

public:
	UTextureRenderTarget();

	/** The surface drawn into; null until the target has a size. */
	FTextureRenderTargetResource* GameThread_GetRenderTargetResource() const;
};
