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

/**
 * The screen positions of what the camera sees of a box given by its 8 corners (X varying fastest, then Y, then
 * Z): the corners in front of the near plane and the points where its twelve edges cross that plane, whose convex
 * hull the box fills on screen. False when one of them does not project.
 */
bool ProjectBox(const TArray<FVector>& Corners, const FScreenView& View, TArray<FVector2D>& OutScreen);

/** The part of a convex screen polygon inside the viewport [0, Width] x [0, Height]. */
TArray<FVector2D> ClipToViewport(TArray<FVector2D> Polygon, const FScreenView& View);

/**
 * The share of the viewport, in percent, covered by a flat quad whose 4 world corners come as the corner
 * operations give them: two corners along one edge, then the two of the opposite edge in the same direction.
 */
float FaceCoverage(const TArray<FVector>& FaceCorners, const FScreenView& View);
} // namespace VantScreenCoverage
