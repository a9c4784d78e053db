#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <cmath>
#include <type_traits>

namespace UE::Math
{

/**
 * An orientation as three angles in degrees. Applied to a vector, roll (about X) comes first, then pitch (about Y),
 * then yaw (about Z). Positive yaw turns X towards Y, positive pitch turns X up towards Z, and positive roll turns
 * Y down towards -Z (right wing down).
 */
template <typename T>
struct TRotator
{
	static_assert(std::is_floating_point_v<T>, "TRotator holds floating-point angles");

	using FReal = T;

	/** Rotation about the right axis (Y), looking up and down. */
	T Pitch = Private::UnsetComponent<T>;
	/** Rotation about the up axis (Z), turning left and right. */
	T Yaw = Private::UnsetComponent<T>;
	/** Rotation about the forward axis (X), tilting. */
	T Roll = Private::UnsetComponent<T>;

	static const TRotator ZeroRotator;

	constexpr TRotator() = default;
	constexpr explicit TRotator(T InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr TRotator(T InPitch, T InYaw, T InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit TRotator(const TQuat<T>& Quat) { *this = Quat.Rotator(); }

	[[nodiscard]] constexpr TRotator operator+(const TRotator& R) const
	{
		return TRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
	}
	[[nodiscard]] constexpr TRotator operator-(const TRotator& R) const
	{
		return TRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
	}

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	[[nodiscard]] constexpr TRotator operator*(FArg Scale) const
	{
		return TRotator(static_cast<T>(Pitch * Scale), static_cast<T>(Yaw * Scale), static_cast<T>(Roll * Scale));
	}

	constexpr TRotator& operator+=(const TRotator& R) { return *this = *this + R; }
	constexpr TRotator& operator-=(const TRotator& R) { return *this = *this - R; }

	template <typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TRotator& operator*=(FArg Scale)
	{
		return *this = *this * Scale;
	}

	/** Exact comparison of the stored angles; use Equals to compare orientations. */
	[[nodiscard]] constexpr bool operator==(const TRotator& R) const
	{
		return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
	}
	[[nodiscard]] constexpr bool operator!=(const TRotator& R) const { return !(*this == R); }

	/** True when every angle is a whole number of turns. */
	[[nodiscard]] bool IsZero() const { return ClampAxis(Pitch) == 0 && ClampAxis(Yaw) == 0 && ClampAxis(Roll) == 0; }

	[[nodiscard]] bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}

	/** Compares angle by angle modulo whole turns, so 359 and -1 are equal. */
	[[nodiscard]] bool Equals(const TRotator& R, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance && FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}

	/** The unit direction that the rotator's X axis points to; roll does not change it. */
	[[nodiscard]] TVector<T> Vector() const
	{
		// Reducing first keeps the sine and cosine exact for large winding angles.
		const T PitchRad = FMath::DegreesToRadians(std::fmod(Pitch, T(360)));
		const T YawRad = FMath::DegreesToRadians(std::fmod(Yaw, T(360)));
		const T CP = std::cos(PitchRad);
		const T SP = std::sin(PitchRad);
		const T CY = std::cos(YawRad);
		const T SY = std::sin(YawRad);
		return TVector<T>(CP * CY, CP * SY, SP);
	}

	/** The same orientation as a quaternion: yaw * pitch * roll, so that roll applies first. */
	[[nodiscard]] TQuat<T> Quaternion() const
	{
		const T HalfDegToRad = static_cast<T>(UE_DOUBLE_PI / 360.0);
		const T PitchHalf = std::fmod(Pitch, T(360)) * HalfDegToRad;
		const T YawHalf = std::fmod(Yaw, T(360)) * HalfDegToRad;
		const T RollHalf = std::fmod(Roll, T(360)) * HalfDegToRad;
		const T SP = std::sin(PitchHalf);
		const T CP = std::cos(PitchHalf);
		const T SY = std::sin(YawHalf);
		const T CY = std::cos(YawHalf);
		const T SR = std::sin(RollHalf);
		const T CR = std::cos(RollHalf);
		// Pitch and roll turn against the right-hand rule about their axes (pitch up, right wing down).
		return TQuat<T>(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
			CR * CP * CY + SR * SP * SY);
	}

	[[nodiscard]] TVector<T> RotateVector(const TVector<T>& V) const { return Quaternion().RotateVector(V); }
	[[nodiscard]] TVector<T> UnrotateVector(const TVector<T>& V) const { return Quaternion().UnrotateVector(V); }

	/** Each angle brought into (-180, 180]. */
	[[nodiscard]] TRotator GetNormalized() const
	{
		return TRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
	}

	void Normalize() { *this = GetNormalized(); }

	/** The angle brought into [0, 360). */
	[[nodiscard]] static T ClampAxis(T Angle)
	{
		Angle = std::fmod(Angle, T(360));
		if (Angle < T(0))
		{
			Angle += T(360);
		}
		return Angle;
	}

	/** The angle brought into (-180, 180]. */
	[[nodiscard]] static T NormalizeAxis(T Angle)
	{
		Angle = ClampAxis(Angle);
		if (Angle > T(180))
		{
			Angle -= T(360);
		}
		return Angle;
	}
};

template <typename T>
const TRotator<T> TRotator<T>::ZeroRotator(0, 0, 0);

} // namespace UE::Math

// Each of the two needs the other complete where its members are used.
#include "Math/Quat.h"
