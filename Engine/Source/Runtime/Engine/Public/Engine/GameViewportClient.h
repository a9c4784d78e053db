#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "GameViewportClient.generated.h"

class UWorld;

/** The game's view of its window: the viewport's size in pixels and the world it shows. */
UCLASS(Transient, Config = Engine)
class UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	/** The size of the viewport in pixels; zero until the host gives it one. */
	void GetViewportSize(FVector2D& ViewportSize) const;

	/** The host's part: the window size the game runs in. */
	void SetViewportSize(const FIntPoint& InViewportSize) { ViewportSizeXY = InViewportSize; }

	virtual UWorld* GetWorld() const override;
	void SetWorld(UWorld* InWorld);

private:
	FIntPoint ViewportSizeXY = FIntPoint(0, 0);
	TWeakObjectPtr<UWorld> World;
};
