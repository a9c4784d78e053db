/*
 * Creates transient 2D textures and reads their platform data. CreateTransient checks the size and
 * format, creates a transient object and gives it platform data with a single mip. That mip's bulk
 * data is sized to width × height × bytes per pixel. The size, mip-count and format getters return
 * zero or PF_Unknown when there is no platform data. CreateResource builds the render resource
 * from a snapshot of mip 0 and requires that mip to be unlocked.
 */
#include "Engine/Texture2D.h"

#include "TextureResource.h"
#include "UObject/Package.h"

#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogTexture, Log, All);

UTexture2D::UTexture2D() = default;

UTexture2D::~UTexture2D() = default;

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
	const int32 BytesPerPixel = GetPixelFormatBytesPerPixel(InFormat);
	// Both sizes are below 2^31 once positive, so their product fits an int64; the byte count is tested by division.
	const int64 PixelCount = InSizeX > 0 && InSizeY > 0 ? static_cast<int64>(InSizeX) * InSizeY : 0;
	// Rejects non-positive sizes, formats with no byte size, and byte totals above the int32
	// maximum. For example, 1024x1024 at 4 bytes gives 4,194,304 bytes and passes. 65536x65536 at
	// 4 bytes fails, because its 4,294,967,296 pixels exceed 2,147,483,647 / 4 = 536,870,911.
	if (PixelCount == 0 || BytesPerPixel == 0 || PixelCount > std::numeric_limits<int32>::max() / BytesPerPixel)
	{
		UE_LOG(LogTexture, Warning, TEXT("Invalid parameters specified for UTexture2D::CreateTransient()"));
		return nullptr;
	}

	UTexture2D* NewTexture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
	NewTexture->PrivatePlatformData = MakeUnique<FTexturePlatformData>();
	FTexturePlatformData& PlatformData = *NewTexture->PrivatePlatformData;
	PlatformData.SizeX = InSizeX;
	PlatformData.SizeY = InSizeY;
	PlatformData.PixelFormat = InFormat;

	FTexture2DMipMap& Mip = PlatformData.Mips.Emplace_GetRef();
	Mip.SizeX = InSizeX;
	Mip.SizeY = InSizeY;
	// The bulk data is locked only for the resize and unlocked straight after, because
	// CreateResource asserts if mip 0 is still locked.
	Mip.BulkData.Lock(LOCK_READ_WRITE);
	Mip.BulkData.Realloc(PixelCount * BytesPerPixel);
	Mip.BulkData.Unlock();
	return NewTexture;
}

int32 UTexture2D::GetSizeX() const
{
	return PrivatePlatformData ? PrivatePlatformData->SizeX : 0;
}

int32 UTexture2D::GetSizeY() const
{
	return PrivatePlatformData ? PrivatePlatformData->SizeY : 0;
}

int32 UTexture2D::GetNumMips() const
{
	return PrivatePlatformData ? PrivatePlatformData->Mips.Num() : 0;
}

EPixelFormat UTexture2D::GetPixelFormat() const
{
	return PrivatePlatformData ? PrivatePlatformData->PixelFormat : PF_Unknown;
}

FTextureResource* UTexture2D::CreateResource()
{
	if (!PrivatePlatformData || PrivatePlatformData->Mips.IsEmpty())
	{
		return nullptr;
	}
	const FTexture2DMipMap& Mip = PrivatePlatformData->Mips[0];
	checkf(!Mip.BulkData.IsLocked(), TEXT("%s: the resource was updated while mip 0 is locked"), *GetName());
	return new FTexture2DResource(Mip.SizeX, Mip.SizeY, PrivatePlatformData->PixelFormat,
								  Mip.BulkData.TakeSnapshot());
}
