// Decoding a 1920 x 1080 PNG and JPEG into 8-bit BGRA: through IImageWrapper as the texture code calls it, and
// straight through the library into a buffer of its own.
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageTestEncoders.h"
#include "Modules/ModuleManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace ImageTest;

namespace
{
constexpr int32 Width = 1920;
constexpr int32 Height = 1080;

/** Smooth gradients with a little deterministic grain, so that neither codec finds it trivially compressible. */
const FRgbaImage& Picture()
{
	static const FRgbaImage Image = FRgbaImage::Make(
		Width, Height,
		[](int32 X, int32 Y)
		{
			const uint32 Grain = (static_cast<uint32>(X) * 2654435761u ^ static_cast<uint32>(Y) * 40503u) >> 28;
			return std::array<uint8, 4>{uint8(X * 255 / Width + Grain), uint8(Y * 255 / Height + Grain),
										uint8((X + Y) * 255 / (Width + Height)), 0xFF};
		});
	return Image;
}

const TArray<uint8>& Png()
{
	static const TArray<uint8> Bytes = EncodePng(Picture());
	return Bytes;
}

const TArray<uint8>& Jpeg()
{
	static const TArray<uint8> Bytes = []
	{
		FJpegOptions Options;
		Options.Quality = 85;
		Options.bFullChroma = false;
		return EncodeJpeg(Picture(), Options);
	}();
	return Bytes;
}

void DecodeThroughImageWrapper(benchmark::State& State, EImageFormat Format, const TArray<uint8>& Bytes)
{
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	for (auto _ : State)
	{
		const TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Format);
		TArray<uint8> Raw;
		if (!Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()) || !Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw))
		{
			State.SkipWithError("decoding failed");
			break;
		}
		benchmark::DoNotOptimize(Raw.GetData());
	}
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}

struct FPngMemory
{
	const uint8* Data;
	size_t Offset;
};

void ReadPngMemory(png_structp Png, png_bytep Out, png_size_t Count)
{
	FPngMemory* Memory = static_cast<FPngMemory*>(png_get_io_ptr(Png));
	std::memcpy(Out, Memory->Data + Memory->Offset, Count);
	Memory->Offset += Count;
}

void BM_PngImageWrapper(benchmark::State& State)
{
	DecodeThroughImageWrapper(State, EImageFormat::PNG, Png());
}
BENCHMARK(BM_PngImageWrapper)->Unit(benchmark::kMillisecond);

void BM_PngLibpng(benchmark::State& State)
{
	const TArray<uint8>& Bytes = Png();
	for (auto _ : State)
	{
		FPngMemory Memory{Bytes.GetData(), 0};
		png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop Info = png_create_info_struct(Png);
		png_set_read_fn(Png, &Memory, ReadPngMemory);
		png_read_info(Png, Info);
		png_set_bgr(Png);
		png_read_update_info(Png, Info);
		const size_t RowBytes = png_get_rowbytes(Png, Info);
		const std::unique_ptr<uint8[]> Pixels(new uint8[RowBytes * Height]);
		for (int32 Row = 0; Row < Height; ++Row)
		{
			png_read_row(Png, Pixels.get() + Row * RowBytes, nullptr);
		}
		png_read_end(Png, nullptr);
		png_destroy_read_struct(&Png, &Info, nullptr);
		benchmark::DoNotOptimize(Pixels.get());
	}
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);

void BM_JpegImageWrapper(benchmark::State& State)
{
	DecodeThroughImageWrapper(State, EImageFormat::JPEG, Jpeg());
}
BENCHMARK(BM_JpegImageWrapper)->Unit(benchmark::kMillisecond);

void BM_JpegLibjpeg(benchmark::State& State)
{
	const TArray<uint8>& Bytes = Jpeg();
	for (auto _ : State)
	{
		jpeg_decompress_struct Info = {};
		jpeg_error_mgr Error = {};
		Info.err = jpeg_std_error(&Error);
		jpeg_create_decompress(&Info);
		jpeg_mem_src(&Info, Bytes.GetData(), static_cast<unsigned long>(Bytes.Num()));
		jpeg_read_header(&Info, TRUE);
		Info.out_color_space = JCS_EXT_BGRA;
		jpeg_start_decompress(&Info);
		const size_t RowBytes = static_cast<size_t>(Info.output_width) * 4;
		const std::unique_ptr<uint8[]> Pixels(new uint8[RowBytes * Info.output_height]);
		while (Info.output_scanline < Info.output_height)
		{
			JSAMPROW Row = Pixels.get() + Info.output_scanline * RowBytes;
			jpeg_read_scanlines(&Info, &Row, 1);
		}
		jpeg_finish_decompress(&Info);
		jpeg_destroy_decompress(&Info);
		benchmark::DoNotOptimize(Pixels.get());
	}
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}
BENCHMARK(BM_JpegLibjpeg)->Unit(benchmark::kMillisecond);
} // namespace
