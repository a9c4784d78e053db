#include "Formats/PngImageWrapper.h"

#include <png.h>

#include <cstring>

namespace
{
struct FPngSource
{
	const uint8* Data = nullptr;
	png_size_t Size = 0;
	png_size_t Offset = 0;
};

void ReadPngData(png_structp Png, png_bytep OutBytes, png_size_t Count)
{
	FPngSource* Source = static_cast<FPngSource*>(png_get_io_ptr(Png));
	if (Count > Source->Size - Source->Offset)
	{
		png_error(Png, "Read past the end of the data");
	}
	std::memcpy(OutBytes, Source->Data + Source->Offset, Count);
	Source->Offset += Count;
}

[[noreturn]] void OnPngError(png_structp Png, png_const_charp Message)
{
	UE_LOG(LogImageWrapper, Verbose, TEXT("PNG error: %s"), UTF8_TO_TCHAR(Message));
	png_longjmp(Png, 1);
}

void OnPngWarning(png_structp, png_const_charp Message)
{
	UE_LOG(LogImageWrapper, Verbose, TEXT("PNG warning: %s"), UTF8_TO_TCHAR(Message));
}

/**
 * One libpng read of the encoded bytes. libpng reports errors by longjmp back into the function that called setjmp;
 * those functions keep everything they change in this object or in their arguments, never in their own locals.
 */
class FPngReader
{
public:
	explicit FPngReader(const TArray<uint8>& Data)
	{
		Source.Data = Data.GetData();
		Source.Size = static_cast<png_size_t>(Data.Num());
		Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
		if (Png != nullptr)
		{
			Info = png_create_info_struct(Png);
			png_set_read_fn(Png, &Source, ReadPngData);
			png_set_user_limits(Png, static_cast<png_uint_32>(FImageWrapperBase::MaxDimension),
								static_cast<png_uint_32>(FImageWrapperBase::MaxDimension));
		}
	}

	~FPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }

	FPngReader(const FPngReader&) = delete;
	FPngReader& operator=(const FPngReader&) = delete;

	bool IsValid() const { return Png != nullptr && Info != nullptr; }

	bool ReadHeader(int64& OutWidth, int64& OutHeight, int32& OutBitDepth, ERGBFormat& OutFormat)
	{
		if (setjmp(png_jmpbuf(Png)))
		{
			return false;
		}
		png_read_info(Png, Info);
		const png_byte ColorType = png_get_color_type(Png, Info);
		const bool bGray = (ColorType & PNG_COLOR_MASK_COLOR) == 0;
		const bool bAlpha = (ColorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(Png, Info, PNG_INFO_tRNS) != 0;
		OutWidth = png_get_image_width(Png, Info);
		OutHeight = png_get_image_height(Png, Info);
		OutBitDepth = png_get_bit_depth(Png, Info) == 16 ? 16 : 8;
		OutFormat = bGray && !bAlpha ? ERGBFormat::Gray : ERGBFormat::RGBA;
		return true;
	}

	bool ReadBGRA8(TArray<uint8>& OutPixels)
	{
		if (setjmp(png_jmpbuf(Png)))
		{
			return false;
		}
		png_read_info(Png, Info);
		// Palette, grey below 8 bits and tRNS become 8-bit channels; grey becomes RGB; a missing alpha becomes opaque.
		png_set_expand(Png);
		png_set_scale_16(Png);
		png_set_gray_to_rgb(Png);
		png_set_bgr(Png);
		png_set_add_alpha(Png, 0xFF, PNG_FILLER_AFTER);
		const int Passes = png_set_interlace_handling(Png);
		png_read_update_info(Png, Info);

		const png_uint_32 Rows = png_get_image_height(Png, Info);
		const png_size_t RowBytes = png_get_rowbytes(Png, Info);
		if (RowBytes != static_cast<png_size_t>(png_get_image_width(Png, Info)) * 4)
		{
			png_error(Png, "Unexpected row layout after the transformations");
		}
		const int32 RowSize = static_cast<int32>(RowBytes);
		if (Passes == 1)
		{
			// Rows are added as they decode, so truncated data fails before the whole image is touched.
			OutPixels.Reserve(RowSize * static_cast<int32>(Rows));
			for (png_uint_32 Row = 0; Row < Rows; ++Row)
			{
				const int32 Index = OutPixels.AddUninitialized(RowSize);
				png_read_row(Png, OutPixels.GetData() + Index, nullptr);
			}
		}
		else
		{
			// Each interlace pass fills in pixels of rows that earlier passes started.
			OutPixels.SetNumUninitialized(RowSize * static_cast<int32>(Rows));
			for (int Pass = 0; Pass < Passes; ++Pass)
			{
				for (png_uint_32 Row = 0; Row < Rows; ++Row)
				{
					png_read_row(Png, OutPixels.GetData() + static_cast<SIZE_T>(Row) * RowBytes, nullptr);
				}
			}
		}
		// Up to IEND, so that a file cut anywhere is refused like the other formats.
		png_read_end(Png, nullptr);
		return true;
	}

private:
	FPngSource Source;
	png_structp Png = nullptr;
	png_infop Info = nullptr;
};
} // namespace

bool FPngImageWrapper::LoadHeader()
{
	FPngReader Reader(CompressedData);
	return Reader.IsValid() && Reader.ReadHeader(Width, Height, BitDepth, Format);
}

bool FPngImageWrapper::DecodeBGRA8(TArray<uint8>& OutPixels)
{
	FPngReader Reader(CompressedData);
	return Reader.IsValid() && Reader.ReadBGRA8(OutPixels);
}
