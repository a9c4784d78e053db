/*
 * Owns a game instance's subsystems, its local players and a weak pointer to its world. Init must
 * run before subsystems are queried. Shutdown deinitializes the subsystems and empties the local
 * player list.
 */
#include "Engine/GameInstance.h"

#include "Engine/LocalPlayer.h"
#include "Engine/World.h"

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	SubsystemCollection.Deinitialize();
	LocalPlayers.Empty();
}

UWorld* UGameInstance::GetWorld() const
{
	return World.Get();
}

void UGameInstance::SetWorld(UWorld* InWorld)
{
	World = InWorld;
}

UGameInstanceSubsystem* UGameInstance::GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
{
	return SubsystemCollection.GetSubsystem<UGameInstanceSubsystem>(SubsystemClass);
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer)
{
	check(NewPlayer != nullptr);
	// Returns the player's index; if the player was already added, this is its existing index.
	return LocalPlayers.AddUnique(NewPlayer);
}
