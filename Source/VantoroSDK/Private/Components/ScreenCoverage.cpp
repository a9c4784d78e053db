#include "ScreenCoverage.h"

#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

namespace VantScreenCoverage
{
namespace
{
/** The engine's default near clipping plane: nothing closer to the camera is drawn. */
constexpr double NearPlaneDistance = 10.0;

/** Signed distance of a point in front of the near plane. */
double DepthBeyondNearPlane(const FVector& Point, const FScreenView& View)
{
	return FVector::DotProduct(Point - View.CameraLocation, View.CameraForward) - NearPlaneDistance;
}

/**
 * One step of Sutherland-Hodgman: the part of a convex polygon where Inside(Point) >= 0, Inside being an affine
 * function, so that the crossing of an edge lies where it is 0.
 */
template <typename TPoint, typename TInside>
TArray<TPoint> ClipByHalfSpace(const TArray<TPoint>& Polygon, TInside Inside)
{
	TArray<TPoint> Clipped;
	const int32 NumPoints = Polygon.Num();
	Clipped.Reserve(NumPoints + 1);
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		const TPoint& From = Polygon[Index];
		const TPoint& To = Polygon[(Index + 1) % NumPoints];
		const double FromSide = Inside(From);
		const double ToSide = Inside(To);
		if (FromSide >= 0.0)
		{
			Clipped.Add(From);
		}
		if ((FromSide >= 0.0) != (ToSide >= 0.0))
		{
			Clipped.Add(From + (To - From) * (FromSide / (FromSide - ToSide)));
		}
	}
	return Clipped;
}
} // namespace

TArray<FVector> ClipToNearPlane(const TArray<FVector>& Polygon, const FScreenView& View)
{
	return ClipByHalfSpace(Polygon, [&View](const FVector& Point) { return DepthBeyondNearPlane(Point, View); });
}

TArray<FVector> ClipBoxToNearPlane(const TArray<FVector>& Corners, const FScreenView& View)
{
	TArray<FVector> Kept;
	if (Corners.Num() != 8)
	{
		return Kept;
	}
	double Depths[8];
	Kept.Reserve(12);
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Depths[Corner] = DepthBeyondNearPlane(Corners[Corner], View);
		if (Depths[Corner] >= 0.0)
		{
			Kept.Add(Corners[Corner]);
		}
	}
	// Corners joined by an edge differ in one bit of their index.
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		for (int32 Axis = 1; Axis < 8; Axis <<= 1)
		{
			const int32 Other = Corner | Axis;
			if (Other == Corner || (Depths[Corner] >= 0.0) == (Depths[Other] >= 0.0))
			{
				continue;
			}
			const double Fraction = Depths[Corner] / (Depths[Corner] - Depths[Other]);
			Kept.Add(Corners[Corner] + (Corners[Other] - Corners[Corner]) * Fraction);
		}
	}
	return Kept;
}

bool Project(const TArray<FVector>& Points, const FScreenView& View, TArray<FVector2D>& OutScreen)
{
	OutScreen.Reset(Points.Num());
	for (const FVector& Point : Points)
	{
		FVector2D Screen(0.0, 0.0);
		if (!UGameplayStatics::ProjectWorldToScreen(View.PlayerController, Point, Screen, false))
		{
			return false;
		}
		OutScreen.Add(Screen);
	}
	return true;
}

TArray<FVector2D> ClipToViewport(const TArray<FVector2D>& Polygon, const FScreenView& View)
{
	TArray<FVector2D> Clipped = ClipByHalfSpace(Polygon, [](const FVector2D& Point) { return Point.X; });
	Clipped = ClipByHalfSpace(Clipped, [&View](const FVector2D& Point) { return View.Width - Point.X; });
	Clipped = ClipByHalfSpace(Clipped, [](const FVector2D& Point) { return Point.Y; });
	return ClipByHalfSpace(Clipped, [&View](const FVector2D& Point) { return View.Height - Point.Y; });
}

double PolygonArea(const TArray<FVector2D>& Polygon)
{
	const int32 NumPoints = Polygon.Num();
	double Sum = 0.0;
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		const FVector2D& Previous = Polygon[Index == 0 ? NumPoints - 1 : Index - 1];
		const FVector2D& Point = Polygon[Index];
		Sum += Previous.X * Point.Y - Point.X * Previous.Y;
	}
	return FMath::Abs(Sum * 0.5);
}

float FaceCoverage(const TArray<FVector>& FaceCorners, const FScreenView& View)
{
	if (FaceCorners.Num() != 4 || !(View.Width > 0.0) || !(View.Height > 0.0))
	{
		return 0.f;
	}
	const TArray<FVector> Face =
		ClipToNearPlane({FaceCorners[0], FaceCorners[1], FaceCorners[3], FaceCorners[2]}, View);
	TArray<FVector2D> Screen;
	if (Face.Num() < 3 || !Project(Face, View, Screen))
	{
		return 0.f;
	}
	const double Area = PolygonArea(ClipToViewport(Screen, View));
	return static_cast<float>(Area / (View.Width * View.Height) * 100.0);
}
} // namespace VantScreenCoverage
