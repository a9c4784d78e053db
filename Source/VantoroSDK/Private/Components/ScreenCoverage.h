#pragma once

#include "CoreMinimal.h"

class APlayerController;

/**
 * The share of the screen an ad covers as the player sees it: its geometry cut at the camera's near plane,
 * projected, and cut to the viewport.
 */
namespace VantScreenCoverage
{
/** Where the player looks from and onto what: the projection's controller, its camera and the viewport's size. */
struct FScreenView
{
	APlayerController* PlayerController = nullptr;
	FVector CameraLocation = FVector::ZeroVector;
	/** Unit vector along the camera's view. */
	FVector CameraForward = FVector::ZeroVector;
	double Width = 0.0;
	double Height = 0.0;
};

/** The part of a convex world polygon in front of the near plane; empty when none is. */
TArray<FVector> ClipToNearPlane(const TArray<FVector>& Polygon, const FScreenView& View);

/**
 * The corners of a box (8, X varying fastest, then Y, then Z) in front of the near plane, and the points where
 * its twelve edges cross that plane: the box's part in front of the camera spans the convex hull of these.
 */
TArray<FVector> ClipBoxToNearPlane(const TArray<FVector>& Corners, const FScreenView& View);

/** Screen positions of world points in front of the near plane; false when one of them does not project. */
bool Project(const TArray<FVector>& Points, const FScreenView& View, TArray<FVector2D>& OutScreen);

/** The part of a convex screen polygon inside the viewport [0, Width] x [0, Height]. */
TArray<FVector2D> ClipToViewport(const TArray<FVector2D>& Polygon, const FScreenView& View);

/** The area of a simple polygon (shoelace formula). */
double PolygonArea(const TArray<FVector2D>& Polygon);

/**
 * The share of the viewport, in percent, covered by a flat quad whose 4 world corners come as the corner
 * operations give them: two corners along one edge, then the two of the opposite edge in the same direction.
 */
float FaceCoverage(const TArray<FVector>& FaceCorners, const FScreenView& View);
} // namespace VantScreenCoverage
