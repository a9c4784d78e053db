#pragma once

#include "CoreMinimal.h"

class USaveGame;

// The files behind UGameplayStatics' save-game slots (the form is described in Engine/README.md).
namespace UE::Engine::Private
{
/** The slot's file; empty when the slot name could leave the save-game folder or is otherwise refused. */
FString GetSaveGamePath(const FString& SlotName, int32 UserIndex);

bool WriteSaveGame(const USaveGame& SaveGame, const FString& SlotName, int32 UserIndex);
USaveGame* ReadSaveGame(const FString& SlotName, int32 UserIndex);
bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
bool DeleteSaveGame(const FString& SlotName, int32 UserIndex);
} // namespace UE::Engine::Private
