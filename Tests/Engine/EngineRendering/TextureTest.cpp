/*
 * Checks transient 2D textures and the byte bulk data behind their single mip. CreateTransient
 * returns either a texture in the transient package with one zero-filled mip of width times height
 * times bytes per pixel, or null for bad sizes, overflow or an unknown format. Pixels reach the
 * texture's resource only when UpdateResource copies mip 0, which must not be locked at the time.
 * The bulk data's lock rules are checked as failures that end the process.
 */
#include "Engine/Texture2D.h"
#include "TextureResource.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
struct FCreateTransientCase
{
	const char* Name;
	int32 SizeX;
	int32 SizeY;
	EPixelFormat Format;
	bool bCreated;
};

// 46341 squared alone exceeds the int32 maximum of 2147483647. 65536 by 8192 at 4 bytes is exactly
// 2^31 bytes, one byte past that maximum, while 8191 rows would still fit.
const FCreateTransientCase CreateTransientCases[] = {
	{"one pixel", 1, 1, PF_B8G8R8A8, true},
	{"two by one", 2, 1, PF_B8G8R8A8, true},
	{"wide strip", 300, 1, PF_B8G8R8A8, true},
	{"half floats", 3, 5, PF_FloatRGBA, true},
	{"zero width", 0, 4, PF_B8G8R8A8, false},
	{"zero height", 4, 0, PF_B8G8R8A8, false},
	{"negative width", -1, 4, PF_B8G8R8A8, false},
	{"negative height", 4, -2, PF_B8G8R8A8, false},
	{"both negative", -4, -4, PF_B8G8R8A8, false},
	{"mip bytes overflow int32", 46341, 46341, PF_B8G8R8A8, false},
	{"one row beyond int32 bytes", 65536, 8192, PF_B8G8R8A8, false},
	{"largest sizes", std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max(), PF_B8G8R8A8, false},
	{"unknown format", 4, 4, PF_Unknown, false},
};
} // namespace

TEST(TextureTest, CreateTransientMakesOneZeroedMipOrNothing)
{
	for (const FCreateTransientCase& Case : CreateTransientCases)
	{
		SCOPED_TRACE(Case.Name);
		UTexture2D* Texture = UTexture2D::CreateTransient(Case.SizeX, Case.SizeY, Case.Format);
		if (!Case.bCreated)
		{
			EXPECT_EQ(Texture, nullptr);
			continue;
		}
		ASSERT_NE(Texture, nullptr);
		EXPECT_EQ(Texture->GetOuter(), GetTransientPackage());
		EXPECT_TRUE(Texture->HasAnyFlags(RF_Transient));
		EXPECT_EQ(Texture->GetSizeX(), Case.SizeX);
		EXPECT_EQ(Texture->GetSizeY(), Case.SizeY);
		EXPECT_EQ(Texture->GetSurfaceWidth(), static_cast<float>(Case.SizeX));
		EXPECT_EQ(Texture->GetSurfaceHeight(), static_cast<float>(Case.SizeY));
		EXPECT_EQ(Texture->GetPixelFormat(), Case.Format);
		EXPECT_EQ(Texture->GetResource(), nullptr) << "no resource before UpdateResource";

		FTexturePlatformData* PlatformData = Texture->GetPlatformData();
		ASSERT_NE(PlatformData, nullptr);
		ASSERT_EQ(PlatformData->Mips.Num(), 1);
		FTexture2DMipMap& Mip = PlatformData->Mips[0];
		EXPECT_EQ(Mip.SizeX, Case.SizeX);
		EXPECT_EQ(Mip.SizeY, Case.SizeY);
		// Computed in int64 so that the expected size of any case cannot overflow.
		const int64 ExpectedBytes =
			static_cast<int64>(Case.SizeX) * Case.SizeY * GetPixelFormatBytesPerPixel(Case.Format);
		ASSERT_EQ(Mip.BulkData.GetBulkDataSize(), ExpectedBytes);
		// Every byte of a new mip must be zero.
		const uint8* Bytes = static_cast<const uint8*>(Mip.BulkData.Lock(LOCK_READ_ONLY));
		for (int64 Index = 0; Index < ExpectedBytes; ++Index)
		{
			ASSERT_EQ(Bytes[Index], 0) << "byte " << Index;
		}
		Mip.BulkData.Unlock();
	}
}

