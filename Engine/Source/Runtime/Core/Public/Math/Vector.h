/*
 * Defines a three-component floating-point vector template with the usual arithmetic, dot and
 * cross products, lengths, tolerance tests, normalizing and projection, plus shared constant
 * vectors. Vector-with-vector operators work per component. Scalar operators accept any arithmetic
 * type and cast each result back to T. Each compound assignment calls its binary operator, so both
 * follow the same rules. Components start as UnsetComponent, so a default-constructed vector must
 * be written before it is read.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

#include <type_traits>

namespace UE::Math
{

/**
 * A point or direction in the engine's left-handed space: X forward, Y right, Z up.
 * A default-constructed vector is unset (see UnsetComponent).
 */
template <typename T>
struct TVector
{
	static_assert(std::is_floating_point_v<T>, "TVector holds floating-point components");

	using FReal = T;

	// With UE_MATH_NAN_FILL set, a default-constructed vector holds quiet NaN, which then spreads
	// into every result it reaches; otherwise it holds 0.
	T X = Private::UnsetComponent<T>;
	T Y = Private::UnsetComponent<T>;
	T Z = Private::UnsetComponent<T>;

	static const TVector ZeroVector;
	static const TVector OneVector;
	static const TVector UpVector;
	static const TVector ForwardVector;
	static const TVector RightVector;

