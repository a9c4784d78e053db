#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;
class UWorld;

/** A player of the game, local or remote, and the controller it drives. */
UCLASS(MinimalAPI, Transient, Config = Engine)
class UPlayer : public UObject
{
	GENERATED_BODY()

public:
	/** The controller the player drives. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PlayerController;

	/** With a world: the world's player controller whose player this is, or null. Without: PlayerController. */
	APlayerController* GetPlayerController(const UWorld* const InWorld) const;
};
