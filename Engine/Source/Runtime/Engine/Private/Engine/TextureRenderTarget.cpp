#include "Engine/TextureRenderTarget.h"

#include "TextureResource.h"

UTextureRenderTarget::UTextureRenderTarget() = default;

FTextureRenderTargetResource* UTextureRenderTarget::GameThread_GetRenderTargetResource() const
{
	// Render targets only ever make render-target resources (see the subclasses' CreateResource).
	return static_cast<FTextureRenderTargetResource*>(GetResource());
}
