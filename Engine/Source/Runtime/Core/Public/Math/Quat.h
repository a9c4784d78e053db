#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace UE::Math
{

/** A rotation as a unit quaternion. A default-constructed quaternion is unset. */
template <typename T>
struct TQuat
{
	static_assert(std::is_floating_point_v<T>, "TQuat holds floating-point components");

	using FReal = T;

	T X = Private::UnsetComponent<T>;
	T Y = Private::UnsetComponent<T>;
	T Z = Private::UnsetComponent<T>;
	T W = Private::UnsetComponent<T>;

	static const TQuat Identity;

	constexpr TQuat() = default;
	constexpr TQuat(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit TQuat(const TRotator<T>& R) { *this = R.Quaternion(); }

	/** A rotation of AngleRad radians about the unit vector Axis, by the right-hand rule in X, Y, Z coordinates. */
	TQuat(const TVector<T>& Axis, T AngleRad)
	{
		const T S = std::sin(AngleRad * T(0.5));
		X = Axis.X * S;
		Y = Axis.Y * S;
		Z = Axis.Z * S;
		W = std::cos(AngleRad * T(0.5));
	}

	/** Composition: (A * B) rotates by B first, then by A. */
	[[nodiscard]] constexpr TQuat operator*(const TQuat& Q) const
	{
		return TQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}

	constexpr TQuat& operator*=(const TQuat& Q) { return *this = *this * Q; }

	/** Exact comparison of the components; use Equals to compare rotations. */
	[[nodiscard]] constexpr bool operator==(const TQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	[[nodiscard]] constexpr bool operator!=(const TQuat& Q) const { return !(*this == Q); }

	/** Q and -Q are the same rotation, so either sign matches. */
	[[nodiscard]] constexpr bool Equals(const TQuat& Q, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
				   FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance) ||
			(FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
				FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
	}

	[[nodiscard]] constexpr bool IsIdentity(T Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	[[nodiscard]] constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	[[nodiscard]] T Size() const { return FMath::Sqrt(SizeSquared()); }

	[[nodiscard]] constexpr bool IsNormalized() const { return FMath::Abs(T(1) - SizeSquared()) < T(0.01); }

	/** Scales to unit length; a quaternion too short to scale becomes the identity. */
	void Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		const T SquareSum = SizeSquared();
		if (SquareSum >= Tolerance)
		{
			const T Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = Identity;
		}
	}

	[[nodiscard]] TQuat GetNormalized(T Tolerance = UE_SMALL_NUMBER) const
	{
		TQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}

	/** The opposite rotation of a unit quaternion. */
	[[nodiscard]] constexpr TQuat Inverse() const { return TQuat(-X, -Y, -Z, W); }

	[[nodiscard]] constexpr TVector<T> RotateVector(const TVector<T>& V) const
	{
		const TVector<T> Q(X, Y, Z);
		const TVector<T> Twice = (Q ^ V) * T(2);
		return V + Twice * W + (Q ^ Twice);
	}

	[[nodiscard]] constexpr TVector<T> UnrotateVector(const TVector<T>& V) const
	{
		const TVector<T> Q(-X, -Y, -Z);
		const TVector<T> Twice = (Q ^ V) * T(2);
		return V + Twice * W + (Q ^ Twice);
	}

	[[nodiscard]] constexpr TVector<T> GetAxisX() const { return RotateVector(TVector<T>(1, 0, 0)); }
	[[nodiscard]] constexpr TVector<T> GetAxisY() const { return RotateVector(TVector<T>(0, 1, 0)); }
	[[nodiscard]] constexpr TVector<T> GetAxisZ() const { return RotateVector(TVector<T>(0, 0, 1)); }
	[[nodiscard]] constexpr TVector<T> GetForwardVector() const { return GetAxisX(); }
	[[nodiscard]] constexpr TVector<T> GetRightVector() const { return GetAxisY(); }
	[[nodiscard]] constexpr TVector<T> GetUpVector() const { return GetAxisZ(); }

	/**
	 * The rotator of this rotation. Looking straight up or down, yaw and roll turn about the same axis; there the
	 * whole turn is given to yaw and roll is 0.
	 */
	[[nodiscard]] TRotator<T> Rotator() const
	{
		const T SinPitch = T(2) * (X * Z - W * Y);
		// Closer to the poles than this the yaw and roll terms vanish into rounding noise.
		const T PoleThreshold = T(1) - T(16) * std::numeric_limits<T>::epsilon();
		if (SinPitch > PoleThreshold)
		{
			return TRotator<T>(T(90), TRotator<T>::NormalizeAxis(FMath::RadiansToDegrees(T(2) * FMath::Atan2(X, W))), T(0));
		}
		if (SinPitch < -PoleThreshold)
		{
			return TRotator<T>(
				T(-90), TRotator<T>::NormalizeAxis(FMath::RadiansToDegrees(T(2) * FMath::Atan2(-X, W))), T(0));
		}
		const T Pitch = FMath::RadiansToDegrees(std::asin(SinPitch));
		const T Yaw = FMath::RadiansToDegrees(FMath::Atan2(T(2) * (W * Z + X * Y), T(1) - T(2) * (Y * Y + Z * Z)));
		const T Roll = FMath::RadiansToDegrees(FMath::Atan2(T(-2) * (W * X + Y * Z), T(1) - T(2) * (X * X + Y * Y)));
		return TRotator<T>(Pitch, Yaw, Roll);
	}
};

template <typename T>
const TQuat<T> TQuat<T>::Identity(0, 0, 0, 1);

} // namespace UE::Math

// Each of the two needs the other complete where its members are used.
#include "Math/Rotator.h"
