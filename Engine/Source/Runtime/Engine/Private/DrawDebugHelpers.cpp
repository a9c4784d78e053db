/*
 * Turns debug drawing calls into records handed to the world, which keeps them for drawing. Each
 * call ignores a null world, fills a record with its shape's settings and moves it into the world.
 * Line shapes share their common settings through one helper, while strings set their own fields.
 */
#include "DrawDebugHelpers.h"

#include "Engine/World.h"

namespace
{
/** The settings every line shape records. */
FDebugDrawRecord MakeLineRecord(EDebugDrawKind Kind, const FVector& Location, const FColor& Color,
								bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FDebugDrawRecord Record;
	Record.Kind = Kind;
	Record.Location = Location;
	Record.Color = Color;
	Record.bPersistentLines = bPersistentLines;
	Record.LifeTime = LifeTime;
	Record.DepthPriority = DepthPriority;
	Record.Thickness = Thickness;
	return Record;
}
} // namespace

void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
				  bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	if (InWorld == nullptr)
	{
		return;
	}
	FDebugDrawRecord Record =
		MakeLineRecord(EDebugDrawKind::Box, Center, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Extent = Extent;
	// The world arrives as const but the record is added to it, so constness is cast away.
	const_cast<UWorld*>(InWorld)->AddDebugDrawRecord(MoveTemp(Record));
}

void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments, FColor const& Color,
					 bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	if (InWorld == nullptr)
	{
		return;
	}
	FDebugDrawRecord Record =
		MakeLineRecord(EDebugDrawKind::Sphere, Center, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Radius = Radius;
	Record.Segments = Segments;
	const_cast<UWorld*>(InWorld)->AddDebugDrawRecord(MoveTemp(Record));
}

void DrawDebugString(const UWorld* InWorld, FVector const& TextLocation, const FString& Text, AActor* TestBaseActor,
					 FColor const& TextColor, float Duration, bool bDrawShadow, float FontScale)
{
	if (InWorld == nullptr)
	{
		return;
	}
	// A string sets no persistence, depth priority or thickness, so those fields keep their
	// defaults; Duration is stored as LifeTime.
	FDebugDrawRecord Record;
	Record.Kind = EDebugDrawKind::String;
	Record.Location = TextLocation;
	Record.Text = Text;
	Record.TestBaseActor = TestBaseActor;
	Record.Color = TextColor;
	Record.LifeTime = Duration;
	Record.bDrawShadow = bDrawShadow;
	Record.FontScale = FontScale;
	const_cast<UWorld*>(InWorld)->AddDebugDrawRecord(MoveTemp(Record));
}
