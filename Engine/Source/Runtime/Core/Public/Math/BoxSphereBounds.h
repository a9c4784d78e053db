#pragma once

#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/MathFwd.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <type_traits>

namespace UE::Math
{

/** Bounds held both as a box (origin and half-size) and as a sphere around the same origin. */
template <typename T, typename TExtent>
struct TBoxSphereBounds
{
	static_assert(std::is_same_v<T, TExtent>, "the origin and the extent share one precision here");

	using FReal = T;

	TVector<T> Origin;
	TVector<TExtent> BoxExtent;
	TExtent SphereRadius = 0;

	constexpr TBoxSphereBounds() = default;
	constexpr TBoxSphereBounds(const TVector<T>& InOrigin, const TVector<TExtent>& InBoxExtent, TExtent InSphereRadius)
		: Origin(InOrigin)
		, BoxExtent(InBoxExtent)
		, SphereRadius(InSphereRadius)
	{
	}

	/** The box's centre and half-size, and the sphere through its corners. */
	explicit TBoxSphereBounds(const TBox<T>& Box)
		: Origin(Box.GetCenter())
		, BoxExtent(Box.GetExtent())
		, SphereRadius(BoxExtent.Size())
	{
	}

	[[nodiscard]] constexpr TBox<T> GetBox() const { return TBox<T>(Origin - BoxExtent, Origin + BoxExtent); }

	/**
	 * The bounds after M: the origin transformed, the box grown to hold the transformed box, the radius scaled
	 * by the largest axis scale.
	 */
	[[nodiscard]] TBoxSphereBounds TransformBy(const TTransform<T>& M) const
	{
		const TVector<T> AxisX = M.TransformVector(TVector<T>(1, 0, 0)).GetAbs();
		const TVector<T> AxisY = M.TransformVector(TVector<T>(0, 1, 0)).GetAbs();
		const TVector<T> AxisZ = M.TransformVector(TVector<T>(0, 0, 1)).GetAbs();
		const TVector<T> NewExtent = AxisX * BoxExtent.X + AxisY * BoxExtent.Y + AxisZ * BoxExtent.Z;
		return TBoxSphereBounds(M.TransformPosition(Origin), NewExtent, SphereRadius * M.GetMaximumAxisScale());
	}
};

} // namespace UE::Math
