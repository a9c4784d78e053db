#pragma once

#include "CoreMinimal.h"
#include "ShowcaseLevel.h"

class AActor;
class FHostScene;
class UActorComponent;
class UDataTable;
class UMaterial;

/** What the level's ad actors are made from: the data tables of the ad places and the ads' material. */
struct FShowcaseContent
{
	UDataTable* AdSurfaces = nullptr;
	UDataTable* BrandedPlacements = nullptr;
	UMaterial* AdMaterial = nullptr;
};

/**
 * Spawns the actor of an ad place, set up as the editor would have saved it; null, with the reason in Why, when
 * the plug-in has no actor of that kind.
 */
AActor* SpawnShowcaseAd(FHostScene& Scene, const FShowcaseAdPlace& Place, const FShowcaseContent& Content,
						FString& Why);

/** The placement id an ad actor serves. */
FString GetShowcasePlacementId(const AActor* Actor);

/** Whether the actor shows served content now, and the view it shows when the actor can tell. */
bool IsShowcaseAdShowing(const AActor* Actor);
FString GetShowcaseShownViewId(const AActor* Actor);

/** The actor's own serve request. */
void ServeShowcaseAd(AActor* Actor);
bool IsShowcaseBanner(const AActor* Actor);

/** Gives the player its interactor; null when the plug-in has none. */
UActorComponent* AddShowcaseInteractor(AActor* Player);
/** Interacts with what the player focuses. */
void InteractWithShowcaseAd(UActorComponent* Interactor);
