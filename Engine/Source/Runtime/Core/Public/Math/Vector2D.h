/*
 * Defines a two-component floating-point vector template that follows the 3D vector's rules for
 * the shared operations. Vector-with-vector operators work per component. Scalar operators accept
 * any arithmetic type and cast back to T. Compound assignments go through the binary operators.
 * The cross product yields a scalar, the Z of the 3D cross product. Components start unset, as in
 * TVector.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

#include <type_traits>

namespace UE::Math
{

/** A 2D point, size or direction, such as a screen position in pixels. A default-constructed vector is unset. */
template <typename T>
struct TVector2
{
	static_assert(std::is_floating_point_v<T>, "TVector2 holds floating-point components");

	using FReal = T;

	// UnsetComponent gives quiet NaN when UE_MATH_NAN_FILL is set and 0 otherwise, so a
	// default-constructed vector must be written before use.
	T X = Private::UnsetComponent<T>;
	T Y = Private::UnsetComponent<T>;

	static const TVector2 ZeroVector;
	static const TVector2 UnitVector;

	constexpr TVector2() = default;
	// Explicit, so a scalar never converts implicitly; TVector2(3) gives (3, 3).
	constexpr explicit TVector2(T InF) : X(InF), Y(InF) {}
	constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}

	[[nodiscard]] static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
	/** The Z component of the 3D cross product of A and B. */
	[[nodiscard]] static constexpr T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }
	// DistSquared skips the square root and keeps the ordering, which is enough for comparisons.
	[[nodiscard]] static T Distance(const TVector2& V1, const TVector2& V2) { return (V2 - V1).Size(); }
	[[nodiscard]] static constexpr T DistSquared(const TVector2& V1, const TVector2& V2)
	{
		return (V2 - V1).SizeSquared();
	}

	[[nodiscard]] constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
	// (1,0) ^ (0,1) = 1*1 - 0*0 = 1; swapping the operands gives -1, and parallel vectors give 0,
	// so the sign tells on which side V lies.
	[[nodiscard]] constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }

	[[nodiscard]] constexpr TVector2 operator+(const TVector2& V) const { return TVector2(X + V.X, Y + V.Y); }
	[[nodiscard]] constexpr TVector2 operator-(const TVector2& V) const { return TVector2(X - V.X, Y - V.Y); }
	// A per-component product and quotient, not dot or cross.
	[[nodiscard]] constexpr TVector2 operator*(const TVector2& V) const { return TVector2(X * V.X, Y * V.Y); }
	[[nodiscard]] constexpr TVector2 operator/(const TVector2& V) const { return TVector2(X / V.X, Y / V.Y); }
	[[nodiscard]] constexpr TVector2 operator-() const { return TVector2(-X, -Y); }

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector2 operator*(FArg Scale) const
	{
		// Computed in the promoted type of T and FArg, then cast to T.
		return TVector2(static_cast<T>(X * Scale), static_cast<T>(Y * Scale));
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector2 operator/(FArg Scale) const
	{
		// One reciprocal, then two multiplies.
		const T RScale = T(1) / static_cast<T>(Scale);
		return TVector2(X * RScale, Y * RScale);
	}

	// Each compound form assigns back the result of its binary operator.
	constexpr TVector2& operator+=(const TVector2& V) { return *this = *this + V; }
	constexpr TVector2& operator-=(const TVector2& V) { return *this = *this - V; }
	constexpr TVector2& operator*=(const TVector2& V) { return *this = *this * V; }
	constexpr TVector2& operator/=(const TVector2& V) { return *this = *this / V; }

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector2& operator*=(FArg Scale)
	{
		return *this = *this * Scale;
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector2& operator/=(FArg Scale)
	{
		return *this = *this / Scale;
	}

	/** Exact comparison; use Equals for a tolerance. */
	[[nodiscard]] constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
	[[nodiscard]] constexpr bool operator!=(const TVector2& V) const { return !(*this == V); }

	// Each axis is tested against Tolerance on its own: (0,0) and (1e-4,1e-4) compare equal at the
	// default.
	[[nodiscard]] constexpr bool Equals(const TVector2& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	[[nodiscard]] constexpr bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}

	[[nodiscard]] constexpr bool IsZero() const { return X == 0 && Y == 0; }

	[[nodiscard]] T Size() const { return FMath::Sqrt(SizeSquared()); }
	[[nodiscard]] constexpr T SizeSquared() const { return X * X + Y * Y; }

	/** As TVector::Normalize: unchanged, and false, when the squared length does not exceed Tolerance. */
	bool Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		// Tolerance bounds the squared length, so the default 1e-8 needs a length above 1e-4.
		const T SquareSum = SizeSquared();
		if (SquareSum > Tolerance)
		{
			*this *= FMath::InvSqrt(SquareSum);
			return true;
		}
		return false;
	}

	[[nodiscard]] TVector2 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
	{
		const T SquareSum = SizeSquared();
		// An exactly unit vector is returned unchanged, avoiding square-root round-off.
		if (SquareSum == T(1))
		{
			return *this;
		}
		// Strictly below Tolerance; a squared length equal to Tolerance is still normalized here,
		// unlike in Normalize.
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		return *this * FMath::InvSqrt(SquareSum);
	}
};

// Scalar-on-the-left form; it forwards to V * Scale.
template <typename T, typename FArg>
	requires std::is_arithmetic_v<FArg>
[[nodiscard]] constexpr TVector2<T> operator*(FArg Scale, const TVector2<T>& V)
{
	return V * Scale;
}

// UnitVector has both components set to 1, so its length is about 1.414.
template <typename T>
const TVector2<T> TVector2<T>::ZeroVector(0, 0);
template <typename T>
const TVector2<T> TVector2<T>::UnitVector(1, 1);

} // namespace UE::Math
