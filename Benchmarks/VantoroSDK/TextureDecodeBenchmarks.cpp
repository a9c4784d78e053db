// A 1920 x 1080 PNG and JPEG into a texture through CreateTextureFromImageData, beside the bare library decode of the
// same bytes into a BGRA buffer of its own.
#include "Engine/Texture2D.h"
#include "ImageTestEncoders.h"
#include "UObject/UObjectGlobals.h"
#include "Utils/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <memory>

using namespace ImageTest;

namespace
{
constexpr int32 Width = 1920;
constexpr int32 Height = 1080;

// glibc hands buffers of several megabytes back to the system on every free and faults them in afresh on the next
// use, which in a virtual machine costs more than the decode itself. An engine's allocator keeps such memory, and the
// bare decodes below reuse their one buffer anyway, so both sides run on memory the process keeps.
const bool bAllocatorKeepsMemory = mallopt(M_MMAP_THRESHOLD, 256 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;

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

void DecodeIntoTexture(benchmark::State& State, const TArray<uint8>& Bytes)
{
	if (!bAllocatorKeepsMemory)
	{
		State.SkipWithError("the allocator settings were refused");
		return;
	}
	for (auto _ : State)
	{
		UTexture2D* Texture = CreateTextureFromImageData(Bytes);
		if (Texture == nullptr)
		{
			State.SkipWithError("decoding failed");
			break;
		}
		benchmark::DoNotOptimize(Texture);
		// Frees the texture, whose 8 MB would otherwise pile up; not part of the decode.
		State.PauseTiming();
		CollectGarbage();
		State.ResumeTiming();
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

void BM_PngIntoTexture(benchmark::State& State)
{
	DecodeIntoTexture(State, Png());
}
BENCHMARK(BM_PngIntoTexture)->Unit(benchmark::kMillisecond);

void BM_PngBareLibpng(benchmark::State& State)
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
BENCHMARK(BM_PngBareLibpng)->Unit(benchmark::kMillisecond);

void BM_JpegIntoTexture(benchmark::State& State)
{
	DecodeIntoTexture(State, Jpeg());
}
BENCHMARK(BM_JpegIntoTexture)->Unit(benchmark::kMillisecond);

void BM_JpegBareLibjpeg(benchmark::State& State)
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
BENCHMARK(BM_JpegBareLibjpeg)->Unit(benchmark::kMillisecond);

/** The texture's share of the work above: creating it and filling and uploading mip 0 from decoded pixels. */
void BM_TextureFromDecodedPixels(benchmark::State& State)
{
	TArray<uint8> Pixels;
	Pixels.SetNumZeroed(Width * Height * 4);
	for (auto _ : State)
	{
		UTexture2D* Texture = UTexture2D::CreateTransient(Width, Height, PF_B8G8R8A8);
		FByteBulkData& MipData = Texture->GetPlatformData()->Mips[0].BulkData;
		std::memcpy(MipData.Lock(LOCK_READ_WRITE), Pixels.GetData(), static_cast<size_t>(Pixels.Num()));
		MipData.Unlock();
		Texture->UpdateResource();
		benchmark::DoNotOptimize(Texture);
		State.PauseTiming();
		CollectGarbage();
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}
BENCHMARK(BM_TextureFromDecodedPixels)->Unit(benchmark::kMillisecond);
} // namespace
