#include "Formats/BmpImageWrapper.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int64 FileHeaderSize = 14;
constexpr int64 InfoHeaderSize = 40;
constexpr uint32 CompressionRGB = 0;
constexpr uint32 CompressionBitFields = 3;

uint16 ReadUInt16(const uint8* Bytes)
{
	return static_cast<uint16>(Bytes[0] | (Bytes[1] << 8));
}

uint32 ReadUInt32(const uint8* Bytes)
{
	return static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) |
		   (static_cast<uint32>(Bytes[2]) << 16) | (static_cast<uint32>(Bytes[3]) << 24);
}
} // namespace

bool FBmpImageWrapper::FChannelMask::Set(uint32 InMask)
{
	Mask = InMask;
	Shift = InMask == 0 ? 0 : std::countr_zero(InMask);
	Bits = std::popcount(InMask);
	// Only contiguous masks are meaningful: the bits above the lowest one must run without a gap.
	return InMask == 0 || std::countr_one(InMask >> Shift) == Bits;
}

uint8 FBmpImageWrapper::FChannelMask::Extract(uint32 Pixel, uint8 Missing) const
{
	if (Bits == 0)
	{
		return Missing;
	}
	const uint32 Value = (Pixel & Mask) >> Shift;
	if (Bits >= 8)
	{
		return static_cast<uint8>(Value >> (Bits - 8));
	}
	const uint32 MaxValue = (1u << Bits) - 1;
	return static_cast<uint8>((Value * 255 + MaxValue / 2) / MaxValue);
}

bool FBmpImageWrapper::LoadHeader()
{
	const uint8* Data = CompressedData.GetData();
	const int64 Size = CompressedData.Num();
	if (Size < FileHeaderSize + InfoHeaderSize || Data[0] != 'B' || Data[1] != 'M')
	{
		return false;
	}
	PixelOffset = ReadUInt32(Data + 10);
	const int64 HeaderSize = ReadUInt32(Data + 14);
	if (HeaderSize != 40 && HeaderSize != 52 && HeaderSize != 56 && HeaderSize != 108 && HeaderSize != 124)
	{
		return false;
	}
	const int64 InWidth = static_cast<int32>(ReadUInt32(Data + 18));
	const int64 InHeight = static_cast<int32>(ReadUInt32(Data + 22));
	const uint16 Planes = ReadUInt16(Data + 26);
	const uint16 BitCount = ReadUInt16(Data + 28);
	const uint32 Compression = ReadUInt32(Data + 30);

	bTopDown = InHeight < 0;
	if (Planes != 1 || !IsSupportedSize(InWidth, bTopDown ? -InHeight : InHeight))
	{
		return false;
	}
	Width = InWidth;
	Height = bTopDown ? -InHeight : InHeight;

	int64 HeaderEnd = FileHeaderSize + HeaderSize;
	bBitFields = Compression == CompressionBitFields;
	if (Compression == CompressionRGB && (BitCount == 24 || BitCount == 32))
	{
		// The fourth byte of an uncompressed 32-bit pixel is reserved, not alpha.
		Format = ERGBFormat::BGRA;
	}
	else if (bBitFields && BitCount == 32)
	{
		// The colour masks follow a BITMAPINFOHEADER and are part of every later header; alpha only of the later ones.
		const int64 MasksOffset = FileHeaderSize + InfoHeaderSize;
		HeaderEnd = std::max<int64>(HeaderEnd, MasksOffset + 12);
		if (Size < HeaderEnd || !Red.Set(ReadUInt32(Data + MasksOffset)) ||
			!Green.Set(ReadUInt32(Data + MasksOffset + 4)) || !Blue.Set(ReadUInt32(Data + MasksOffset + 8)) ||
			!Alpha.Set(HeaderSize >= 56 ? ReadUInt32(Data + MasksOffset + 12) : 0))
		{
			return false;
		}
		Format = ERGBFormat::BGRA;
	}
	else
	{
		return false;
	}

	BytesPerPixel = BitCount / 8;
	BitDepth = 8;
	RowStride = (Width * BitCount + 31) / 32 * 4;
	// The last row need not carry its padding.
	const int64 PixelsEnd = PixelOffset + RowStride * (Height - 1) + Width * BytesPerPixel;
	return PixelOffset >= HeaderEnd && PixelsEnd <= Size;
}

bool FBmpImageWrapper::DecodeBGRA8(TArray<uint8>& OutPixels)
{
	OutPixels.SetNumUninitialized(static_cast<int32>(Width * Height * 4));
	uint8* Out = OutPixels.GetData();
	for (int64 Row = 0; Row < Height; ++Row)
	{
		const int64 SourceRow = bTopDown ? Row : Height - 1 - Row;
		const uint8* In = CompressedData.GetData() + PixelOffset + SourceRow * RowStride;
		for (int64 Column = 0; Column < Width; ++Column, In += BytesPerPixel, Out += 4)
		{
			if (bBitFields)
			{
				const uint32 Pixel = ReadUInt32(In);
				Out[0] = Blue.Extract(Pixel, 0);
				Out[1] = Green.Extract(Pixel, 0);
				Out[2] = Red.Extract(Pixel, 0);
				Out[3] = Alpha.Extract(Pixel, 0xFF);
			}
			else
			{
				Out[0] = In[0];
				Out[1] = In[1];
				Out[2] = In[2];
				Out[3] = 0xFF;
			}
		}
	}
	return true;
}
