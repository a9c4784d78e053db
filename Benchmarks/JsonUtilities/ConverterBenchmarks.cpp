/*
 * Measures turning about a megabyte of generated JSON into FBenchGameResponse. It times the parse
 * into an FJsonObject tree alone, the tree-to-structure conversion alone on a tree parsed once,
 * and both together. The document is built once and widened to an FString once. All three cases
 * report the text's character count per iteration, so their rates compare directly.
 */
#include "ConverterBenchmarkTypes.h"
#include "JsonObjectConverter.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
/** About 1 MB of a game answer's "data": a game with a few thousand ad surfaces, each with nested arrays of structures.
 */
const std::string& SampleDocument()
{
	static const std::string Document = []
	{
		// The unselected array here, and each surface's null html, are keys with no matching
		// property, so the converter meets fields it must pass over.
		std::string Text =
			"{\"game\":{\"gameId\":\"game-0001\",\"name\":\"Sample\",\"unselected\":[1,2,3],\"adSurfaces\":[";
		char Buffer[1024];
		// Index 0 gives banner, width 128, scale 0.5, isGlobal false, brand-0, and content ids c-0
		// and c-1. Index 1 gives VIDEO, width 129, scale 1.5, isGlobal true, and content ids c-1
		// and c-2.
		for (int32 Index = 0; Text.size() < 1'000'000; ++Index)
		{
			std::snprintf(Buffer, sizeof(Buffer),
						  "%s{\"adSurfaceId\":\"surface-%06d\",\"adType\":\"%s\",\"width\":%d,\"scale\":%d.5,"
						  "\"isGlobal\":%s,\"html\":null,\"brand\":{\"brandId\":\"brand-%d\",\"name\":\"Brand %d\","
						  "\"logoUrl\":\"https://cdn.example/brands/%d/logo.png\"},"
						  "\"targetingTags\":[\"outdoor\",\"wall\",\"lvl-%d\"],"
						  "\"contentTags\":[{\"contentId\":\"c-%d\",\"name\":\"sports\"},{\"contentId\":\"c-%d\","
						  "\"name\":\"music\"}]}",
						  Index == 0 ? "" : ",", Index, Index % 2 ? "VIDEO" : "banner", 128 + Index % 1024, Index % 4,
						  Index % 3 ? "true" : "false", Index % 97, Index % 97, Index % 97, Index % 17, Index,
						  Index + 1);
			Text += Buffer;
		}
		Text += "]}}";
		return Text;
	}();
	return Document;
}

const FString& SampleText()
{
	static const FString Text(SampleDocument().c_str());
	return Text;
}

TSharedRef<FJsonObject> ParseSample()
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(SampleText()), Object);
	// ToSharedRef asserts on a null pointer, so a sample that fails to parse stops here, before
	// any timing.
	return Object.ToSharedRef();
}

/** The bare parse into the Json module's tree, for scale. */
void BM_ParseOnly(benchmark::State& State)
{
	const FString& Text = SampleText();
	for (auto _ : State)
	{
		TSharedPtr<FJsonObject> Object;
		const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		benchmark::DoNotOptimize(bParsed);
		benchmark::DoNotOptimize(Object);
	}
	State.SetBytesProcessed(State.iterations() * Text.Len());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

/** Only the conversion of a parsed tree into the structure; bytes are those of the text the tree came from. */
void BM_DecodeOnly(benchmark::State& State)
{
	const TSharedRef<FJsonObject> Object = ParseSample();
	int64 Surfaces = 0;
	for (auto _ : State)
	{
		FBenchGameResponse Response;
		// Response is fresh on every iteration, so its arrays are filled from empty rather than
		// appended to.
		if (!FJsonObjectConverter::JsonObjectToUStruct(Object, &Response))
		{
			State.SkipWithError("the sample did not decode");
			break;
		}
		// Kept from the last iteration and published as a counter, showing how many surfaces the
		// structure actually received.
		Surfaces = Response.Game.AdSurfaces.Num();
	}
	State.SetBytesProcessed(State.iterations() * SampleText().Len());
	State.counters["surfaces"] = static_cast<double>(Surfaces);
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

/** What an answer costs end to end: parse, then decode. */
void BM_ParseAndDecode(benchmark::State& State)
{
	const FString& Text = SampleText();
	for (auto _ : State)
	{
		TSharedPtr<FJsonObject> Object;
		// The parse result is not checked here; a failure shows up as a null Object just below.
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		FBenchGameResponse Response;
		// The validity test comes first because ToSharedRef on a null pointer asserts.
		if (!Object.IsValid() || !FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &Response))
		{
			State.SkipWithError("the sample did not parse and decode");
			break;
		}
		benchmark::DoNotOptimize(Response);
	}
	State.SetBytesProcessed(State.iterations() * Text.Len());
}
BENCHMARK(BM_ParseAndDecode)->Unit(benchmark::kMillisecond);

} // namespace
