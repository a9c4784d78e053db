/*
 * Times FString formatting, float-to-text conversion, substring replacement, and conversion
 * between TCHAR and UTF-8. The replace and conversion cases share one generated text whose length
 * scales with the benchmark argument. They report bytes as the TCHAR length times the TCHAR size,
 * except the UTF-8 decode, which counts UTF-8 bytes.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <benchmark/benchmark.h>

namespace
{
// Each repeat appends one fixed fragment that holds three colon-space pairs, an accented letter
// and a character outside the Basic Multilingual Plane. The UTF-8 conversions therefore handle
// multi-byte sequences, not only ASCII.
FString MakeText(int32 Repeats)
{
	FString Text;
	for (int32 Index = 0; Index < Repeats; ++Index)
	{
		Text += TEXT("{\"adSurfaceId\": \"abc\", \"limit\": 10, \"caf\u00e9\": \"\U0001F600\"}, ");
	}
	return Text;
}

void BM_PrintfMixed(benchmark::State& State)
{
	const FString Id(TEXT("4f1c2a9e-surface"));
	for (auto _ : State)
	{
		// Mixes a string, signed integers, a full-precision double and zero-padded hex in one
		// format, so several conversion paths run in each call.
		FString Result = FString::Printf(TEXT("%s: %d/%d/%d %.17g %02X"), *Id, 7, -1, 12, 0.1, 171);
		benchmark::DoNotOptimize(Result);
	}
}
BENCHMARK(BM_PrintfMixed);

void BM_PrintfStringOnly(benchmark::State& State)
{
	const FString Path(TEXT("/home/player/Saved/VantCache/ad_1234.png"));
	for (auto _ : State)
	{
		FString Result = FString::Printf(TEXT("Failed to load file: %s"), *Path);
		benchmark::DoNotOptimize(Result);
	}
}
BENCHMARK(BM_PrintfStringOnly);

void BM_SanitizeFloat(benchmark::State& State)
{
	double Value = 12.5;
	for (auto _ : State)
	{
		FString Result = FString::SanitizeFloat(Value);
		benchmark::DoNotOptimize(Result);
		// Stepping the value keeps every iteration's input distinct.
		Value += 0.25;
	}
}
BENCHMARK(BM_SanitizeFloat);

void BM_ReplaceColonSpace(benchmark::State& State)
{
	const FString Text = MakeText(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		// Each fragment holds three colon-space pairs, so Arg 4 makes 12 replacements and Arg 256
		// makes 768.
		FString Result = Text.Replace(TEXT(": "), TEXT(":"), ESearchCase::CaseSensitive);
		benchmark::DoNotOptimize(Result);
	}
	State.SetBytesProcessed(State.iterations() * Text.Len() * static_cast<int64>(sizeof(TCHAR)));
}
BENCHMARK(BM_ReplaceColonSpace)->Arg(4)->Arg(256);

void BM_ReplaceIgnoreCase(benchmark::State& State)
{
	const FString Text = MakeText(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		// The search case is left at Replace's default. The upper-case pattern matches the text's
		// adSurfaceId, once per fragment, only because that default ignores case.
		FString Result = Text.Replace(TEXT("ADSURFACEID"), TEXT("id"));
		benchmark::DoNotOptimize(Result);
	}
	State.SetBytesProcessed(State.iterations() * Text.Len() * static_cast<int64>(sizeof(TCHAR)));
}
BENCHMARK(BM_ReplaceIgnoreCase)->Arg(256);

void BM_TCHARToUTF8(benchmark::State& State)
{
	const FString Text = MakeText(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		benchmark::DoNotOptimize(Utf8.Get());
	}
	State.SetBytesProcessed(State.iterations() * Text.Len() * static_cast<int64>(sizeof(TCHAR)));
}
BENCHMARK(BM_TCHARToUTF8)->Arg(4)->Arg(256);

void BM_UTF8ToTCHAR(benchmark::State& State)
{
	const FString Text = MakeText(static_cast<int32>(State.range(0)));
	// Encoded once outside the loop, so only the decoding is timed.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	for (auto _ : State)
	{
		const FUTF8ToTCHAR Utf16(Utf8.Get(), Utf8.Length());
		benchmark::DoNotOptimize(Utf16.Get());
	}
	// Counted in UTF-8 bytes, the decoder's input, unlike the other conversion case.
	State.SetBytesProcessed(State.iterations() * Utf8.Length());
}
BENCHMARK(BM_UTF8ToTCHAR)->Arg(4)->Arg(256);
} // namespace
