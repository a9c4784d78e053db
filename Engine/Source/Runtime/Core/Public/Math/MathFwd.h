/*
 * Lets a header name these templates and their aliases without including the definitions; the
 * aliases fix the engine's default precision, double for real types and int32 for points.
 */
#pragma once

// Forward declarations of the engine's math types and their usual names.

#include "CoreTypes.h"

namespace UE::Math
{
template <typename T>
struct TVector;
template <typename T>
struct TVector2;
template <typename T>
struct TRotator;
template <typename T>
struct TQuat;
template <typename T>
struct TTransform;
template <typename T>
struct TBox;
// Origin and extent precision are separate template parameters; FBoxSphereBounds uses double for
// both.
template <typename T, typename TExtent>
struct TBoxSphereBounds;
template <typename InIntType>
struct TIntPoint;
} // namespace UE::Math

using FVector = UE::Math::TVector<double>;
using FVector2D = UE::Math::TVector2<double>;
using FRotator = UE::Math::TRotator<double>;
using FQuat = UE::Math::TQuat<double>;
using FTransform = UE::Math::TTransform<double>;
using FBox = UE::Math::TBox<double>;
using FBoxSphereBounds = UE::Math::TBoxSphereBounds<double, double>;
using FIntPoint = UE::Math::TIntPoint<int32>;

// The colour types are plain structs rather than templates, so they need no alias.
struct FColor;
struct FLinearColor;
