/*
 * Measures the Json module parsing a generated document of about a megabyte into an FJsonObject
 * tree, with and without the text copy and the tree teardown timed. It compares that with
 * rapidjson parsing the same text as UTF-16 and as UTF-8, and with writing the parsed tree back
 * out in pretty and condensed form. The document is built once as UTF-8 and widened once to an
 * FString, and every case reuses those statics. Parse cases report input characters per iteration;
 * write cases report the characters they actually produced.
 */
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

namespace
{
/**
 * About 1 MB of JSON shaped like a game-data answer: a few thousand objects with ids, names, numbers,
 * booleans, nested arrays and objects, and some escaped and non-ASCII text.
 */
const std::string& SampleDocument()
{
	// The loop appends whole objects until the text reaches a million bytes, so the result is
	// slightly over that and never cut mid-object.
	static const std::string Document = [] {
		std::string Text = "{\"data\":{\"Game\":{\"id\":\"game-0001\",\"name\":\"Sample\",\"adSpaces\":[";
		char Buffer[512];
		for (int32 Index = 0; Text.size() < 1'000'000; ++Index)
		{
			// Index 0 produces space-000000 with no leading comma, width 128, height 0.000, active
			// false and rate 0.1. Index 1 gets a leading comma, width 129, active true and rate
			// 0.2.
			std::snprintf(Buffer, sizeof(Buffer),
				"%s{\"id\":\"space-%06d\",\"name\":\"Banner \\\"%d\\\" \\u00e9t\\u00e9\",\"width\":%d,"
				"\"height\":%.3f,\"active\":%s,\"tags\":[\"outdoor\",\"wall\",\"lvl-%d\"],"
				"\"position\":[%d.5,%d.25,-%d.125],\"owner\":null,"
				"\"config\":{\"type\":\"IMAGE\",\"interactive\":false,\"rate\":0.%d}}",
				Index == 0 ? "" : ",", Index, Index, 128 + Index % 1024, 0.75 * Index, Index % 3 ? "true" : "false",
				Index % 17, Index, Index * 3, Index % 101, Index % 1000 + 1);
			Text += Buffer;
		}
		Text += "]}}}";
		return Text;
	}();
	return Document;
}

const FString& SampleText()
{
	static const FString Text(SampleDocument().c_str());
	return Text;
}

// Leaves the pointer null if parsing fails. The writer cases call ToSharedRef on the result, which
// needs a valid object.
TSharedPtr<FJsonObject> ParseSample()
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(SampleText()), Object);
	return Object;
}

void BM_DeserializeObject(benchmark::State& State)
{
	const FString& Text = SampleText();
	for (auto _ : State)
	{
		TSharedPtr<FJsonObject> Object;
		// Both building the tree and freeing it, when Object leaves scope at the end of the body,
		// are inside the timed region.
		const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		benchmark::DoNotOptimize(bParsed);
		benchmark::DoNotOptimize(Object);
	}
	// Len counts characters. Because the text is ASCII, this equals the UTF-8 byte count the last
	// rapidjson case reports, so the rates compare directly.
	State.SetBytesProcessed(State.iterations() * Text.Len());
}
BENCHMARK(BM_DeserializeObject)->Unit(benchmark::kMillisecond);

/** Only the parse and the tree building: the text copy and the freeing of the tree are not timed. */
void BM_DeserializeObjectBuildOnly(benchmark::State& State)
{
	const FString& Text = SampleText();
	for (auto _ : State)
	{
		State.PauseTiming();
		// Copy is moved into the reader so that the reader owns it. Making the copy while timing
		// is paused keeps that string allocation out of the measurement.
		FString Copy(Text);
		State.ResumeTiming();
		TSharedPtr<FJsonObject> Object;
		const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(MoveTemp(Copy)), Object);
		benchmark::DoNotOptimize(bParsed);
		State.PauseTiming();
		// Freeing the tree explicitly while paused keeps its destruction untimed, since the scope
		// would otherwise free it inside the timed region.
		Object.Reset();
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * Text.Len());
}
BENCHMARK(BM_DeserializeObjectBuildOnly)->Unit(benchmark::kMillisecond);

/** The library alone on the same UTF-16 text, building its own DOM. */
void BM_RapidJsonParseUtf16(benchmark::State& State)
{
	const FString& Text = SampleText();
	for (auto _ : State)
	{
		// Parse receives the FString's null-terminated buffer directly, which compiles only where
		// TCHAR is char16_t.
		rapidjson::GenericDocument<rapidjson::UTF16<char16_t>> Document;
		Document.Parse(*Text);
		benchmark::DoNotOptimize(Document.HasParseError());
	}
	State.SetBytesProcessed(State.iterations() * Text.Len());
}
BENCHMARK(BM_RapidJsonParseUtf16)->Unit(benchmark::kMillisecond);

/** The library alone on the UTF-8 bytes, its fastest path. */
void BM_RapidJsonParseUtf8(benchmark::State& State)
{
	const std::string& Text = SampleDocument();
	for (auto _ : State)
	{
		rapidjson::Document Document;
		// Passing the length lets rapidjson parse by size instead of scanning for the terminator.
		Document.Parse(Text.data(), Text.size());
		benchmark::DoNotOptimize(Document.HasParseError());
	}
	State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Text.size()));
}
BENCHMARK(BM_RapidJsonParseUtf8)->Unit(benchmark::kMillisecond);

void BM_PrettyWrite(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Object = ParseSample();
	// Summed from each output's real length, because the written text differs in size from the
	// input and between the two print policies.
	int64_t Written = 0;
	for (auto _ : State)
	{
		FString Out;
		// The default writer factory uses the pretty print policy, adding the indentation and line
		// breaks that the condensed case omits.
		FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<>::Create(&Out));
		Written += Out.Len();
		benchmark::DoNotOptimize(Out);
	}
	State.SetBytesProcessed(Written);
}
BENCHMARK(BM_PrettyWrite)->Unit(benchmark::kMillisecond);

void BM_CondensedWrite(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Object = ParseSample();
	int64_t Written = 0;
	for (auto _ : State)
	{
		FString Out;
		FJsonSerializer::Serialize(
			Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
		Written += Out.Len();
		benchmark::DoNotOptimize(Out);
	}
	State.SetBytesProcessed(Written);
}
BENCHMARK(BM_CondensedWrite)->Unit(benchmark::kMillisecond);
} // namespace
