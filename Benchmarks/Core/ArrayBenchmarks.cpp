/*
 * Times building a 1000-element TArray<int32> by repeated Add, starting from an empty array on
 * every iteration.
 */
#include "Containers/Array.h"

#include <benchmark/benchmark.h>

static void BM_ArrayAdd(benchmark::State& State)
{
	for (auto _ : State)
	{
		TArray<int32> Values;
		for (int32 Index = 0; Index < 1000; ++Index)
		{
			Values.Add(Index);
		}
		benchmark::DoNotOptimize(Values.GetData());
	}
}
BENCHMARK(BM_ArrayAdd);
