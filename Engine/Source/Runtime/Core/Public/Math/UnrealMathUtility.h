#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_HALF_PI (1.57079632679f)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)

namespace UE::Math::Private
{
/** Two different arithmetic types of which one is floating point: the mixes that FMath resolves to a common type. */
template <typename A, typename B>
concept CMixedFloat = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B> &&
	(std::is_floating_point_v<A> || std::is_floating_point_v<B>);

#ifndef UE_MATH_NAN_FILL
#define UE_MATH_NAN_FILL 0
#endif

/**
 * What a default-constructed math value holds. The engine leaves it unwritten; outside release builds the stand-in
 * fills it with quiet NaN, so that a read before the first write shows in every result it reaches.
 */
template <typename T>
inline constexpr T UnsetComponent = UE_MATH_NAN_FILL ? std::numeric_limits<T>::quiet_NaN() : T(0);
} // namespace UE::Math::Private

/** The engine's scalar math: rounding, trigonometry, comparisons with tolerance and the shared random source. */
struct FMath
{
	template <typename T>
	[[nodiscard]] static constexpr T Abs(const T A)
	{
		return (A < static_cast<T>(0)) ? -A : A;
	}

	template <typename T>
	[[nodiscard]] static constexpr T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}

	template <typename A, typename B>
		requires UE::Math::Private::CMixedFloat<A, B>
	[[nodiscard]] static constexpr std::common_type_t<A, B> Min(const A X, const B Y)
	{
		using C = std::common_type_t<A, B>;
		return (static_cast<C>(X) <= static_cast<C>(Y)) ? static_cast<C>(X) : static_cast<C>(Y);
	}

	template <typename T>
	[[nodiscard]] static constexpr T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}

	template <typename A, typename B>
		requires UE::Math::Private::CMixedFloat<A, B>
	[[nodiscard]] static constexpr std::common_type_t<A, B> Max(const A X, const B Y)
	{
		using C = std::common_type_t<A, B>;
		return (static_cast<C>(X) >= static_cast<C>(Y)) ? static_cast<C>(X) : static_cast<C>(Y);
	}

	template <typename T>
	[[nodiscard]] static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}

	template <typename T, typename U, typename V>
		requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V> &&
			!(std::is_same_v<T, U> && std::is_same_v<T, V>) &&
			std::is_floating_point_v<std::common_type_t<T, U, V>>)
	[[nodiscard]] static constexpr std::common_type_t<T, U, V> Clamp(const T X, const U MinValue, const V MaxValue)
	{
		using C = std::common_type_t<T, U, V>;
		return Clamp<C>(static_cast<C>(X), static_cast<C>(MinValue), static_cast<C>(MaxValue));
	}

	template <typename T>
	[[nodiscard]] static constexpr T Square(const T A)
	{
		return A * A;
	}

	/** Linear interpolation; Alpha 0 gives A and 1 gives B. Works for any type with + - and scaling. */
	template <typename T, typename U>
	[[nodiscard]] static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}

	[[nodiscard]] static float Sqrt(float Value) { return std::sqrt(Value); }
	[[nodiscard]] static double Sqrt(double Value) { return std::sqrt(Value); }
	[[nodiscard]] static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	[[nodiscard]] static double InvSqrt(double Value) { return 1.0 / std::sqrt(Value); }

	[[nodiscard]] static float Sin(float Value) { return std::sin(Value); }
	[[nodiscard]] static double Sin(double Value) { return std::sin(Value); }
	[[nodiscard]] static float Cos(float Value) { return std::cos(Value); }
	[[nodiscard]] static double Cos(double Value) { return std::cos(Value); }
	[[nodiscard]] static float Tan(float Value) { return std::tan(Value); }
	[[nodiscard]] static double Tan(double Value) { return std::tan(Value); }
	[[nodiscard]] static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	[[nodiscard]] static double Atan2(double Y, double X) { return std::atan2(Y, X); }

	/** Input outside [-1, 1], which rounding makes common for dot products of unit vectors, is clamped instead of giving NaN. */
	[[nodiscard]] static float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
	[[nodiscard]] static double Acos(double Value) { return std::acos(Clamp(Value, -1.0, 1.0)); }

	[[nodiscard]] static constexpr float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.0f); }
	[[nodiscard]] static constexpr double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
	[[nodiscard]] static constexpr float RadiansToDegrees(float RadVal) { return RadVal * (180.0f / UE_PI); }
	[[nodiscard]] static constexpr double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }

	[[nodiscard]] static constexpr bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	[[nodiscard]] static constexpr bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	template <typename A, typename B>
		requires UE::Math::Private::CMixedFloat<A, B>
	[[nodiscard]] static constexpr bool IsNearlyEqual(
		A X, B Y, std::common_type_t<A, B> ErrorTolerance = static_cast<std::common_type_t<A, B>>(UE_SMALL_NUMBER))
	{
		using C = std::common_type_t<A, B>;
		return Abs(static_cast<C>(X) - static_cast<C>(Y)) <= ErrorTolerance;
	}

	[[nodiscard]] static constexpr bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}
	[[nodiscard]] static constexpr bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}

	// Conversions to integers. As in the engine, the plain names return int32 for float and int64 for double.
	[[nodiscard]] static constexpr int32 TruncToInt32(float F) { return static_cast<int32>(F); }
	[[nodiscard]] static constexpr int32 TruncToInt32(double F) { return static_cast<int32>(F); }
	[[nodiscard]] static constexpr int64 TruncToInt64(double F) { return static_cast<int64>(F); }
	[[nodiscard]] static constexpr int32 TruncToInt(float F) { return TruncToInt32(F); }
	[[nodiscard]] static constexpr int64 TruncToInt(double F) { return TruncToInt64(F); }

	[[nodiscard]] static int32 FloorToInt32(float F) { return static_cast<int32>(std::floor(F)); }
	[[nodiscard]] static int32 FloorToInt32(double F) { return static_cast<int32>(std::floor(F)); }
	[[nodiscard]] static int64 FloorToInt64(double F) { return static_cast<int64>(std::floor(F)); }
	[[nodiscard]] static int32 FloorToInt(float F) { return FloorToInt32(F); }
	[[nodiscard]] static int64 FloorToInt(double F) { return FloorToInt64(F); }

	[[nodiscard]] static int32 CeilToInt32(float F) { return static_cast<int32>(std::ceil(F)); }
	[[nodiscard]] static int32 CeilToInt32(double F) { return static_cast<int32>(std::ceil(F)); }
	[[nodiscard]] static int64 CeilToInt64(double F) { return static_cast<int64>(std::ceil(F)); }
	[[nodiscard]] static int32 CeilToInt(float F) { return CeilToInt32(F); }
	[[nodiscard]] static int64 CeilToInt(double F) { return CeilToInt64(F); }

	/** Rounds halves up (towards positive infinity): 2.5 gives 3 and -2.5 gives -2. */
	[[nodiscard]] static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	[[nodiscard]] static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	[[nodiscard]] static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
	[[nodiscard]] static int32 RoundToInt(float F) { return RoundToInt32(F); }
	[[nodiscard]] static int64 RoundToInt(double F) { return RoundToInt64(F); }

	/**
	 * The C library's rand(): a pseudo-random integer in [0, RAND_MAX]. RAND_MAX is the library's: 32767 with MSVC,
	 * 2^31 - 1 with glibc and on Mac, so code that wants a fixed range draws it with RandHelper or RandRange.
	 */
	static CORE_API int32 Rand();

	/** The C library's srand(): the same seed gives the same sequence of Rand. */
	static CORE_API void RandInit(int32 Seed);

	/** A pseudo-random float in [0, 1]: Rand() limited to its low 24 bits (or RAND_MAX), over that limit. */
	[[nodiscard]] static float FRand()
	{
		constexpr int32 RandMax = 0x00ffffff < RAND_MAX ? 0x00ffffff : RAND_MAX;
		return static_cast<float>(Rand() & RandMax) / static_cast<float>(RandMax);
	}

	/** A pseudo-random integer in [0, A - 1], or 0 when A is not positive. */
	[[nodiscard]] static int32 RandHelper(int32 A)
	{
		return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
	}

	/** A pseudo-random integer in [Min, Max], both ends included. */
	[[nodiscard]] static int32 RandRange(int32 MinValue, int32 MaxValue)
	{
		const int32 Range = (MaxValue - MinValue) + 1;
		return MinValue + RandHelper(Range);
	}

	[[nodiscard]] static float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	[[nodiscard]] static double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * FRand(); }
	[[nodiscard]] static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
	[[nodiscard]] static double RandRange(double InMin, double InMax) { return FRandRange(InMin, InMax); }

	/**
	 * The separately seeded stream: a float in [0, 1). Its 32-bit state advances as state * 196314165 + 907633515;
	 * the low 23 bits of the state become the mantissa of a float in [1, 2), from which 1 is subtracted.
	 */
	static CORE_API float SRand();

	/** Seeds the stream of SRand. */
	static CORE_API void SRandInit(int32 Seed);

	/** The current state of the stream of SRand. */
	static CORE_API int32 GetRandSeed();
};
