#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

class APlayerController;
class UObject;
class UWorld;

/** What the banner and decal measurements share: the camera tests, the coverage and the engagement record. */
namespace VantAdVisibility
{
/** The player's point of view: where the camera is and the unit vector it looks along. */
struct FCameraView
{
	FVector Location = FVector::ZeroVector;
	FVector Forward = FVector::ZeroVector;
};

/** The view of the camera manager of the controller's world's first player; false without one. */
bool GetCameraView(APlayerController* PlayerController, FCameraView& OutView);

/** The camera lies on the back side of a surface at Location facing Front. */
bool IsCameraBehind(const FVector& Location, const FVector& Front, const FCameraView& View);

/** The camera looks the way the surface faces, away from its front. */
bool IsCameraTurnedAway(const FVector& Front, const FCameraView& View);

/** The angle between the camera's view and the surface's front, in degrees: 0 head on, 90 along the surface. */
float ViewingAngle(const FVector& Front, const FCameraView& View);

/** ViewingAngle from the controller's camera; 0 without one. */
float ViewingAngleFrom(APlayerController* PlayerController, const FVector& Front);

/** IsCameraBehind from the controller's camera; true without one. */
bool IsCameraBehindFrom(APlayerController* PlayerController, const FVector& Location, const FVector& Front);

/** IsCameraTurnedAway from the controller's camera; true without one. */
bool IsCameraTurnedAwayFrom(APlayerController* PlayerController, const FVector& Front);

/**
 * The controller of the world's first local player, when the game viewport has a size; the measurement ends
 * silently without one.
 */
APlayerController* GetMeasuringPlayerController(const UWorld* World);

/**
 * The share of the viewport, in percent, that a flat face covers on screen, seen through the controller's camera
 * (VantScreenCoverage::FaceCoverage); 0 without a camera or a viewport of some size.
 */
float FaceCoverage(APlayerController* PlayerController, const TArray<FVector>& FaceCorners);

/** Draws the corner box of a tested face corner, when tracking debug drawing is on. */
void DrawCornerBox(const UWorld* World, const FVector& Corner);

/** Draws the measured coverage and angle beside the ad, when tracking debug drawing is on. */
void DrawMeasurement(const UWorld* World, const FVector& Location, float Coverage, float Angle);

/** One sample: angle and coverage as decimal text, time in milliseconds of play. */
FTrackAdEngagementDataInput MakeSample(float Angle, float Coverage, int32 TimeInMilliseconds);

/** Appends a sample to Record; a fresh record takes ViewId. */
void AddSample(FTrackAdEngagementInput& Record, const FString& ViewId, float Angle, float Coverage,
			   int32 TimeInMilliseconds);

/**
 * Hands the samples taken since the last handover to the subsystem of the context's game instance, and starts
 * the record afresh. Nothing is handed over without samples or without a subsystem.
 */
void HandOver(const UObject* WorldContext, FTrackAdEngagementInput& Record);
} // namespace VantAdVisibility
