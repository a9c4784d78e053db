// A 1920 x 1080 PNG and JPEG into a texture through CreateTextureFromImageData, beside the bare library decode of the
// same bytes into a BGRA buffer of its own.
#include "BenchmarkImages.h"
#include "Engine/Texture2D.h"
#include "UObject/UObjectGlobals.h"
#include "Utils/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>

using namespace BenchmarkImages;

namespace
{
// glibc hands buffers of several megabytes back to the system on every free and faults them in afresh on the next
// use, which in a virtual machine costs more than the decode itself. An engine's allocator keeps such memory, so here
// both sides run on memory the process keeps.
const bool bAllocatorKeepsMemory = mallopt(M_MMAP_THRESHOLD, 256 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;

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

void BM_PngIntoTexture(benchmark::State& State)
{
	DecodeIntoTexture(State, Png());
}
BENCHMARK(BM_PngIntoTexture)->Unit(benchmark::kMillisecond);

void BM_PngBareLibpng(benchmark::State& State)
{
	for (auto _ : State)
	{
		DecodeWithLibpng(Png());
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
	for (auto _ : State)
	{
		DecodeWithLibjpeg(Jpeg());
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
