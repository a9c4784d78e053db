#include "DrawDebugHelpers.h"

#include "Engine/World.h"

void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
				  bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	if (InWorld == nullptr)
	{
		return;
	}
	FDebugDrawRecord Record;
	Record.Kind = EDebugDrawKind::Box;
	Record.Location = Center;
	Record.Extent = Extent;
	Record.Color = Color;
	Record.bPersistentLines = bPersistentLines;
	Record.LifeTime = LifeTime;
	Record.DepthPriority = DepthPriority;
	Record.Thickness = Thickness;
	const_cast<UWorld*>(InWorld)->AddDebugDrawRecord(MoveTemp(Record));
}

void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments, FColor const& Color,
					 bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	if (InWorld == nullptr)
	{
		return;
	}
	FDebugDrawRecord Record;
	Record.Kind = EDebugDrawKind::Sphere;
	Record.Location = Center;
	Record.Radius = Radius;
	Record.Segments = Segments;
	Record.Color = Color;
	Record.bPersistentLines = bPersistentLines;
	Record.LifeTime = LifeTime;
	Record.DepthPriority = DepthPriority;
	Record.Thickness = Thickness;
	const_cast<UWorld*>(InWorld)->AddDebugDrawRecord(MoveTemp(Record));
}

void DrawDebugString(const UWorld* InWorld, FVector const& TextLocation, const FString& Text, AActor* TestBaseActor,
					 FColor const& TextColor, float Duration, bool bDrawShadow, float FontScale)
{
	if (InWorld == nullptr)
	{
		return;
	}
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
