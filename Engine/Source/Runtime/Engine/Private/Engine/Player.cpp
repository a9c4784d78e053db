/*
 * Finds a player's controller. With no world it returns the cached PlayerController; with a world
 * it searches that world's controllers for one whose Player is this.
 */
#include "Engine/Player.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

APlayerController* UPlayer::GetPlayerController(const UWorld* const InWorld) const
{
	if (InWorld == nullptr)
	{
		return PlayerController;
	}
	for (APlayerController* Controller : InWorld->GetPlayerControllers())
	{
		if (Controller->Player == this)
		{
			return Controller;
		}
	}
	return nullptr;
}
