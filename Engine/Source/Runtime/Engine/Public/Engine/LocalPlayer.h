#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "LocalPlayer.generated.h"

class UGameViewportClient;

/** A player on this machine, who looks through the game viewport. */
UCLASS(Transient, Config = Engine)
class ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	TObjectPtr<UGameViewportClient> ViewportClient;
};
