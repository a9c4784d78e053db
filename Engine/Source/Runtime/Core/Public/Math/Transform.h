#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <type_traits>

namespace UE::Math
{

/**
 * Scale, then rotation, then translation, applied to positions in that order. A default-constructed transform is
 * the identity.
 */
template <typename T>
struct TTransform
{
	static_assert(std::is_floating_point_v<T>, "TTransform holds floating-point components");

	using FReal = T;

	static const TTransform Identity;

	constexpr TTransform() = default;
	constexpr explicit TTransform(const TVector<T>& InTranslation) : Translation(InTranslation) {}
	constexpr explicit TTransform(const TQuat<T>& InRotation) : Rotation(InRotation) {}
	explicit TTransform(const TRotator<T>& InRotation) : Rotation(InRotation.Quaternion()) {}

	constexpr TTransform(
		const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>(1, 1, 1))
		: Rotation(InRotation)
		, Translation(InTranslation)
		, Scale3D(InScale3D)
	{
	}

	TTransform(const TRotator<T>& InRotation, const TVector<T>& InTranslation,
		const TVector<T>& InScale3D = TVector<T>(1, 1, 1))
		: Rotation(InRotation.Quaternion())
		, Translation(InTranslation)
		, Scale3D(InScale3D)
	{
	}

	[[nodiscard]] constexpr TVector<T> TransformPosition(const TVector<T>& V) const
	{
		return Rotation.RotateVector(Scale3D * V) + Translation;
	}

	[[nodiscard]] constexpr TVector<T> TransformPositionNoScale(const TVector<T>& V) const
	{
		return Rotation.RotateVector(V) + Translation;
	}

	/** A direction or offset: scale and rotation, no translation. */
	[[nodiscard]] constexpr TVector<T> TransformVector(const TVector<T>& V) const
	{
		return Rotation.RotateVector(Scale3D * V);
	}

	[[nodiscard]] constexpr TVector<T> TransformVectorNoScale(const TVector<T>& V) const
	{
		return Rotation.RotateVector(V);
	}

	/** The inverse of TransformPosition; an axis scaled to (nearly) zero maps to 0, as no inverse exists. */
	[[nodiscard]] constexpr TVector<T> InverseTransformPosition(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}

	[[nodiscard]] constexpr TVector<T> InverseTransformPositionNoScale(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V - Translation);
	}

	[[nodiscard]] constexpr TVector<T> InverseTransformVector(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
	}

	[[nodiscard]] constexpr TVector<T> InverseTransformVectorNoScale(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V);
	}

	/**
	 * Composition: (A * B) applies A first, then B. Like the engine, it keeps rotation and scale separate, which is
	 * exact unless a non-uniform scale meets a rotation (a shear, which a transform cannot hold).
	 */
	[[nodiscard]] constexpr TTransform operator*(const TTransform& Other) const
	{
		return TTransform(Other.Rotation * Rotation, Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation,
			Scale3D * Other.Scale3D);
	}

	constexpr TTransform& operator*=(const TTransform& Other) { return *this = *this * Other; }

	[[nodiscard]] constexpr bool Equals(const TTransform& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	[[nodiscard]] constexpr TVector<T> GetLocation() const { return Translation; }
	constexpr void SetLocation(const TVector<T>& InLocation) { Translation = InLocation; }
	[[nodiscard]] constexpr const TVector<T>& GetTranslation() const { return Translation; }
	constexpr void SetTranslation(const TVector<T>& InTranslation) { Translation = InTranslation; }
	[[nodiscard]] constexpr const TQuat<T>& GetRotation() const { return Rotation; }
	constexpr void SetRotation(const TQuat<T>& InRotation) { Rotation = InRotation; }
	[[nodiscard]] TRotator<T> Rotator() const { return Rotation.Rotator(); }
	[[nodiscard]] constexpr const TVector<T>& GetScale3D() const { return Scale3D; }
	constexpr void SetScale3D(const TVector<T>& InScale3D) { Scale3D = InScale3D; }

	/** The largest absolute scale of the three axes. */
	[[nodiscard]] constexpr T GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }

private:
	[[nodiscard]] static constexpr T SafeReciprocal(T Value)
	{
		return FMath::Abs(Value) <= T(UE_SMALL_NUMBER) ? T(0) : T(1) / Value;
	}

	[[nodiscard]] static constexpr TVector<T> GetSafeScaleReciprocal(const TVector<T>& Scale)
	{
		return TVector<T>(SafeReciprocal(Scale.X), SafeReciprocal(Scale.Y), SafeReciprocal(Scale.Z));
	}

	// The engine's transform starts as the identity, unlike its parts.
	TQuat<T> Rotation = TQuat<T>(0, 0, 0, 1);
	TVector<T> Translation = TVector<T>(0, 0, 0);
	TVector<T> Scale3D = TVector<T>(1, 1, 1);
};

template <typename T>
const TTransform<T> TTransform<T>::Identity{};

} // namespace UE::Math
