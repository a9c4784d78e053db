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

template <typename TPoint, typename TInside> bool AllInside(const TArray<TPoint>& Polygon, TInside Inside)
{
	for (const TPoint& Point : Polygon)
	{
		if (Inside(Point) < 0.0)
		{
			return false;
		}
	}
	return true;
}

/** Screen positions of world points in front of the near plane; false when one of them does not project. */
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

/** The part of a convex world polygon in front of the near plane; empty when none is. */
TArray<FVector> ClipToNearPlane(TArray<FVector> Polygon, const FScreenView& View)
{
	const auto Depth = [&View](const FVector& Point) { return DepthBeyondNearPlane(Point, View); };
	if (AllInside(Polygon, Depth))
	{
		return Polygon;
	}
	return ClipByHalfSpace(Polygon, Depth);
}

/** The area of a simple polygon (shoelace formula). */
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
} // namespace

bool ProjectBox(const TArray<FVector>& Corners, const FScreenView& View, TArray<FVector2D>& OutScreen)
{
	OutScreen.Reset();
	if (Corners.Num() != 8)
	{
		return true;
	}
	double Depths[8];
	bool bAllInFront = true;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Depths[Corner] = DepthBeyondNearPlane(Corners[Corner], View);
		bAllInFront &= Depths[Corner] >= 0.0;
	}
	if (bAllInFront)
	{
		return Project(Corners, View, OutScreen);
	}
	TArray<FVector> Kept;
	Kept.Reserve(12);
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		if (Depths[Corner] >= 0.0)
		{
			Kept.Add(Corners[Corner]);
		}
		// Corners joined by an edge differ in one bit of their index; each edge is met from its lower corner.
		for (int32 Axis = 1; Axis < 8; Axis <<= 1)
		{
			const int32 Other = Corner | Axis;
			if (Other != Corner && (Depths[Corner] >= 0.0) != (Depths[Other] >= 0.0))
			{
				const double Fraction = Depths[Corner] / (Depths[Corner] - Depths[Other]);
				Kept.Add(Corners[Corner] + (Corners[Other] - Corners[Corner]) * Fraction);
			}
		}
	}
	return Project(Kept, View, OutScreen);
}

TArray<FVector2D> ClipToViewport(TArray<FVector2D> Polygon, const FScreenView& View)
{
	const auto Left = [](const FVector2D& Point) { return Point.X; };
	const auto Right = [&View](const FVector2D& Point) { return View.Width - Point.X; };
	const auto Top = [](const FVector2D& Point) { return Point.Y; };
	const auto Bottom = [&View](const FVector2D& Point) { return View.Height - Point.Y; };
	// Most ads lie wholly on screen: nothing to cut.
	if (AllInside(Polygon, Left) && AllInside(Polygon, Right) && AllInside(Polygon, Top) && AllInside(Polygon, Bottom))
	{
		return Polygon;
	}
	return ClipByHalfSpace(ClipByHalfSpace(ClipByHalfSpace(ClipByHalfSpace(Polygon, Left), Right), Top), Bottom);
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
	const double Area = PolygonArea(ClipToViewport(MoveTemp(Screen), View));
	return static_cast<float>(Area / (View.Width * View.Height) * 100.0);
}
} // namespace VantScreenCoverage
