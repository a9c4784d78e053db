#pragma once

#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget.h"
#include "TextureRenderTarget2D.generated.h"

/**
 * A 2D render target: SizeX by SizeY pixels that drawing writes and that start as, and are cleared to,
 * ClearColor. Its surface exists once it has a size (InitCustomFormat, InitAutoFormat or UpdateResource).
 */
UCLASS()
class UTextureRenderTarget2D : public UTextureRenderTarget
{
	GENERATED_BODY()

public:
	UTextureRenderTarget2D();

	UPROPERTY(EditAnywhere, Category = "TextureRenderTarget2D")
	int32 SizeX = 0;

	UPROPERTY(EditAnywhere, Category = "TextureRenderTarget2D")
	int32 SizeY = 0;

	/** The colour the surface is cleared to. */
	FLinearColor ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);

	/** The format asked for; PF_Unknown lets the target choose (PF_FloatRGBA). */
	EPixelFormat OverrideFormat = PF_Unknown;

	/** An 8-bit target holds linear values rather than sRGB-encoded ones. */
	UPROPERTY(EditAnywhere, Category = "TextureRenderTarget2D")
	bool bForceLinearGamma = true;

	/** Sets size, format and gamma and makes a new surface cleared to ClearColor; sizes must be in 1..16384. */
	void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma);
	/** Sets the size, keeping the format, and makes a new surface cleared to ClearColor. */
	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	/** A new size; the surface is remade (and cleared) only when the size changes. */
	void ResizeTarget(uint32 InSizeX, uint32 InSizeY);
	/** Remakes the surface when its size is out of date, else clears it when asked. */
	void UpdateResourceImmediate(bool bClearRenderTarget = true);

	EPixelFormat GetFormat() const;

	virtual float GetSurfaceWidth() const override { return static_cast<float>(SizeX); }
	virtual float GetSurfaceHeight() const override { return static_cast<float>(SizeY); }

protected:
	/** A surface of the current size cleared to ClearColor; null while a size is 0. */
	virtual FTextureResource* CreateResource() override;
};
