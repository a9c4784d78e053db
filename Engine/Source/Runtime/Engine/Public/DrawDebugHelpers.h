#pragma once

#include "CoreMinimal.h"

class AActor;
class UWorld;

/** The kinds of debug shape the stand-in records. */
enum class EDebugDrawKind : uint8
{
	Box,
	Sphere,
	String,
};

/**
 * One debug drawing call as the world keeps it while it is on screen (the stand-in renders nothing). Fields
 * that do not apply to the kind keep their defaults.
 */
struct FDebugDrawRecord
{
	EDebugDrawKind Kind = EDebugDrawKind::Box;
	/** Box and sphere centre, or text location. */
	FVector Location = FVector::ZeroVector;
	/** Box half-size. */
	FVector Extent = FVector::ZeroVector;
	float Radius = 0.f;
	int32 Segments = 0;
	FString Text;
	AActor* TestBaseActor = nullptr;
	FColor Color;
	bool bPersistentLines = false;
	bool bDrawShadow = false;
	float FontScale = 1.f;
	/** The lifetime given to the call, in seconds. */
	float LifeTime = -1.f;
	/** What is left of LifeTime; a non-persistent shape with no positive lifetime lasts one world tick. */
	float RemainingLifeTime = -1.f;
	uint8 DepthPriority = 0;
	float Thickness = 0.f;
	/** The world's time of the call. */
	double TimeDrawn = 0.0;
};

/** Draws a box of half-size Extent around Center. */
ENGINE_API void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
							 bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
							 float Thickness = 0.f);

/** Draws a sphere of Segments segments. */
ENGINE_API void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments,
								FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f,
								uint8 DepthPriority = 0, float Thickness = 0.f);

/** Draws text at TextLocation, relative to TestBaseActor when one is given. */
ENGINE_API void DrawDebugString(const UWorld* InWorld, FVector const& TextLocation, const FString& Text,
								AActor* TestBaseActor = nullptr, FColor const& TextColor = FColor::White,
								float Duration = -1.000000f, bool bDrawShadow = false, float FontScale = 1.f);
