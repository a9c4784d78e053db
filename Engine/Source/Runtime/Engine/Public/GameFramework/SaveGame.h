#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

/**
 * The base of the objects that UGameplayStatics writes to and reads from save-game slots. A subclass declares
 * the data to keep as reflected properties; every property that is not transient is saved by name.
 */
UCLASS(Abstract, Blueprintable, BlueprintType)
class USaveGame : public UObject
{
	GENERATED_BODY()
};
