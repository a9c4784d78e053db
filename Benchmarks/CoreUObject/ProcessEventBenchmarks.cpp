/*
 * Compares a direct C++ call of UBenchmarkTarget::Add with the same call made through
 * ProcessEvent. In one ProcessEvent case the UFunction is found once; in the other it is looked up
 * by name on every call. Each case creates one target, roots it for the run, makes a million calls
 * per iteration and unroots it after timing.
 */
#include "ProcessEventBenchmarkTypes.h"

#include "UObject/Class.h"

#include <benchmark/benchmark.h>

namespace
{
	// Calls per timed iteration, so items/s reports calls per second.
	constexpr int32 CallsPerIteration = 1000000;

	// Mirrors Add's parameter block, with the arguments in declaration order followed by the
	// return value. ProcessEvent reads and writes it through a raw pointer, so this layout must
	// match the function's parameters.
	struct FAddParms
	{
		int32 A;
		int32 B;
		int32 ReturnValue;
	};

	void BM_DirectCall(benchmark::State& State)
	{
		UBenchmarkTarget* Target = NewObject<UBenchmarkTarget>();
		// Rooting keeps the garbage collector from reclaiming the object while the benchmark holds
		// a raw pointer to it.
		Target->AddToRoot();
		for (auto _ : State)
		{
			for (int32 Index = 0; Index < CallsPerIteration; ++Index)
			{
				benchmark::DoNotOptimize(Target->Add(Index, 1));
			}
		}
		State.SetItemsProcessed(State.iterations() * CallsPerIteration);
		Target->RemoveFromRoot();
	}

	void BM_ProcessEvent(benchmark::State& State)
	{
		UBenchmarkTarget* Target = NewObject<UBenchmarkTarget>();
		Target->AddToRoot();
		UFunction* Function = Target->FindFunctionChecked(TEXT("Add"));
		// Zero-initialised once. Only A and B are rewritten before each call, and the call fills
		// ReturnValue.
		FAddParms Parms{};
		for (auto _ : State)
		{
			for (int32 Index = 0; Index < CallsPerIteration; ++Index)
			{
				Parms.A = Index;
				Parms.B = 1;
				Target->ProcessEvent(Function, &Parms);
				benchmark::DoNotOptimize(Parms.ReturnValue);
			}
		}
		State.SetItemsProcessed(State.iterations() * CallsPerIteration);
		Target->RemoveFromRoot();
	}

	/** The lookup by name that every event caller and broadcast does, on top of the call. */
	void BM_ProcessEventWithLookup(benchmark::State& State)
	{
		UBenchmarkTarget* Target = NewObject<UBenchmarkTarget>();
		Target->AddToRoot();
		const FName Name(TEXT("Add"));
		FAddParms Parms{};
		for (auto _ : State)
		{
			for (int32 Index = 0; Index < CallsPerIteration; ++Index)
			{
				Parms.A = Index;
				Parms.B = 1;
				Target->ProcessEvent(Target->FindFunctionChecked(Name), &Parms);
				benchmark::DoNotOptimize(Parms.ReturnValue);
			}
		}
		State.SetItemsProcessed(State.iterations() * CallsPerIteration);
		Target->RemoveFromRoot();
	}
}

BENCHMARK(BM_DirectCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessEventWithLookup)->Unit(benchmark::kMillisecond);
