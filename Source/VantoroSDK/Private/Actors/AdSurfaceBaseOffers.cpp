#include "Actors/AdSurfaceBase.h"

#include "API/GameAPI.h"
#include "API/VantAPIClient.h"
#include "VantAPISubsystem.h"

namespace
{
/** The service operations of a subsystem that may still make requests; null once its game instance has ended. */
TSharedPtr<GameAPI, ESPMode::ThreadSafe> GameAPIOf(const UVantAPISubsystem* Subsystem)
{
	if (Subsystem == nullptr || !Subsystem->IsRunning())
	{
		return nullptr;
	}
	return Subsystem->GetApiClient()->GetGameAPI();
}
} // namespace

void AAdSurfaceBase::RequestAdOffers(UVantAPISubsystem* Subsystem)
{
	TSharedPtr<GameAPI, ESPMode::ThreadSafe> Game = GameAPIOf(Subsystem);
	if (!Game.IsValid())
	{
		return;
	}
	TWeakObjectPtr<AAdSurfaceBase> WeakThis(this);
	const FString RequestedAdId = ServeAdData.AdId;
	Game->AdOffers(RequestedAdId, FString(),
				   [WeakThis, RequestedAdId](const FAdOfferResponse& Response, bool bWasSuccessful)
				   {
					   AAdSurfaceBase* This = WeakThis.Get();
					   // An answer for an ad this banner no longer shows must not attach to the one it shows now.
					   if (This == nullptr || !This->ServeAdData.AdId.Equals(RequestedAdId, ESearchCase::IgnoreCase))
					   {
						   return;
					   }
					   if (bWasSuccessful && !Response.AdOffers.items.IsEmpty())
					   {
						   This->AdOffer = MakeShared<FAdOffer>(Response.AdOffers.items[0]);
					   }
				   });
}

void AAdSurfaceBase::ClaimAdOffer(UVantAPISubsystem* Subsystem)
{
	if (!AdOffer.IsValid())
	{
		return;
	}
	TSharedPtr<GameAPI, ESPMode::ThreadSafe> Game = GameAPIOf(Subsystem);
	if (!Game.IsValid())
	{
		return;
	}
	TWeakObjectPtr<AAdSurfaceBase> WeakThis(this);
	Game->ClaimAdOffer(AdOffer->adOfferId,
					   [WeakThis](const FClaimAdOfferResponse&, bool bWasSuccessful)
					   {
						   if (WeakThis.IsValid() && bWasSuccessful)
						   {
							   UE_LOG(LogTemp, Warning, TEXT("Offer Claimed!"));
						   }
					   });
}
