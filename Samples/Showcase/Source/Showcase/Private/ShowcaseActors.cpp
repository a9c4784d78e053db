/*
 * Spawns and queries the plug-in's ad actors for the showcase. SpawnShowcaseAd picks the actor
 * class from the place's kind, and in the spawn callback fills in the data table, row and material
 * before calling SetupAd. The other functions cast a plain actor or component to the plug-in's
 * types, and either do nothing or return an empty value when it is not one.
 */
#include "ShowcaseActors.h"

#include "Actors/AdSurfaceBase.h"
#include "Actors/BrandedObjectPlacement.h"
#include "Actors/BrandedObjectPlacement2D.h"
#include "Actors/DecalBannerAd.h"
#include "Actors/PlaneBannerAd.h"
#include "Components/AdInteractorComponent.h"
#include "Components/MaterialBillboardComponent.h"
#include "Components/VisibilityComponentBase.h"
#include "Components/WidgetComponent.h"
#include "Engine/DataTable.h"
#include "GameFramework/Actor.h"
#include "HostScene.h"
#include "ShowcaseContent.h"

namespace
{
/** Sets a banner up as the editor does when its row is picked: data-table row, material, the page's widget. */
template <class BannerType>
void SetUpBanner(BannerType& Banner, const FShowcaseAdPlace& Place, const FShowcaseContent& Content)
{
	// Both banner classes have these members, which lets one template serve both.
	Banner.AdData.DataTable = Content.AdSurfaces;
	Banner.AdData.RowName = Place.RowName;
	Banner.Material = Content.AdMaterial;
	Banner.WidgetComponent->SetWidgetClass(GetShowcaseAdBrowserWidgetClass());
	Banner.SetupAd();
}
} // namespace

AActor* SpawnShowcaseAd(FHostScene& Scene, const FShowcaseAdPlace& Place, const FShowcaseContent& Content, FString& Why)
{
	// Only the place's yaw is used, so pitch and roll are zero.
	const FTransform Transform(FRotator(0.0, Place.Yaw, 0.0), Place.Location);
	switch (Place.Kind)
	{
		case EShowcaseAdKind::PlaneBanner:
			return Scene.SpawnActor<APlaneBannerAd>(Transform, [&](APlaneBannerAd& Banner)
													{ SetUpBanner(Banner, Place, Content); });
		case EShowcaseAdKind::DecalBanner:
			return Scene.SpawnActor<ADecalBannerAd>(Transform, [&](ADecalBannerAd& Banner)
													{ SetUpBanner(Banner, Place, Content); });
		case EShowcaseAdKind::BrandedObject:
			return Scene.SpawnActor<ABrandedObjectPlacement>(Transform,
															 [&](ABrandedObjectPlacement& Placement)
															 {
																 // Branded objects read their rows from a different
																 // table than the banners.
																 Placement.AdData.DataTable = Content.BrandedPlacements;
																 Placement.AdData.RowName = Place.RowName;
																 Placement.Material = Content.AdMaterial;
																 Placement.SetupAd();
															 });
		case EShowcaseAdKind::BrandedFlatObject:
			return Scene.SpawnActor<ABrandedObjectPlacement2D>(
				Transform,
				[&](ABrandedObjectPlacement2D& Placement)
				{
					Placement.AdData.DataTable = Content.BrandedPlacements;
					Placement.AdData.RowName = Place.RowName;
					Placement.Material = Content.AdMaterial;
					// The designer gives the billboard its sprite, which the placement sizes to the picture.
					Placement.BillboardSpriteComponent->Elements.Add(FMaterialSpriteElement());
					Placement.SetupAd();
				});
	}
	// This is reached only for a kind the switch does not handle, and it leaves the reason in Why
	// with a null result.
	Why = FString::Printf(TEXT("the plug-in has no %s actor"), LexToString(Place.Kind));
	return nullptr;
}

FString GetShowcasePlacementId(const AActor* Actor)
{
	const AAdBase* Ad = Cast<AAdBase>(Actor);
	// A null actor, or one that is not an ad, gives an empty id.
	return Ad ? Ad->AdPlacementId : FString();
}

bool IsShowcaseAdShowing(const AActor* Actor)
{
	const AAdBase* Ad = Cast<AAdBase>(Actor);
	const UVisibilityComponentBase* Visibility =
		Actor ? Actor->FindComponentByClass<UVisibilityComponentBase>() : nullptr;
	// An ad counts as showing once it has been served or while its visibility component is
	// tracking. A null actor gives false.
	return (Ad && Ad->IsAdServed) || (Visibility && Visibility->IsTrackingVisibility());
}

FString GetShowcaseShownViewId(const AActor* Actor)
{
	// What is measured is what is on screen: a new ad's record arrives before its picture, and the old picture
	// stays, measured under its own view, until the new one replaces it.
	const UVisibilityComponentBase* Visibility =
		Actor ? Actor->FindComponentByClass<UVisibilityComponentBase>() : nullptr;
	if (Visibility && Visibility->IsTrackingVisibility())
	{
		return Visibility->GetViewId();
	}
	// The getters are Blueprint functions, which the engine declares without const.
	AActor* Mutable = const_cast<AActor*>(Actor);
	// Without tracking, the view id comes from the served data, checked for banners first and then
	// for the two placement kinds. Any other actor gives an empty id.
	if (AAdSurfaceBase* Surface = Cast<AAdSurfaceBase>(Mutable))
	{
		return Surface->GetServeAdData().viewId;
	}
	if (ABrandedObjectPlacement* Placement = Cast<ABrandedObjectPlacement>(Mutable))
	{
		return Placement->GetServeData().viewId;
	}
	if (ABrandedObjectPlacement2D* Placement = Cast<ABrandedObjectPlacement2D>(Mutable))
	{
		return Placement->GetServeData().viewId;
	}
	return FString();
}

void ServeShowcaseAd(AActor* Actor)
{
	if (AAdBase* Ad = Cast<AAdBase>(Actor))
	{
		Ad->ServeAd();
	}
}

bool IsShowcaseBanner(const AActor* Actor)
{
	return Cast<AAdSurfaceBase>(Actor) != nullptr;
}

UActorComponent* AddShowcaseInteractor(AActor* Player)
{
	// The component is created on the player under the name AdInteractor and registered at once,
	// so it joins the world straight away.
	UAdInteractorComponent* Interactor = NewObject<UAdInteractorComponent>(Player, TEXT("AdInteractor"));
	Interactor->RegisterComponent();
	return Interactor;
}

void InteractWithShowcaseAd(UActorComponent* Interactor)
{
	// Components of any other class are ignored.
	if (UAdInteractorComponent* AdInteractor = Cast<UAdInteractorComponent>(Interactor))
	{
		AdInteractor->Interact();
	}
}
