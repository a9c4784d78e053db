#pragma once

#include "CoreTypes.h"

#include <bit>
#include <type_traits>

/**
 * Mixes two hashes into one, order-dependent, with good avalanche: a change in either input flips
 * about half the output bits.
 */
constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint64 Mixed = (static_cast<uint64>(A) << 32) | C;
	Mixed ^= Mixed >> 33;
	Mixed *= 0xff51afd7ed558ccdull;
	Mixed ^= Mixed >> 33;
	Mixed *= 0xc4ceb9fe1a85ec53ull;
	Mixed ^= Mixed >> 33;
	return static_cast<uint32>(Mixed);
}

/** Cheaper, weaker combination, for hashes that stay in memory and are not stored. */
constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

inline uint32 PointerHash(const void* Key)
{
	// Heap pointers share their low bits (alignment); fold them away.
	const UPTRINT Value = reinterpret_cast<UPTRINT>(Key);
	return static_cast<uint32>(Value >> 4) ^ static_cast<uint32>(static_cast<uint64>(Value) >> 32);
}

/** Integers up to 32 bits hash to their value, wider ones fold their halves, like the engine. */
template <typename T>
requires std::is_integral_v<T>
constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (sizeof(T) <= 4)
	{
		return static_cast<uint32>(Value);
	}
	else
	{
		const uint64 Wide = static_cast<uint64>(Value);
		return static_cast<uint32>(Wide) + static_cast<uint32>(Wide >> 32) * 23u;
	}
}

template <typename T>
requires std::is_enum_v<T>
constexpr uint32 GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

template <typename T> inline uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

inline uint32 GetTypeHash(float Value)
{
	// +0 and -0 compare equal, so they must hash equal.
	return Value == 0.0f ? 0u : std::bit_cast<uint32>(Value);
}

inline uint32 GetTypeHash(double Value)
{
	return Value == 0.0 ? 0u : GetTypeHash(std::bit_cast<uint64>(Value));
}
