#include "Formats/JpegImageWrapper.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>

namespace
{
/** Bound on the decoder's own memory, which a progressive image needs for all its coefficients at once. */
constexpr long MaxWorkingMemory = 1024L * 1024 * 1024;

/** More scans than any encoder writes; each scan costs a pass over the whole image, so this bounds the work. */
constexpr int MaxScans = 500;

struct FJpegErrorManager
{
	jpeg_error_mgr Base;
	std::jmp_buf JumpBuffer;
};

// Nothing with a destructor may be alive in these frames when they jump.
[[noreturn]] void JumpOut(j_common_ptr Info)
{
	std::longjmp(reinterpret_cast<FJpegErrorManager*>(Info->err)->JumpBuffer, 1);
}

[[noreturn]] void FailJpeg(j_common_ptr Info, const TCHAR* Reason)
{
	UE_LOG(LogImageWrapper, Verbose, TEXT("JPEG error: %s"), Reason);
	JumpOut(Info);
}

[[noreturn]] void OnJpegError(j_common_ptr Info)
{
	char Message[JMSG_LENGTH_MAX] = {};
	(*Info->err->format_message)(Info, Message);
	UE_LOG(LogImageWrapper, Verbose, TEXT("JPEG error: %s"), UTF8_TO_TCHAR(Message));
	JumpOut(Info);
}

// libjpeg warns about corrupt or truncated data and decodes on with made-up pixels; such an image is refused.
void OnJpegMessage(j_common_ptr Info, int Level)
{
	if (Level < 0)
	{
		OnJpegError(Info);
	}
}

void OnJpegProgress(j_common_ptr Info)
{
	if (Info->is_decompressor && reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxScans)
	{
		FailJpeg(Info, TEXT("too many scans"));
	}
}

/**
 * One libjpeg read of the encoded bytes. libjpeg reports errors by longjmp back into the function that called setjmp;
 * those functions keep everything they change in this object or in their arguments, never in their own locals.
 */
class FJpegReader
{
public:
	explicit FJpegReader(const TArray<uint8>& InData) : Data(InData)
	{
		Info.err = jpeg_std_error(&Error.Base);
		Error.Base.error_exit = OnJpegError;
		Error.Base.emit_message = OnJpegMessage;
		Progress.progress_monitor = OnJpegProgress;
	}

	~FJpegReader() { jpeg_destroy_decompress(&Info); }

	FJpegReader(const FJpegReader&) = delete;
	FJpegReader& operator=(const FJpegReader&) = delete;

	bool ReadHeader()
	{
		if (setjmp(Error.JumpBuffer))
		{
			return false;
		}
		jpeg_create_decompress(&Info);
		Info.mem->max_memory_to_use = MaxWorkingMemory;
		Info.progress = &Progress;
		jpeg_mem_src(&Info, Data.GetData(), static_cast<unsigned long>(Data.Num()));
		jpeg_read_header(&Info, TRUE);
		// Colour conversion to BGRA exists for these; CMYK and unknown spaces are refused.
		return Info.jpeg_color_space == JCS_GRAYSCALE || Info.jpeg_color_space == JCS_YCbCr ||
			   Info.jpeg_color_space == JCS_RGB;
	}

	/** After ReadHeader succeeded. */
	bool ReadBGRA8(TArray<uint8>& OutPixels)
	{
		if (setjmp(Error.JumpBuffer))
		{
			return false;
		}
		Info.out_color_space = JCS_EXT_BGRA;
		jpeg_start_decompress(&Info);
		if (Info.output_width != Info.image_width || Info.output_height != Info.image_height ||
			Info.output_components != 4)
		{
			FailJpeg(reinterpret_cast<j_common_ptr>(&Info), TEXT("unexpected output layout"));
		}
		const int32 RowSize = static_cast<int32>(Info.output_width) * 4;
		// Rows are added as they decode, so truncated data fails before the whole image is touched.
		OutPixels.Reserve(RowSize * static_cast<int32>(Info.output_height));
		while (Info.output_scanline < Info.output_height)
		{
			const int32 Index = OutPixels.AddUninitialized(RowSize);
			JSAMPROW Row = OutPixels.GetData() + Index;
			if (jpeg_read_scanlines(&Info, &Row, 1) != 1)
			{
				FailJpeg(reinterpret_cast<j_common_ptr>(&Info), TEXT("no scanline read"));
			}
		}
		jpeg_finish_decompress(&Info);
		return true;
	}

	const jpeg_decompress_struct& GetInfo() const { return Info; }

private:
	const TArray<uint8>& Data;
	jpeg_decompress_struct Info = {};
	FJpegErrorManager Error = {};
	jpeg_progress_mgr Progress = {};
};
} // namespace

bool FJpegImageWrapper::LoadHeader()
{
	FJpegReader Reader(CompressedData);
	if (!Reader.ReadHeader())
	{
		return false;
	}
	Width = Reader.GetInfo().image_width;
	Height = Reader.GetInfo().image_height;
	BitDepth = 8;
	Format = Reader.GetInfo().jpeg_color_space == JCS_GRAYSCALE ? ERGBFormat::Gray : ERGBFormat::RGBA;
	return true;
}

bool FJpegImageWrapper::DecodeBGRA8(TArray<uint8>& OutPixels)
{
	FJpegReader Reader(CompressedData);
	return Reader.ReadHeader() && Reader.ReadBGRA8(OutPixels);
}
