/*
 * Provides two random sources. Rand and RandInit wrap the C library generator. SRand steps its own
 * 32-bit linear congruential state, held in an atomic, and turns each new state into a float in
 * [0, 1).
 */
#include "Math/UnrealMathUtility.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
// Lock-free so that SRand may be called from pool threads; a compare-exchange keeps every draw a distinct step.
std::atomic<uint32> GSRandState{0};

template <typename FStep>
uint32 Advance(std::atomic<uint32>& State, FStep Step)
{
	// If the compare-exchange fails, Old is reloaded with the current value and the step is
	// recomputed. Concurrent callers therefore each advance from a different state.
	uint32 Old = State.load(std::memory_order_relaxed);
	uint32 New = Step(Old);
	while (!State.compare_exchange_weak(Old, New, std::memory_order_relaxed))
	{
		New = Step(Old);
	}
	return New;
}
} // namespace

int32 FMath::Rand()
{
	return rand();
}

void FMath::RandInit(int32 Seed)
{
	srand(static_cast<unsigned int>(Seed));
}

float FMath::SRand()
{
	const uint32 State = Advance(GSRandState, [](uint32 Old) { return Old * 196314165u + 907633515u; });
	// Puts the low 23 state bits in the mantissa under a fixed exponent. That gives a float in [1,
	// 2), which the subtraction shifts to [0, 1).
	const uint32 Bits = 0x3F800000u | (State & 0x007FFFFFu);
	float OneToTwo;
	std::memcpy(&OneToTwo, &Bits, sizeof(OneToTwo));
	return OneToTwo - 1.0f;
}

void FMath::SRandInit(int32 Seed)
{
	GSRandState.store(static_cast<uint32>(Seed), std::memory_order_relaxed);
}

int32 FMath::GetRandSeed()
{
	return static_cast<int32>(GSRandState.load(std::memory_order_relaxed));
}
