// Decoding a 1920 x 1080 PNG and JPEG into 8-bit BGRA: through IImageWrapper as the texture code calls it, and
// straight through the library into a buffer of its own.
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "BenchmarkImages.h"
#include "Modules/ModuleManager.h"

#include <benchmark/benchmark.h>


using namespace BenchmarkImages;

namespace
{
// Loads the module once. Then, on every iteration, it creates a fresh wrapper, hands it the
// compressed bytes and asks for 8-bit BGRA, so wrapper creation is timed along with the decode. On
// the first failure it marks the run as errored and leaves the loop.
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
	// Bytes processed is the decoded size, 1920 × 1080 × 4 = 8,294,400 per iteration, not the
	// compressed size. It matches the library-only cases, so their rates compare directly.
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}

void BM_PngImageWrapper(benchmark::State& State)
{
	DecodeThroughImageWrapper(State, EImageFormat::PNG, Png());
}
BENCHMARK(BM_PngImageWrapper)->Unit(benchmark::kMillisecond);

void BM_PngLibpng(benchmark::State& State)
{
	for (auto _ : State)
	{
		// Same bytes, output format and byte count as the wrapper case, so the difference between
		// the two is the wrapper's own cost.
		DecodeWithLibpng(Png());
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
	for (auto _ : State)
	{
		// As with PNG, the JPEG bytes come from the shared static.
		DecodeWithLibjpeg(Jpeg());
	}
	State.SetBytesProcessed(State.iterations() * Width * Height * 4);
}
BENCHMARK(BM_JpegLibjpeg)->Unit(benchmark::kMillisecond);
} // namespace
