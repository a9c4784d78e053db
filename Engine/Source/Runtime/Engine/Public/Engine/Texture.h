#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/Texture2DMipMap.h"
#include "PixelFormat.h"
#include "Templates/UniquePtr.h"
#include "Texture.generated.h"

class FTextureResource;

/** The pixel data of a texture as the platform uses it: its size, its format and its mip levels. */
struct FTexturePlatformData
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat PixelFormat = PF_Unknown;
	TArray<FTexture2DMipMap> Mips;
};

/**
 * An image a material can sample. Its resource is what the renderer holds; UpdateResource rebuilds it from the
 * texture's current data, so pixels written into a texture reach the renderer only through UpdateResource.
 */
UCLASS(Abstract)
class UTexture : public UObject
{
	GENERATED_BODY()

public:
	UTexture();
	virtual ~UTexture() override;

	/** Rebuilds the resource from the texture's data. */
	virtual void UpdateResource();
	/** Drops the resource. */
	void ReleaseResource();
	/** The resource last built; null before the first UpdateResource. */
	FTextureResource* GetResource() const { return Resource.Get(); }

	/** The size of the surface a material samples, in pixels. */
	virtual float GetSurfaceWidth() const;
	virtual float GetSurfaceHeight() const;

	virtual void BeginDestroy() override;

protected:
	/** A new resource for the current data, or null when there is nothing to show. */
	virtual FTextureResource* CreateResource();

private:
	TUniquePtr<FTextureResource> Resource;
};
