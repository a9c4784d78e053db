/*
 * Draws tracking debug strings and spheres only while the console variable Debug.DrawTrackingData
 * is nonzero; both drawings are non-persistent and last TrackingDebugLifeTime.
 */
#include "Components/TrackingDebugDraw.h"

#include "DrawDebugHelpers.h"

TAutoConsoleVariable<int32> CVarDrawDebugText(
	TEXT("Debug.DrawTrackingData"), 0, TEXT("Enable or disable the drawing of debug text.\n0: Disabled\n1: Enabled"));

bool IsTrackingDebugDrawEnabled()
{
	// The value is read on the game thread, so the drawing functions belong there too.
	return CVarDrawDebugText.GetValueOnGameThread() != 0;
}

void DrawTrackingDebugString(const UWorld* World, const FVector& Location, const FString& Text)
{
	if (IsTrackingDebugDrawEnabled())
	{
		DrawDebugString(World, Location, Text, nullptr, FColor::White, TrackingDebugLifeTime, false, 1.0f);
	}
}

void DrawTrackingDebugSphere(const UWorld* World, const FVector& Center, float Radius, int32 Segments,
							 const FColor& Color, uint8 DepthPriority, float Thickness)
{
	if (IsTrackingDebugDrawEnabled())
	{
		DrawDebugSphere(World, Center, Radius, Segments, Color, false, TrackingDebugLifeTime, DepthPriority, Thickness);
	}
}