	constexpr TVector() = default;
	// Explicit, so a bare scalar never silently becomes a vector; TVector(2) gives (2, 2, 2).
	constexpr explicit TVector(T InF) : X(InF), Y(InF), Z(InF) {}
	constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}

	[[nodiscard]] static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
	[[nodiscard]] static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
	// Dist takes a square root; DistSquared avoids it and keeps the same ordering, so it suffices
	// for comparing distances.
	[[nodiscard]] static T Dist(const TVector& V1, const TVector& V2) { return (V2 - V1).Size(); }
	[[nodiscard]] static T Distance(const TVector& V1, const TVector& V2) { return Dist(V1, V2); }
	[[nodiscard]] static constexpr T DistSquared(const TVector& V1, const TVector& V2) { return (V2 - V1).SizeSquared(); }

	/** Dot product. */
	[[nodiscard]] constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

	/** Cross product; ForwardVector ^ RightVector is UpVector. */
	[[nodiscard]] constexpr TVector operator^(const TVector& V) const
	{
		// Traced for ForwardVector ^ RightVector, (1,0,0) ^ (0,1,0): X = 0*0 - 0*1 = 0, Y = 0*0 -
		// 1*0 = 0, Z = 1*1 - 0*0 = 1. Swapping the operands negates the result.
		return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}

	[[nodiscard]] constexpr TVector operator+(const TVector& V) const { return TVector(X + V.X, Y + V.Y, Z + V.Z); }
	[[nodiscard]] constexpr TVector operator-(const TVector& V) const { return TVector(X - V.X, Y - V.Y, Z - V.Z); }
	// A per-component product, not the dot product (that is |). TTransform uses it to apply
	// Scale3D.
	[[nodiscard]] constexpr TVector operator*(const TVector& V) const { return TVector(X * V.X, Y * V.Y, Z * V.Z); }
	[[nodiscard]] constexpr TVector operator/(const TVector& V) const { return TVector(X / V.X, Y / V.Y, Z / V.Z); }
	[[nodiscard]] constexpr TVector operator-() const { return TVector(-X, -Y, -Z); }

	// The product is computed in the promoted type and then cast to T, so TVector<float> * 0.1
	// multiplies in double and stores float.
	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector operator*(FArg Scale) const
	{
		return TVector(static_cast<T>(X * Scale), static_cast<T>(Y * Scale), static_cast<T>(Z * Scale));
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector operator/(FArg Scale) const
	{
		// One division and then three multiplies, so a result can differ in its last bit from
		// dividing each component by Scale.
		const T RScale = T(1) / static_cast<T>(Scale);
		return TVector(X * RScale, Y * RScale, Z * RScale);
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector operator+(FArg Bias) const
	{
		// Adds the same scalar to every component: (1, 2, 3) + 1 gives (2, 3, 4).
		return TVector(static_cast<T>(X + Bias), static_cast<T>(Y + Bias), static_cast<T>(Z + Bias));
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TVector operator-(FArg Bias) const
	{
		return TVector(static_cast<T>(X - Bias), static_cast<T>(Y - Bias), static_cast<T>(Z - Bias));
	}

	// Each compound form builds a temporary through its binary operator and assigns it back.
	constexpr TVector& operator+=(const TVector& V) { return *this = *this + V; }
	constexpr TVector& operator-=(const TVector& V) { return *this = *this - V; }
	constexpr TVector& operator*=(const TVector& V) { return *this = *this * V; }
	constexpr TVector& operator/=(const TVector& V) { return *this = *this / V; }

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector& operator*=(FArg Scale)
	{
		return *this = *this * Scale;
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector& operator/=(FArg Scale)
	{
		return *this = *this / Scale;
	}

	/** Exact comparison; use Equals for a tolerance. */
	[[nodiscard]] constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	[[nodiscard]] constexpr bool operator!=(const TVector& V) const { return !(*this == V); }

	// Tolerance applies to each axis separately, not to the distance: (0,0,0) and (1e-4,1e-4,1e-4)
	// compare equal at the default, although their distance is about 1.7e-4.
	[[nodiscard]] constexpr bool Equals(const TVector& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	[[nodiscard]] constexpr bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}

	// Exact test; -0.0 counts as zero because it compares equal to 0.
	[[nodiscard]] constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }

	[[nodiscard]] T Size() const { return FMath::Sqrt(SizeSquared()); }
	[[nodiscard]] constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
	[[nodiscard]] T Size2D() const { return FMath::Sqrt(SizeSquared2D()); }
	[[nodiscard]] constexpr T SizeSquared2D() const { return X * X + Y * Y; }

	[[nodiscard]] constexpr T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	[[nodiscard]] constexpr T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	// Compares magnitudes, so (-3, 2, 1) gives 3; TTransform::GetMaximumAxisScale relies on this.
	[[nodiscard]] constexpr T GetAbsMax() const
	{
		return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z));
	}
	[[nodiscard]] constexpr TVector GetAbs() const { return TVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }

	[[nodiscard]] constexpr TVector ComponentMin(const TVector& Other) const
	{
		return TVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
	}

	[[nodiscard]] constexpr TVector ComponentMax(const TVector& Other) const
	{
		return TVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
	}

	/**
	 * Scales the vector to unit length when its squared length exceeds Tolerance and returns true; otherwise leaves
	 * it unchanged and returns false, so a zero vector never turns into NaNs.
	 */
	bool Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		// Tolerance is compared with the squared length, so the default 1e-8 means a length above
		// 1e-4.
		const T SquareSum = SizeSquared();
		if (SquareSum > Tolerance)
		{
			*this *= FMath::InvSqrt(SquareSum);
			return true;
		}
		return false;
	}

	/** A unit copy, or the zero vector when the squared length is below Tolerance. */
	[[nodiscard]] TVector GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
	{
		const T SquareSum = SizeSquared();
		// An exactly unit vector comes back untouched, which skips the square-root round-off.
		if (SquareSum == T(1))
		{
			return *this;
		}
		// At exactly Tolerance this still normalizes, whereas Normalize with the same Tolerance
		// leaves the vector unchanged.
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		return *this * FMath::InvSqrt(SquareSum);
	}

	/** The part of this vector along A; the zero vector when A is zero, where the projection is undefined. */
	[[nodiscard]] constexpr TVector ProjectOnTo(const TVector& A) const
	{
		// Only an exactly zero A takes the early return; a tiny nonzero A still divides.
		const T ASizeSquared = A.SizeSquared();
		if (ASizeSquared == T(0))
		{
			return ZeroVector;
		}
		// (*this | A) / |A|^2 scales A: (3,4,0) onto (2,0,0) gives 6 / 4 = 1.5, so the result is
		// (3,0,0).
		return A * ((*this | A) / ASizeSquared);
	}
};

// Lets the scalar stand on the left; 2 * V delegates to V * 2.
template <typename T, typename FArg>
	requires std::is_arithmetic_v<FArg>
[[nodiscard]] constexpr TVector<T> operator*(FArg Scale, const TVector<T>& V)
{
	return V * Scale;
}

// Defined once per T at namespace scope; being template static members, they may sit in the
// header.
template <typename T>
const TVector<T> TVector<T>::ZeroVector(0, 0, 0);
template <typename T>
const TVector<T> TVector<T>::OneVector(1, 1, 1);
template <typename T>
const TVector<T> TVector<T>::UpVector(0, 0, 1);
template <typename T>
const TVector<T> TVector<T>::ForwardVector(1, 0, 0);
template <typename T>
const TVector<T> TVector<T>::RightVector(0, 1, 0);

} // namespace UE::Math
