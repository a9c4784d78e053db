/*
 * Runs the steps every decoder shares. SetCompressed copies the encoded bytes and keeps the header
 * that LoadHeader reads only when its size is accepted. GetRaw then decodes into 8-bit BGRA alone
 * and keeps the result only when it holds exactly Width x Height x 4 bytes.
 */
#include "ImageWrapperBase.h"

DEFINE_LOG_CATEGORY(LogImageWrapper);

bool FImageWrapperBase::IsSupportedSize(int64 InWidth, int64 InHeight)
{
	return InWidth >= 1 && InHeight >= 1 && InWidth <= MaxDimension && InHeight <= MaxDimension;
}

bool FImageWrapperBase::SetCompressed(const void* InCompressedData, int64 InCompressedSize)
{
	Reset();
	// The array counts in int32, so a larger input could not be copied whole.
	if (InCompressedData == nullptr || InCompressedSize <= 0 || InCompressedSize > std::numeric_limits<int32>::max())
	{
		return false;
	}
	CompressedData.Append(static_cast<const uint8*>(InCompressedData), static_cast<int32>(InCompressedSize));
	if (!LoadHeader() || !IsSupportedSize(Width, Height))
	{
		Reset();
		return false;
	}
	return true;
}

bool FImageWrapperBase::GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData)
{
	OutRawData.Empty();
	if (CompressedData.IsEmpty() || InFormat != ERGBFormat::BGRA || InBitDepth != 8)
	{
		return false;
	}
	if (!DecodeBGRA8(OutRawData) || OutRawData.Num() != Width * Height * 4)
	{
		OutRawData.Empty();
		return false;
	}
	return true;
}

void FImageWrapperBase::Reset()
{
	CompressedData.Empty();
	Width = 0;
	Height = 0;
	BitDepth = 0;
	Format = ERGBFormat::Invalid;
}
