/*
 * Pure sizing math for branded placements, with no actor access. FitMeshInBox turns a box's and a
 * mesh's local bounds plus the actor scale into one uniform scale and a relative transform.
 * FitBillboardInBox picks the largest width and height of a texture's aspect that fit within a
 * box.
 */
#include "BrandedObjectPlacementFit.h"

#include <cmath>
#include <limits>

namespace VantoroBrandedFit
{
namespace
{
// This threshold applies to a model's full size per axis. Written as a float literal, it holds the
// float value nearest 1e-4.
constexpr double MinModelSize = 1e-4f;

/** The scale this axis allows, or no limit when the model is flat along it. */
float AxisLimit(double TargetSize, double ModelSize)
{
	// Infinity lets the minimum in FitMeshInBox ignore this axis. For example, target 100 and
	// model 50 give 2.
	return std::abs(ModelSize) <= MinModelSize ? std::numeric_limits<float>::infinity()
											   : static_cast<float>(TargetSize / ModelSize);
}

bool IsFiniteVector(const FVector& Vector)
{
	return std::isfinite(Vector.X) && std::isfinite(Vector.Y) && std::isfinite(Vector.Z);
}
} // namespace

EMeshFit FitMeshInBox(const FVector& BoxOrigin, const FVector& BoxExtent, const FVector& ActorScale,
					  const FVector& MeshOrigin, const FVector& MeshExtent, FMeshFit& OutFit)
{
	const FVector& S = ActorScale;
	// Target is the box's full size at actor scale; Anchor is the centre of its bottom face.
	const FVector Target(2.0 * BoxExtent.X * S.X, 2.0 * BoxExtent.Y * S.Y, 2.0 * BoxExtent.Z * S.Z);
	const FVector Anchor(BoxOrigin.X * S.X, BoxOrigin.Y * S.Y, (BoxOrigin.Z - BoxExtent.Z) * S.Z);

	const FVector Size = 2.0 * MeshExtent;
	if (std::abs(Size.X) <= MinModelSize && std::abs(Size.Y) <= MinModelSize && std::abs(Size.Z) <= MinModelSize)
	{
		return EMeshFit::ZeroSize;
	}
	// The smallest axis ratio keeps the whole model inside. For example, target 100x100x100 and
	// size 50x200x10 give min(2, 0.5, 10) = 0.5.
	const float Scale =
		FMath::Min(FMath::Min(AxisLimit(Target.X, Size.X), AxisLimit(Target.Y, Size.Y)), AxisLimit(Target.Z, Size.Z));
	// The test is negated so that NaN also fails; a negative actor scale or box size makes Scale
	// negative.
	if (!(std::isfinite(Scale) && Scale > 0.0f))
	{
		return EMeshFit::InvalidScale;
	}

	const double S1 = Scale;
	OutFit.UniformScale = Scale;
	// Dividing by the actor scale gives a relative scale whose world result is Scale on every
	// axis. For example, actor scale 2 and Scale 0.5 give 0.25.
	OutFit.Scale = FVector(S1 / S.X, S1 / S.Y, S1 / S.Z);
	// Places the scaled mesh centre on the box centre in X and Y and the scaled mesh bottom on the
	// box floor, then undoes the actor scale.
	OutFit.Location = FVector((Anchor.X - S1 * MeshOrigin.X) / S.X, (Anchor.Y - S1 * MeshOrigin.Y) / S.Y,
							  (Anchor.Z - S1 * (MeshOrigin.Z - MeshExtent.Z)) / S.Z);
	// A zero actor-scale axis makes the division non-finite, which is reported as InvalidScale.
	return IsFiniteVector(OutFit.Scale) && IsFiniteVector(OutFit.Location) ? EMeshFit::Fitted : EMeshFit::InvalidScale;
}

EBillboardFit FitBillboardInBox(const FVector& BoxExtent, const FVector& BoxWorldScale, float TextureWidth,
								float TextureHeight, float& OutWidth, float& OutHeight)
{
	const float MaxWidth = static_cast<float>(BoxExtent.X * BoxWorldScale.X);
	const float MaxHeight = static_cast<float>(BoxExtent.Y * BoxWorldScale.Y);
	if (!(MaxWidth > 0.0f) || !(MaxHeight > 0.0f))
	{
		return EBillboardFit::InvalidBox;
	}
	if (!(TextureWidth > 0.0f) || !(TextureHeight > 0.0f))
	{
		OutWidth = MaxWidth;
		OutHeight = MaxHeight;
		return EBillboardFit::InvalidTexture;
	}
	const float Aspect = TextureWidth / TextureHeight;
	// A texture relatively wider than the box fills the width; otherwise it fills the height. For
	// example, a box of 100x50 (ratio 2) with a square texture gives height 50 and width 50.
	if (Aspect > MaxWidth / MaxHeight)
	{
		OutWidth = MaxWidth;
		OutHeight = MaxWidth / Aspect;
	}
	else
	{
		OutHeight = MaxHeight;
		OutWidth = Aspect * MaxHeight;
	}
	return EBillboardFit::Fitted;
}
} // namespace VantoroBrandedFit
