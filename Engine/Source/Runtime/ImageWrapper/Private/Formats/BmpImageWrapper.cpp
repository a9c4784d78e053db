#include "Formats/BmpImageWrapper.h"

// One private copy of stb_image with the BMP reader alone; it reads only from memory, and refuses images larger
// than the wrapper accepts before it allocates their pixels.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_ASSERT(Expression) check(Expression)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <memory>

namespace
{
uint32 ReadUInt32(const uint8* Bytes)
{
	return static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) |
		   (static_cast<uint32>(Bytes[2]) << 16) | (static_cast<uint32>(Bytes[3]) << 24);
}

uint16 ReadUInt16(const uint8* Bytes)
{
	return static_cast<uint16>(Bytes[0] | (Bytes[1] << 8));
}

/**
 * True when the pixel rows that the header announces lie after the headers and within the file (the last row may
 * lack its padding). stb_image reads what is missing as zeros, which would show a cut-off download as black rows.
 */
bool HoldsItsPixels(const uint8* Data, int64 Size, int64 Width, int64 Height)
{
	constexpr int64 FileHeaderSize = 14;
	if (Size < FileHeaderSize + 4)
	{
		return false;
	}
	const int64 PixelOffset = ReadUInt32(Data + 10);
	const int64 HeaderSize = ReadUInt32(Data + 14);
	// An OS/2 core header keeps the bit count at 24, every later one at 28.
	const int64 BitCountOffset = HeaderSize == 12 ? 24 : 28;
	if (Size < BitCountOffset + 2)
	{
		return false;
	}
	const int64 BitCount = ReadUInt16(Data + BitCountOffset);
	const int64 RowStride = (Width * BitCount + 31) / 32 * 4;
	const int64 LastRow = (Width * BitCount + 7) / 8;
	return PixelOffset >= FileHeaderSize + HeaderSize && PixelOffset + RowStride * (Height - 1) + LastRow <= Size;
}
} // namespace

static_assert(STBI_MAX_DIMENSIONS == FImageWrapperBase::MaxDimension);

bool FBmpImageWrapper::LoadHeader()
{
	const uint8* Data = CompressedData.GetData();
	if (CompressedData.Num() < 2 || Data[0] != 'B' || Data[1] != 'M')
	{
		return false;
	}
	int InWidth = 0;
	int InHeight = 0;
	int Channels = 0;
	if (stbi_info_from_memory(Data, CompressedData.Num(), &InWidth, &InHeight, &Channels) != 1)
	{
		return false;
	}
	// The info call hands on a top-down image's height as stored: negative.
	const int64 Rows = InHeight < 0 ? -static_cast<int64>(InHeight) : InHeight;
	if (!IsSupportedSize(InWidth, Rows) || !HoldsItsPixels(Data, CompressedData.Num(), InWidth, Rows))
	{
		return false;
	}
	Width = InWidth;
	Height = Rows;
	BitDepth = 8;
	Format = ERGBFormat::BGRA;
	return true;
}

bool FBmpImageWrapper::DecodeBGRA8(TArray<uint8>& OutPixels)
{
	int InWidth = 0;
	int InHeight = 0;
	int Channels = 0;
	const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> Pixels(
		stbi_load_from_memory(CompressedData.GetData(), CompressedData.Num(), &InWidth, &InHeight, &Channels, 4),
		&stbi_image_free);
	if (!Pixels || InWidth != Width || InHeight != Height)
	{
		return false;
	}
	const int32 Count = static_cast<int32>(Width * Height * 4);
	OutPixels.SetNumUninitialized(Count);
	uint8* Out = OutPixels.GetData();
	const stbi_uc* In = Pixels.get();
	for (int32 Index = 0; Index < Count; Index += 4)
	{
		Out[Index] = In[Index + 2];
		Out[Index + 1] = In[Index + 1];
		Out[Index + 2] = In[Index];
		Out[Index + 3] = In[Index + 3];
	}
	return true;
}
