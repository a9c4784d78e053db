/*
 * Integer 2D point with componentwise arithmetic; scalar multiply and divide apply the same factor
 * to both axes, and each compound operator assigns the result of its binary form.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

#include <type_traits>

namespace UE::Math
{

/** A 2D point or size in whole units, such as pixels. A default-constructed point is zero. */
template <typename InIntType>
struct TIntPoint
{
	static_assert(std::is_integral_v<InIntType>, "TIntPoint holds integers");

	using IntType = InIntType;

	IntType X = 0;
	IntType Y = 0;

	static const TIntPoint ZeroValue;
	// Both constants are defined after the struct, where the type is complete enough to construct
	// them.
	static const TIntPoint NoneValue;

	constexpr TIntPoint() = default;
	// Explicit, so a bare integer never converts to a point implicitly; TIntPoint(5) is (5, 5).
	constexpr explicit TIntPoint(IntType InXY) : X(InXY), Y(InXY) {}
	constexpr TIntPoint(IntType InX, IntType InY) : X(InX), Y(InY) {}

	[[nodiscard]] constexpr bool operator==(const TIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	[[nodiscard]] constexpr bool operator!=(const TIntPoint& Other) const { return !(*this == Other); }

	[[nodiscard]] constexpr TIntPoint operator+(const TIntPoint& Other) const { return TIntPoint(X + Other.X, Y + Other.Y); }
	[[nodiscard]] constexpr TIntPoint operator-(const TIntPoint& Other) const { return TIntPoint(X - Other.X, Y - Other.Y); }
	[[nodiscard]] constexpr TIntPoint operator*(IntType Scale) const { return TIntPoint(X * Scale, Y * Scale); }
	// Integer division truncates toward zero, so (7, -7) / 2 gives (3, -3); a Divisor of 0 is
	// undefined behaviour.
	[[nodiscard]] constexpr TIntPoint operator/(IntType Divisor) const { return TIntPoint(X / Divisor, Y / Divisor); }

	constexpr TIntPoint& operator+=(const TIntPoint& Other) { return *this = *this + Other; }
	constexpr TIntPoint& operator-=(const TIntPoint& Other) { return *this = *this - Other; }
	constexpr TIntPoint& operator*=(IntType Scale) { return *this = *this * Scale; }
	constexpr TIntPoint& operator/=(IntType Divisor) { return *this = *this / Divisor; }
};

template <typename InIntType>
const TIntPoint<InIntType> TIntPoint<InIntType>::ZeroValue(0, 0);
template <typename InIntType>
const TIntPoint<InIntType> TIntPoint<InIntType>::NoneValue(INDEX_NONE, INDEX_NONE);

} // namespace UE::Math
