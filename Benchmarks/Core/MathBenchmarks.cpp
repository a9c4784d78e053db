/*
 * Times the engine's common math operations: transforming points and a box by a rotated, scaled
 * and translated transform, converting between rotator and quaternion, and drawing from
 * FMath::Rand. Fixed inputs are built outside the timed loop. DoNotOptimize keeps each result, and
 * where needed each input, opaque to the compiler.
 */
#include "Math/Box.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
std::vector<FVector> MakePoints(int32 Count)
{
	std::vector<FVector> Points;
	Points.reserve(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// X and Y grow linearly while Z cycles from 0 to 16 through the modulo. For example, index
		// 20 gives (10, -5, 3).
		Points.emplace_back(Index * 0.5, -Index * 0.25, Index % 17);
	}
	return Points;
}
} // namespace

static void BM_TransformPosition(benchmark::State& State)
{
	const FTransform Transform(FRotator(12, 34, 56), FVector(10, -20, 30), FVector(2, 1, 0.5));
	const std::vector<FVector> Points = MakePoints(1024);
	for (auto _ : State)
	{
		for (const FVector& Point : Points)
		{
			benchmark::DoNotOptimize(Transform.TransformPosition(Point));
		}
	}
	// Counts points, so each iteration adds 1024 items.
	State.SetItemsProcessed(State.iterations() * static_cast<int64>(Points.size()));
}
BENCHMARK(BM_TransformPosition);

static void BM_RotatorToQuat(benchmark::State& State)
{
	FRotator Rotation(12, 34, 56);
	for (auto _ : State)
	{
		// Marking Rotation as opaque stops the compiler from hoisting the conversion out of the
		// loop or folding it into a constant.
		benchmark::DoNotOptimize(Rotation);
		benchmark::DoNotOptimize(Rotation.Quaternion());
		// The yaw changes every iteration, so no two iterations convert the same input.
		Rotation.Yaw += 1.0;
	}
}
BENCHMARK(BM_RotatorToQuat);

static void BM_QuatToRotator(benchmark::State& State)
{
	FQuat Rotation = FRotator(12, 34, 56).Quaternion();
	for (auto _ : State)
	{
		// Without this, the unchanging quaternion would let the compiler compute Rotator() once
		// for all iterations.
		benchmark::DoNotOptimize(Rotation);
		benchmark::DoNotOptimize(Rotation.Rotator());
	}
}
BENCHMARK(BM_QuatToRotator);

static void BM_BoxTransformBy(benchmark::State& State)
{
	const FBox Box(FVector(-1, -2, -3), FVector(1, 2, 3));
	const FTransform Transform(FRotator(12, 34, 56), FVector(10, -20, 30), FVector(2, 1, 0.5));
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Box.TransformBy(Transform));
	}
}
BENCHMARK(BM_BoxTransformBy);

// The shared generator is an atomic compare-exchange; measured alone and under contention.
static void BM_Rand(benchmark::State& State)
{
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(FMath::Rand());
	}
}
BENCHMARK(BM_Rand)->Threads(1)->Threads(4);
