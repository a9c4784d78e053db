#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Texture2D.generated.h"

/** A 2D texture whose pixels live in the mips of its platform data. */
UCLASS()
class UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	UTexture2D();
	virtual ~UTexture2D() override;

	/**
	 * A texture in the transient package with one mip of InSizeX by InSizeY pixels of InFormat, zero-filled.
	 * Null (with a warning) for a size that is not positive, a format the stand-in cannot hold, or a mip whose
	 * byte count does not fit an int32.
	 */
	static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
									   const FName InName = NAME_None);

	/** The size of mip 0; 0 without platform data. */
	int32 GetSizeX() const;
	int32 GetSizeY() const;
	int32 GetNumMips() const;
	EPixelFormat GetPixelFormat() const;

	FTexturePlatformData* GetPlatformData() { return PrivatePlatformData.Get(); }
	const FTexturePlatformData* GetPlatformData() const { return PrivatePlatformData.Get(); }

	virtual float GetSurfaceWidth() const override { return static_cast<float>(GetSizeX()); }
	virtual float GetSurfaceHeight() const override { return static_cast<float>(GetSizeY()); }

protected:
	/** A copy of mip 0; its bulk data must not be locked. */
	virtual FTextureResource* CreateResource() override;

private:
	TUniquePtr<FTexturePlatformData> PrivatePlatformData;
};
