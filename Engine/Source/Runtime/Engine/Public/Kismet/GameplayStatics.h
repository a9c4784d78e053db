#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

class APlayerCameraManager;
class APlayerController;
class UGameInstance;
class USaveGame;

/** Static helpers for game code and Blueprints: players, cameras, projection and save games. */
UCLASS()
class UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** The game instance of the context object's world, or null. */
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);

	/** The PlayerIndex-th player controller of the context object's world, in joining order, or null. */
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);

	/** The camera manager of that player controller, or null. */
	static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);

	/**
	 * The screen position of a world point for the player's camera: a perspective projection with the camera's
	 * horizontal field of view and the viewport's aspect, in pixels from the top left, y down. Points off screen
	 * project too (outside 0..size). False for a point on or behind the camera's plane (ScreenPosition unchanged),
	 * and without a player, local player or viewport of non-zero size (ScreenPosition zero).
	 */
	static bool ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition,
									 FVector2D& ScreenPosition, bool bPlayerViewportRelative = false);

	/** The inverse of ProjectWorldToScreen: see APlayerController::DeprojectScreenPositionToWorld. */
	static bool DeprojectScreenToWorld(APlayerController const* Player, const FVector2D& ScreenPosition,
									   FVector& WorldPosition, FVector& WorldDirection);

	/** A new save-game object of the class; null for no class, the abstract base or another abstract class. */
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);

	/**
	 * Writes the object's class and its non-transient reflected properties, by name, to the slot's file under
	 * ProjectSavedDir()/SaveGames/, atomically. False for a null object, a refused slot name or a failed write.
	 */
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);

	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);

	/** The saved object, or null when the slot is missing, unreadable, malformed or of a class that is no save game. */
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);

	/** Deletes the slot's file; true when it existed and is gone. */
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
};
