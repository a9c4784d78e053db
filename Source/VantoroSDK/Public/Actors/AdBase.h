#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Engine/DataTable.h"
#include "API/Data/GameAPIDataStructs.h"
#include "AdBase.generated.h"

class UMediaPlayer;
class UMediaTexture;
class UWorld;

/**
 * The base of every ad actor: the placement it serves, the data-table row that describes its ad place, and the
 * operations through which the subsystem and Blueprints drive it. Subclasses register themselves with the
 * subsystem; this class does no per-frame work.
 */
UCLASS(Config = Engine)
class VANTOROSDK_API AAdBase : public AActor
{
	GENERATED_BODY()

public:
	AAdBase();

	/** The ad surface or branded-object placement this actor serves; set by SetupAd from the row. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ad Data")
	FString AdPlacementId;

	/** The row of the ad place: FAdSurface rows for banners, FBrandedObjectPlacementData rows for branded objects. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ad Data")
	FDataTableRowHandle AdData;

	/** A per-actor copy of the exposure settings; tracking reads the subsystem's copy instead. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ad Data")
	FGameAdvertisementConfig GameAdvertisementConfig;

	/** True once the actor shows served content. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ad Data")
	bool IsAdServed = false;

	/** The player of the video creative now playing; null until a video plays. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ad Data")
	TObjectPtr<UMediaPlayer> AdMediaPlayer;

#if WITH_EDITOR
	/** Picking a row in the editor ("RowName") sets the actor up at once. */
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	virtual void Tick(float DeltaSeconds) override;
	virtual void PostInitializeComponents() override;

	/** Stops showing the served content. */
	UFUNCTION(BlueprintCallable, Category = "Ad")
	virtual void StopServingAd();

	/** Keeps a copy of the configuration; a null one is ignored. */
	virtual void SetAdvertisementData(FGameAdvertisementConfig* InGameAdvertisementConfig);

	/** Sets the actor up from its row (placement id, label, geometry, material). */
	virtual void SetupAd();

	/** Asks the service for this actor's own ad. */
	UFUNCTION(BlueprintCallable, Category = "Ad")
	virtual void ServeAd();

	/** Raised by subclasses when their set-up is done. */
	UFUNCTION(BlueprintImplementableEvent, Category = "AdSurface")
	void OnSetupDone();

	/** A looping media player owned by this actor. */
	UMediaPlayer* CreateMediaPlayer();

	/** A media texture in Outer showing Player's frames. */
	UMediaTexture* CreateMediaTexture(UObject* Outer, UMediaPlayer* Player);

	/** Opens the video file in Player; logs whether it opened. */
	void PlayVideo(UMediaPlayer* Player, const FString& FilePath);

protected:
	virtual void BeginPlay() override;

	/** Whether World is one where ads are served: a game or play-in-editor world. */
	static bool IsRuntime(const UWorld* World);
};
