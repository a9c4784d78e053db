#pragma once

#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

class UWorld;

/** "Debug.DrawTrackingData": while non-zero, the exposure measurements draw what they test. */
extern VANTOROSDK_API TAutoConsoleVariable<int32> CVarDrawDebugText;

/** How long a tracking debug shape stays, in seconds. */
inline constexpr float TrackingDebugLifeTime = 0.15f;

/** Whether "Debug.DrawTrackingData" asks for drawing now; read on the game thread. */
VANTOROSDK_API bool IsTrackingDebugDrawEnabled();

/** Draws Text at Location in white, without shadow, for the debug lifetime, when drawing is enabled. */
VANTOROSDK_API void DrawTrackingDebugString(const UWorld* World, const FVector& Location, const FString& Text);

/** Draws a non-persistent sphere for the debug lifetime, when drawing is enabled. */
VANTOROSDK_API void DrawTrackingDebugSphere(const UWorld* World, const FVector& Center, float Radius, int32 Segments,
											const FColor& Color, uint8 DepthPriority, float Thickness);
