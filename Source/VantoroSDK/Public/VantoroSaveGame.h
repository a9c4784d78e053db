/*
 * A save-game object carrying three reflected user strings: name and email can be written from
 * Blueprints, while the password is read-only there.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "VantoroSaveGame.generated.h"

UCLASS()
class VANTOROSDK_API UVantoroSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, Category = "VantSaveGame")
	FString UserName;

	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, Category = "VantSaveGame")
	FString UserEmail;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "VantSaveGame")
	FString UserPassword;
};
