/*
 * Manages the lifetime of a texture's render resource. UpdateResource releases the old resource
 * and stores whatever CreateResource returns, which is null for this base class. BeginDestroy
 * releases the resource before the base class teardown runs.
 */
#include "Engine/Texture.h"

#include "TextureResource.h"

UTexture::UTexture() = default;

UTexture::~UTexture() = default;

void UTexture::UpdateResource()
{
	ReleaseResource();
	Resource.Reset(CreateResource());
}

void UTexture::ReleaseResource()
{
	Resource.Reset();
}

float UTexture::GetSurfaceWidth() const
{
	return 0.f;
}

float UTexture::GetSurfaceHeight() const
{
	return 0.f;
}

void UTexture::BeginDestroy()
{
	ReleaseResource();
	Super::BeginDestroy();
}

FTextureResource* UTexture::CreateResource()
{
	return nullptr;
}
