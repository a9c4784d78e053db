/*
 * Compares TMap with std::unordered_map on inserting int32 keys, looking up int32 keys and looking
 * up FString keys, at sizes given as the benchmark argument. Each case builds its key list once,
 * outside timing, from fixed inputs, so both containers see identical keys. Insert cases build a
 * fresh map on every iteration. Find cases fill the map once before the timed loop and then sum
 * every value found. Items processed counts keys per iteration, not distinct entries.
 */
#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace
{
// Seeded with a constant, so every run and every container gets the same sequence. Keys are full
// 32-bit random values, so a large count may repeat a key, which both containers treat as an
// overwrite.
std::vector<int32> MakeKeys(int64 Count)
{
	std::mt19937 Random(42);
	std::vector<int32> Keys(static_cast<size_t>(Count));
	for (int32& Key : Keys)
	{
		Key = static_cast<int32>(Random());
	}
	return Keys;
}

// Keys share a long common prefix and differ only in the decimal index near their end, so hashing
// and comparing them has to read almost the whole string.
std::vector<FString> MakeStringKeys(int64 Count)
{
	std::vector<FString> Keys;
	for (int64 Index = 0; Index < Count; ++Index)
	{
		Keys.push_back(FString::Printf(TEXT("https://cdn.example.com/media/%d.png"), static_cast<int32>(Index)));
	}
	return Keys;
}

// Lets std::unordered_map hash FString through the engine's GetTypeHash, the same hash TMap's
// default key functions use.
struct FStringKeyHash
{
	size_t operator()(const FString& Key) const { return GetTypeHash(Key); }
};
} // namespace

static void BM_TMapInsertInt(benchmark::State& State)
{
	const std::vector<int32> Keys = MakeKeys(State.range(0));
	for (auto _ : State)
	{
		TMap<int32, int32> Map;
		for (const int32 Key : Keys)
		{
			// Add on an existing key replaces its value, so a repeated random key leaves Num below
			// the key count.
			Map.Add(Key, Key);
		}
		benchmark::DoNotOptimize(Map.Num());
	}
	// range(0) is the key count, so items/s reads as keys inserted per second.
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_TMapInsertInt)->Arg(64)->Arg(4096)->Arg(262144);

static void BM_StdUnorderedMapInsertInt(benchmark::State& State)
{
	const std::vector<int32> Keys = MakeKeys(State.range(0));
	for (auto _ : State)
	{
		std::unordered_map<int32, int32> Map;
		for (const int32 Key : Keys)
		{
			Map[Key] = Key;
		}
		benchmark::DoNotOptimize(Map.size());
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_StdUnorderedMapInsertInt)->Arg(64)->Arg(4096)->Arg(262144);

static void BM_TMapFindInt(benchmark::State& State)
{
	const std::vector<int32> Keys = MakeKeys(State.range(0));
	TMap<int32, int32> Map;
	for (const int32 Key : Keys)
	{
		Map.Add(Key, Key);
	}
	for (auto _ : State)
	{
		int64 Sum = 0;
		for (const int32 Key : Keys)
		{
			// Every key in Keys was added above, so Find cannot return null here and the
			// dereference needs no check.
			Sum += *Map.Find(Key);
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_TMapFindInt)->Arg(64)->Arg(4096)->Arg(262144);

static void BM_StdUnorderedMapFindInt(benchmark::State& State)
{
	const std::vector<int32> Keys = MakeKeys(State.range(0));
	std::unordered_map<int32, int32> Map;
	for (const int32 Key : Keys)
	{
		Map[Key] = Key;
	}
	for (auto _ : State)
	{
		int64 Sum = 0;
		for (const int32 Key : Keys)
		{
			// As in the TMap case, every key was inserted, so find never returns end().
			Sum += Map.find(Key)->second;
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_StdUnorderedMapFindInt)->Arg(64)->Arg(4096)->Arg(262144);

// String keys as the download cache uses them: case-insensitive hashing and comparison.
static void BM_TMapFindString(benchmark::State& State)
{
	const std::vector<FString> Keys = MakeStringKeys(State.range(0));
	TMap<FString, int32> Map;
	for (size_t Index = 0; Index < Keys.size(); ++Index)
	{
		Map.Add(Keys[Index], static_cast<int32>(Index));
	}
	for (auto _ : State)
	{
		int64 Sum = 0;
		for (const FString& Key : Keys)
		{
			Sum += *Map.Find(Key);
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
// The string cases stop at 4096 keys, below the integer cases' largest size.
BENCHMARK(BM_TMapFindString)->Arg(64)->Arg(4096);

static void BM_StdUnorderedMapFindString(benchmark::State& State)
{
	const std::vector<FString> Keys = MakeStringKeys(State.range(0));
	std::unordered_map<FString, int32, FStringKeyHash> Map;
	for (size_t Index = 0; Index < Keys.size(); ++Index)
	{
		Map[Keys[Index]] = static_cast<int32>(Index);
	}
	for (auto _ : State)
	{
		int64 Sum = 0;
		for (const FString& Key : Keys)
		{
			Sum += Map.find(Key)->second;
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_StdUnorderedMapFindString)->Arg(64)->Arg(4096);
