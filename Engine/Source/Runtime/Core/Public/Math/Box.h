#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <type_traits>

namespace UE::Math
{

/**
 * An axis-aligned box between two corners. A default-constructed box is empty (IsValid 0); adding a point to an
 * empty box makes it that point.
 */
template <typename T>
struct TBox
{
	static_assert(std::is_floating_point_v<T>, "TBox holds floating-point corners");

	using FReal = T;

	TVector<T> Min;
	TVector<T> Max;
	uint8 IsValid = 0;

	constexpr TBox() = default;
	constexpr TBox(const TVector<T>& InMin, const TVector<T>& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	[[nodiscard]] static constexpr TBox BuildAABB(const TVector<T>& Origin, const TVector<T>& Extent)
	{
		return TBox(Origin - Extent, Origin + Extent);
	}

	/** Compares the corners only, as the engine does. */
	[[nodiscard]] constexpr bool operator==(const TBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	[[nodiscard]] constexpr bool operator!=(const TBox& Other) const { return !(*this == Other); }

	/** Grows the box to contain Other. */
	constexpr TBox& operator+=(const TVector<T>& Other)
	{
		if (IsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}

	constexpr TBox& operator+=(const TBox& Other)
	{
		if (IsValid && Other.IsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}

	[[nodiscard]] constexpr TBox operator+(const TVector<T>& Other) const { return TBox(*this) += Other; }
	[[nodiscard]] constexpr TBox operator+(const TBox& Other) const { return TBox(*this) += Other; }

	[[nodiscard]] constexpr TVector<T> GetCenter() const { return (Min + Max) * T(0.5); }
	/** Half the size along each axis. */
	[[nodiscard]] constexpr TVector<T> GetExtent() const { return (Max - Min) * T(0.5); }
	[[nodiscard]] constexpr TVector<T> GetSize() const { return Max - Min; }

	[[nodiscard]] constexpr TBox ExpandBy(T W) const { return TBox(Min - W, Max + W); }
	[[nodiscard]] constexpr TBox ExpandBy(const TVector<T>& V) const { return TBox(Min - V, Max + V); }

	/** Strictly inside: a point on a face is not inside. */
	[[nodiscard]] constexpr bool IsInside(const TVector<T>& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}

	[[nodiscard]] constexpr bool IsInsideOrOn(const TVector<T>& In) const
	{
		return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
	}

	/** The axis-aligned box around the eight transformed corners; an empty box stays empty. */
	[[nodiscard]] constexpr TBox TransformBy(const TTransform<T>& M) const
	{
		if (!IsValid)
		{
			return TBox();
		}
		TBox Result;
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			const TVector<T> Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
			Result += M.TransformPosition(Point);
		}
		return Result;
	}
};

} // namespace UE::Math
