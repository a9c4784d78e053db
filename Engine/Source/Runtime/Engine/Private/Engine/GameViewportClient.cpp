/*
 * Holds a viewport client's size and a weak pointer to its world; GetViewportSize copies the
 * stored size into the caller's vector.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/World.h"

void UGameViewportClient::GetViewportSize(FVector2D& ViewportSize) const
{
	ViewportSize.X = ViewportSizeXY.X;
	ViewportSize.Y = ViewportSizeXY.Y;
}

UWorld* UGameViewportClient::GetWorld() const
{
	return World.Get();
}

void UGameViewportClient::SetWorld(UWorld* InWorld)
{
	World = InWorld;
}