TEST(TextureTest, PixelsWrittenUnderALockReachTheResourceOnlyThroughUpdateResource)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(2, 1);
	ASSERT_NE(Texture, nullptr);
	FByteBulkData& BulkData = Texture->GetPlatformData()->Mips[0].BulkData;

	// Blue, green, red, alpha of two pixels, as a decoder hands them over.
	const uint8 Pixels[8] = {10, 20, 30, 255, 40, 50, 60, 128};
	// Lock returns the mip's writable storage, and Unlock must follow before the next Lock.
	void* Writable = BulkData.Lock(LOCK_READ_WRITE);
	EXPECT_TRUE(BulkData.IsLocked());
	std::memcpy(Writable, Pixels, sizeof(Pixels));
	BulkData.Unlock();
	EXPECT_FALSE(BulkData.IsLocked());

	const uint8* Readable = static_cast<const uint8*>(BulkData.Lock(LOCK_READ_ONLY));
	// Comparing with Writable after its unlock is only a pointer comparison: the same storage
	// comes back on each lock.
	EXPECT_EQ(Readable, Writable) << "the same storage on every lock";
	EXPECT_EQ(std::memcmp(Readable, Pixels, sizeof(Pixels)), 0);
	BulkData.Unlock();

	// UpdateResource copies the 8 bytes of mip 0 into the resource.
	Texture->UpdateResource();
	const FTexture2DResource* Resource = static_cast<const FTexture2DResource*>(Texture->GetResource());
	ASSERT_NE(Resource, nullptr);
	EXPECT_EQ(Resource->GetSizeX(), 2u);
	EXPECT_EQ(Resource->GetSizeY(), 1u);
	EXPECT_EQ(Resource->GetPixelFormat(), PF_B8G8R8A8);
	ASSERT_EQ(Resource->GetMipData().Num(), 8);
	EXPECT_EQ(std::memcmp(Resource->GetMipData().GetData(), Pixels, sizeof(Pixels)), 0);

	// A later write stays in the mip until the next update.
	static_cast<uint8*>(BulkData.Lock(LOCK_READ_WRITE))[0] = 99;
	BulkData.Unlock();
	// The resource keeps its copy, 10, until the next UpdateResource copies in 99.
	EXPECT_EQ(static_cast<const FTexture2DResource*>(Texture->GetResource())->GetMipData()[0], 10);
	Texture->UpdateResource();
	EXPECT_EQ(static_cast<const FTexture2DResource*>(Texture->GetResource())->GetMipData()[0], 99);
}

TEST(TextureTest, ReallocKeepsLeadingBytesAndZeroesNewOnes)
{
	FByteBulkData BulkData;
	// Bulk data with no bytes yields null from Lock.
	uint8* Bytes = static_cast<uint8*>(BulkData.Lock(LOCK_READ_WRITE));
	EXPECT_EQ(Bytes, nullptr) << "empty bulk data has no storage";
	// Realloc needs the read-write lock to be held, and it returns the resized storage.
	Bytes = static_cast<uint8*>(BulkData.Realloc(2));
	Bytes[0] = 7;
	Bytes[1] = 8;
	Bytes = static_cast<uint8*>(BulkData.Realloc(4));
	EXPECT_EQ(Bytes[0], 7);
	EXPECT_EQ(Bytes[1], 8);
	EXPECT_EQ(Bytes[2], 0);
	EXPECT_EQ(Bytes[3], 0);
	BulkData.Unlock();
	EXPECT_EQ(BulkData.GetBulkDataSize(), 4);
}

TEST(TextureDeathTest, LockMisuseIsACheckedFailure)
{
	// Each of these ends the process with its message: locking twice, unlocking with no lock held,
	// reallocating under a read-only lock, and updating while mip 0 is locked.
	EXPECT_DEATH(
		{
			FByteBulkData BulkData;
			BulkData.Lock(LOCK_READ_WRITE);
			BulkData.Lock(LOCK_READ_ONLY);
		},
		"already locked");
	EXPECT_DEATH(
		{
			FByteBulkData BulkData;
			BulkData.Unlock();
		},
		"without a lock");
	EXPECT_DEATH(
		{
			FByteBulkData BulkData;
			BulkData.Lock(LOCK_READ_ONLY);
			BulkData.Realloc(4);
		},
		"read-write lock");
	EXPECT_DEATH(
		{
			UTexture2D* Texture = UTexture2D::CreateTransient(1, 1);
			Texture->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE);
			Texture->UpdateResource();
		},
		"while mip 0 is locked");
}
