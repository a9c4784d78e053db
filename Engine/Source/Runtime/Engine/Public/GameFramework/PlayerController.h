#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class APlayerCameraManager;
class ULocalPlayer;
class UPlayer;

/**
 * The controller of a player. It joins its world's player controllers in PostInitializeComponents and then
 * spawns its camera manager; it leaves them when destroyed. It sees through its local player's viewport.
 */
UCLASS(Config = Game, BlueprintType, Blueprintable)
class APlayerController : public AActor
{
	GENERATED_BODY()

public:
	APlayerController();

	/** The player driving this controller. */
	UPROPERTY(Transient)
	TObjectPtr<UPlayer> Player;

	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;

	/** The class of the camera manager the controller spawns. */
	UPROPERTY(EditAnywhere, Category = "PlayerController")
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;

	/** Makes this the controller of InPlayer. */
	void SetPlayer(UPlayer* InPlayer);
	ULocalPlayer* GetLocalPlayer() const;

	/** The size of the local player's viewport in whole pixels; 0 and 0 without one. */
	void GetViewportSize(int32& SizeX, int32& SizeY) const;

	/**
	 * The world ray through a screen pixel (origin top left, y down): the point where it crosses the near
	 * clipping plane and its unit direction. False, with both zero, when the controller has no viewport.
	 */
	bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
										FVector& WorldDirection) const;

	/** The camera's location and rotation; the actor's own without a camera manager. */
	virtual void GetPlayerViewPoint(FVector& Location, FRotator& Rotation) const;

protected:
	/** Spawns the camera manager of PlayerCameraManagerClass. */
	virtual void SpawnPlayerCameraManager();
};
