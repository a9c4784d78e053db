#include "ShowcaseActors.h"

#include "Components/AdInteractorComponent.h"
#include "GameFramework/Actor.h"
#include "HostScene.h"

AActor* SpawnShowcaseAd(FHostScene&, const FShowcaseAdPlace& Place, const FShowcaseContent&, FString& Why)
{
	Why = FString::Printf(TEXT("the plug-in has no %s actor yet"), LexToString(Place.Kind));
	return nullptr;
}

FString GetShowcasePlacementId(const AActor*)
{
	return FString();
}

bool IsShowcaseAdShowing(const AActor*)
{
	return false;
}

FString GetShowcaseShownViewId(const AActor*)
{
	return FString();
}

void ServeShowcaseAd(AActor*) {}

bool IsShowcaseBanner(const AActor*)
{
	return false;
}

UActorComponent* AddShowcaseInteractor(AActor* Player)
{
	UAdInteractorComponent* Interactor = NewObject<UAdInteractorComponent>(Player, TEXT("AdInteractor"));
	Interactor->RegisterComponent();
	return Interactor;
}

void InteractWithShowcaseAd(UActorComponent* Interactor)
{
	if (UAdInteractorComponent* AdInteractor = Cast<UAdInteractorComponent>(Interactor))
	{
		AdInteractor->Interact();
	}
}
