// The 1920 x 1080 images the decode benchmarks share, and the bare library decodes they are measured against.
#pragma once

#include "ImageTestEncoders.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace BenchmarkImages
{
// Every decode here assumes these dimensions. DecodeWithLibpng sizes and loops over its rows by
// this Height rather than by the file header, so the encoded images have to match.
constexpr int32 Width = 1920;
constexpr int32 Height = 1080;

/** Smooth gradients with a little deterministic grain, so that neither codec finds it trivially compressible. */
inline const ImageTest::FRgbaImage& Picture()
{
	// A function-local static, built on the first call; every later call returns the same image.
	static const ImageTest::FRgbaImage Image = ImageTest::FRgbaImage::Make(
		Width, Height,
		[](int32 X, int32 Y)
		{
			// Grain is the top four bits of a hash of X and Y, so it ranges from 0 to 15 and is
			// added to the red and green gradients. The uint8 cast wraps sums past 255. For
			// example, X = 1919 gives 254 for red, and a Grain of 15 turns that into 269, stored
			// as 13.
			const uint32 Grain = (static_cast<uint32>(X) * 2654435761u ^ static_cast<uint32>(Y) * 40503u) >> 28;
			// Blue runs along the diagonal from 0 to 254, and alpha is always opaque.
			return std::array<uint8, 4>{uint8(X * 255 / Width + Grain), uint8(Y * 255 / Height + Grain),
										uint8((X + Y) * 255 / (Width + Height)), 0xFF};
		});
	return Image;
}

inline const TArray<uint8>& Png()
{
	// Encoded once on first use and shared by every PNG case, so encoding is never part of a
	// decode timing.
	static const TArray<uint8> Bytes = ImageTest::EncodePng(Picture());
	return Bytes;
}

inline const TArray<uint8>& Jpeg()
{
	// Encoded once on first use with these options, then shared by every JPEG case.
	static const TArray<uint8> Bytes = []
	{
		ImageTest::FJpegOptions Options;
		Options.Quality = 85;
		Options.bFullChroma = false;
		return ImageTest::EncodeJpeg(Picture(), Options);
	}();
	return Bytes;
}

// Read cursor over the compressed bytes, advanced by ReadPngMemory. Data must stay alive until the
// decode finishes.
struct FPngMemory
{
	const uint8* Data;
	size_t Offset;
};

inline void ReadPngMemory(png_structp Png, png_bytep Out, png_size_t Count)
{
	FPngMemory* Memory = static_cast<FPngMemory*>(png_get_io_ptr(Png));
	// libpng asks for the stream strictly in sequence, so copying from the cursor and moving it
	// forward by Count is all the callback has to do.
	std::memcpy(Out, Memory->Data + Memory->Offset, Count);
	Memory->Offset += Count;
}

/** libpng alone, into a BGRA buffer of its own. */
inline void DecodeWithLibpng(const TArray<uint8>& Bytes)
{
	FPngMemory Memory{Bytes.GetData(), 0};
	png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop Info = png_create_info_struct(Png);
	// Routes libpng's reads to ReadPngMemory, with Memory as the io pointer, instead of a file.
	png_set_read_fn(Png, &Memory, ReadPngMemory);
	png_read_info(Png, Info);
	// Swaps red and blue so the output is BGRA like the wrapper cases. png_read_update_info then
	// makes png_get_rowbytes reflect the transforms. For 8-bit RGBA at 1920 wide, that is 7680
	// bytes per row.
	png_set_bgr(Png);
	png_read_update_info(Png, Info);
	const size_t RowBytes = png_get_rowbytes(Png, Info);
	// RowBytes times Height, for example 7680 × 1080 = 8,294,400 bytes.
	const std::unique_ptr<uint8[]> Pixels(new uint8[RowBytes * Height]);
	for (int32 Row = 0; Row < Height; ++Row)
	{
		png_read_row(Png, Pixels.get() + Row * RowBytes, nullptr);
	}
	// Consumes the chunks after the image data before the read structures are freed.
	png_read_end(Png, nullptr);
	png_destroy_read_struct(&Png, &Info, nullptr);
	benchmark::DoNotOptimize(Pixels.get());
}

/** libjpeg-turbo alone, into a BGRA buffer of its own. */
inline void DecodeWithLibjpeg(const TArray<uint8>& Bytes)
{
	jpeg_decompress_struct Info = {};
	jpeg_error_mgr Error = {};
	// Installs libjpeg's standard error manager. Its default handler exits the process on a fatal
	// decode error rather than returning to this function.
	Info.err = jpeg_std_error(&Error);
	jpeg_create_decompress(&Info);
	jpeg_mem_src(&Info, Bytes.GetData(), static_cast<unsigned long>(Bytes.Num()));
	jpeg_read_header(&Info, TRUE);
	// The output colour space can only be set between reading the header and starting
	// decompression. The JCS_EXT_BGRA extension gives four bytes per pixel, matching RowBytes
	// below.
	Info.out_color_space = JCS_EXT_BGRA;
	jpeg_start_decompress(&Info);
	const size_t RowBytes = static_cast<size_t>(Info.output_width) * 4;
	const std::unique_ptr<uint8[]> Pixels(new uint8[RowBytes * Info.output_height]);
	// Each call reads one scanline into the row at the current output_scanline, which the library
	// then advances.
	while (Info.output_scanline < Info.output_height)
	{
		JSAMPROW Row = Pixels.get() + Info.output_scanline * RowBytes;
		jpeg_read_scanlines(&Info, &Row, 1);
	}
	jpeg_finish_decompress(&Info);
	jpeg_destroy_decompress(&Info);
	benchmark::DoNotOptimize(Pixels.get());
}
} // namespace BenchmarkImages
