/*
 * Serves ads and branded objects to actors that register themselves in two registries of weak
 * pointers, one for ad surfaces and one for branded-object placements. Serving first collects the
 * live actors and groups them by placement id, where letter case does not matter. It then sends
 * one batch request and hands each answer out to the actors whose id matches. Ad surfaces receive
 * ad data in turn. Branded objects have their model, texture or both downloaded or loaded from the
 * cache before OnServeBrandedObjectDelegate fires. Every answer goes through Running on a weak
 * pointer, and the stop calls walk copies of the registries, because actor calls may change them.
 */
#include "VantAPISubsystem.h"

#include "API/GameAPI.h"
#include "API/VantAPIClient.h"
#include "API/VantStorageManager.h"
#include "Actors/AdBase.h"
#include "Actors/AdSurfaceBase.h"
#include "Engine/DataTable.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Utils/VantHelperFunc.h"

namespace
{
/** The most ads asked for one surface id in a batch, however many surfaces share it. */
constexpr int32 MaxAdsPerSurfaceId = 7;

// Every placement id match in this file ignores letter case, so "Hall" and "hall" are one id.
bool IsSamePlacementId(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::IgnoreCase);
}

/** The live actors of a registry, in order. */
TArray<AAdBase*> LiveActors(const TArray<TWeakObjectPtr<AAdBase>>& Registry)
{
	TArray<AAdBase*> Actors;
	// Reserves for every entry, including any that are gone and get skipped.
	Actors.Reserve(Registry.Num());
	for (const TWeakObjectPtr<AAdBase>& Entry : Registry)
	{
		if (AAdBase* Actor = Entry.Get())
		{
			Actors.Add(Actor);
		}
	}
	return Actors;
}

/**
 * The registered actors serving PlacementId, as weak references: the calls made on one of them may destroy or
 * unregister another.
 */
TArray<TWeakObjectPtr<AAdBase>> ActorsServing(const TArray<TWeakObjectPtr<AAdBase>>& Registry,
											  const FString& PlacementId)
{
	// Keeps each matching entry. An actor registered twice under the same id is returned twice.
	TArray<TWeakObjectPtr<AAdBase>> Actors;
	for (const TWeakObjectPtr<AAdBase>& Entry : Registry)
	{
		const AAdBase* Actor = Entry.Get();
		if (Actor != nullptr && IsSamePlacementId(Actor->AdPlacementId, PlacementId))
		{
			Actors.Add(Entry);
		}
	}
	return Actors;
}

/**
 * Removes every entry of Actor, keeping the order of the rest, and the entries of actors that are gone: an actor
 * destroyed before it began play never unregisters.
 */
void RemoveFromRegistry(TArray<TWeakObjectPtr<AAdBase>>& Registry, const AAdBase* Actor)
{
	// With a null Actor only stale entries match, because Get returns null for them. The register
	// calls use this to prune.
	Registry.RemoveAll([Actor](const TWeakObjectPtr<AAdBase>& Entry)
					   { return !Entry.IsValid() || Entry.Get() == Actor; });
}

/** One entry per placement id (letter case aside), spelled as its first surface spells it, counting its surfaces. */
TArray<FBatchServeAdInput> GroupSurfaceIds(const TArray<AAdBase*>& Surfaces)
{
	TArray<FBatchServeAdInput> Entries;
	for (const AAdBase* Surface : Surfaces)
	{
		// Surfaces without an id are left out here, while UniquePlacementIds keeps an empty id.
		if (Surface->AdPlacementId.IsEmpty())
		{
			continue;
		}
		FBatchServeAdInput* Entry =
			Entries.FindByPredicate([Surface](const FBatchServeAdInput& Existing)
									{ return IsSamePlacementId(Existing.adSurfaceId, Surface->AdPlacementId); });
		if (Entry != nullptr)
		{
			// For example, nine surfaces sharing one id ask for 7 ads, not 9.
			Entry->numberOfAds = FMath::Min(Entry->numberOfAds + 1, MaxAdsPerSurfaceId);
		}
		else
		{
			FBatchServeAdInput& Added = Entries.Emplace_GetRef();
			// Keeps the spelling of the first surface. Answers are matched back ignoring case.
			Added.adSurfaceId = Surface->AdPlacementId;
			Added.numberOfAds = 1;
		}
	}
	return Entries;
}

/** Each placement id once (letter case aside), as first spelled; an empty id counts as an id. */
TArray<FString> UniquePlacementIds(const TArray<AAdBase*>& Placements)
{
	TArray<FString> Ids;
	for (const AAdBase* Placement : Placements)
	{
		const FString& Id = Placement->AdPlacementId;
		// This is a linear search per id, so the cost grows with the square of the number of
		// placements.
		if (!Ids.ContainsByPredicate([&Id](const FString& Existing) { return IsSamePlacementId(Existing, Id); }))
		{
			Ids.Add(Id);
		}
	}
	return Ids;
}
} // namespace

void UVantAPISubsystem::RegisterAdSurface(AAdBase* Actor)
{
	// Stale entries are pruned first. Unlike the branded-object registry, no duplicate check is
	// made, so registering the same surface twice gives it two entries.
	RemoveFromRegistry(RegisteredAdSurfaces, nullptr);
	RegisteredAdSurfaces.Add(Actor);
}

void UVantAPISubsystem::UnregisterAdSurface(AAdBase* Actor)
{
	RemoveFromRegistry(RegisteredAdSurfaces, Actor);
}

void UVantAPISubsystem::RegisterBOPlacement(AAdBase* Actor)
{
	RemoveFromRegistry(RegisteredBOPlacements, nullptr);
	// The check compares the weak entries against Actor, after pruning, so a placement is listed
	// once.
	if (!RegisteredBOPlacements.Contains(Actor))
	{
		RegisteredBOPlacements.Add(Actor);
	}
}

void UVantAPISubsystem::UnregisterBOPlacement(AAdBase* Actor)
{
	RemoveFromRegistry(RegisteredBOPlacements, Actor);
}

void UVantAPISubsystem::ServeAdSurfaces(FString email, FString username, FString brandId)
{
	// The identity is stored on the subsystem even when nothing is requested after it.
	Email = email;
	Username = username;
	// Only live surfaces count toward the number of ads asked for each id.
	const TArray<FBatchServeAdInput> Entries = GroupSurfaceIds(LiveActors(RegisteredAdSurfaces));
	if (Entries.IsEmpty())
	{
		return;
	}
	BatchServeAds(Entries, Email, Username, brandId);
}

void UVantAPISubsystem::BatchServeAds(const TArray<FBatchServeAdInput>& batchServeAdInputs, const FString& email,
									  const FString& username, const FString& brandId)
{
	if (!IsRunning())
	{
		return;
	}
	// An empty resolution is passed, since the batch covers surfaces of different sizes.
	const FServeAdSignalsInput Signals = VantHelperFunc::GetServeAdSignals(FString());
	ApiClient->GetGameAPI()->BatchServeAds(
		batchServeAdInputs, email, username, brandId, Signals,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](const FBatchServeAdResponse& Response, bool bWasSuccessful)
		{
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->HandleBatchServeAdResponse(Response, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::HandleBatchServeAdResponse(const FBatchServeAdResponse& Response, bool bWasSuccessful)
{
	if (!bWasSuccessful)
	{
		return;
	}
	for (const FBatchServeAdData& Entry : Response.BatchServeAd)
	{
		if (Entry.Ads.IsEmpty())
		{
			continue;
		}
		// Weak copies are taken, and each is checked again before use, because SetAdData on one
		// surface may destroy or unregister another.
		const TArray<TWeakObjectPtr<AAdBase>> Surfaces = ActorsServing(RegisteredAdSurfaces, Entry.AdSurfaceId);
		if (Surfaces.IsEmpty())
		{
			UE_LOG(LogTemp, Warning, TEXT("No ad surfaces found for ad surface id: %s"), *Entry.AdSurfaceId);
			continue;
		}
		// As many ads were asked as surfaces share the id: each surface shows its own, under its own view id.
		int32 Served = 0;
		for (const TWeakObjectPtr<AAdBase>& WeakSurface : Surfaces)
		{
			// Both registries hold AAdBase. Only actors that are AAdSurfaceBase take ad data here;
			// others are skipped without counting.
			AAdSurfaceBase* Surface = Cast<AAdSurfaceBase>(WeakSurface.Get());
			if (Surface == nullptr)
			{
				continue;
			}
			if (Surface->AdData.DataTable == nullptr || Surface->AdData.RowName.IsNone())
			{
				UE_LOG(LogTemp, Warning, TEXT("Ad surface %s has no data table row; it is not served"),
					   *Surface->AdPlacementId);
				continue;
			}
			// The surface reads its row itself; the lookup only reports a row missing from the table.
			Surface->AdData.DataTable->FindRow<FAdSurface>(Surface->AdData.RowName, FString());
			// The surfaces take the ads in turn, and Served counts only the surfaces that took
			// one. For example, three surfaces with two ads get ads 0, 1, 0.
			FServeAdData Ad = Entry.Ads[Served % Entry.Ads.Num()];
			++Served;
			Surface->SetAdData(Ad);
		}
	}
	// Set after any successful answer, even one that served no surface. A failed answer leaves the
	// flag as it was.
	bAdSurfacesServed = true;
}

void UVantAPISubsystem::ServeAd(const FString& AdSurfaceId, const FString& email, const FString& username,
								const FString& brandId, FString resolution)
{
	if (!IsRunning())
	{
		return;
	}
	// The resolution the caller passes goes into the signals, unlike the batch path.
	const FServeAdSignalsInput Signals = VantHelperFunc::GetServeAdSignals(resolution);
	ApiClient->GetGameAPI()->ServeAd(
		AdSurfaceId, email, username, brandId, Signals,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](const FServeAdResponse& Response, bool bWasSuccessful)
		{
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->OnAdServeResponseDelegate.Broadcast(Response, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::RequestTextureForAd(const FString& Unused, const FServeAdData& AdData)
{
	(void)Unused;
	if (!IsRunning())
	{
		return;
	}
	// The texture callback reports the ad id it was given, so a listener can tell which ad each
	// texture belongs to.
	ApiClient->GetGameAPI()->DownloadTexture(
		AdData.Url, AdData.AdId,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](UTexture2D* Texture, const FString& AdId)
		{
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->OnAdServedDelegate.Broadcast(Texture, AdId);
			}
		});
}

void UVantAPISubsystem::ServeBrandedObjects(FString email, FString username, FString brandId)
{
	Email = email;
	Username = username;
	// An empty id stays in the list and is asked for like any other.
	const TArray<FString> Ids = UniquePlacementIds(LiveActors(RegisteredBOPlacements));
	// Email and Username are already stored even when the subsystem is not running.
	if (Ids.IsEmpty() || !IsRunning())
	{
		return;
	}
	ApiClient->GetGameAPI()->BatchServeBrandedObjects(
		Ids, Email, Username, brandId,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](const FBatchServeBrandedObjectResponse& Response,
															 bool bWasSuccessful)
		{
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->HandleBatchServeBrandedObjectResponse(Response, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::HandleBatchServeBrandedObjectResponse(const FBatchServeBrandedObjectResponse& Response,
															  bool bWasSuccessful)
{
	// The flag follows every answer, including a failed one. This differs from bAdSurfacesServed.
	bBrandedObjectsServed = bWasSuccessful;
	if (!bWasSuccessful)
	{
		return;
	}
	for (const FBatchServeBrandedObjectData& Entry : Response.BatchServeBrandedObject)
	{
		for (const FServeBrandedObjectData& Object : Entry.BrandedObjects)
		{
			// Flat objects carry no model; they are served one by one.
			if (Object.ModelUrl.IsEmpty())
			{
				continue;
			}
			// Object is captured by value, so the broadcast carries the data even after the
			// response is gone.
			VantStorageManager::DownloadOrLoadModel(
				Object.ModelUrl, Object.TextureUrl,
				[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this), Object](const FString& ModelPath,
																			 const FString& TexturePath, bool bSuccess)
				{
					UVantAPISubsystem* Subsystem = Running(WeakThis);
					// The batch path needs bSuccess, whereas the single-object path only needs a
					// model path.
					if (Subsystem != nullptr && bSuccess)
					{
						Subsystem->OnServeBrandedObjectDelegate.Broadcast(ModelPath, TexturePath, Object);
					}
				});
		}
	}
}

void UVantAPISubsystem::ServeBrandedObject(const FString& brandedObjectPlacementId, const FString& email,
										   const FString& username)
{
	if (!IsRunning())
	{
		return;
	}
	ApiClient->GetGameAPI()->ServeBrandedObject(brandedObjectPlacementId, email, username,
												[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](
													const FServeBrandedObjectResponse& Response, bool bWasSuccessful)
												{
													if (UVantAPISubsystem* Subsystem = Running(WeakThis))
													{
														Subsystem->HandleServeBrandedObjectResponse(Response,
																									bWasSuccessful);
													}
												});
}

void UVantAPISubsystem::HandleServeBrandedObjectResponse(const FServeBrandedObjectResponse& Response,
														 bool bWasSuccessful)
{
	if (!bWasSuccessful)
	{
		return;
	}
	const FServeBrandedObjectData& Object = Response.ServeBrandedObject;
	// One weak pointer serves both download paths below.
	const TWeakObjectPtr<UVantAPISubsystem> WeakThis(this);
	if (!Object.ModelUrl.IsEmpty())
	{
		// A 3D object needs its model; without its texture it is shown untextured.
		VantStorageManager::DownloadOrLoadModel(
			Object.ModelUrl, Object.TextureUrl,
			[WeakThis, Object](const FString& ModelPath, const FString& TexturePath, bool bSuccess)
			{
				(void)bSuccess;
				UVantAPISubsystem* Subsystem = Running(WeakThis);
				// A model path without a texture still broadcasts. bSuccess alone does not decide.
				if (Subsystem != nullptr && !ModelPath.IsEmpty())
				{
					Subsystem->OnServeBrandedObjectDelegate.Broadcast(ModelPath, TexturePath, Object);
				}
			});
		return;
	}
	// A flat object has no model: only its texture file is fetched, and the broadcast carries an
	// empty model path.
	VantStorageManager::DownloadOrLoadFile(Object.TextureUrl,
										   [WeakThis, Object](const FString& TexturePath, bool bSuccess)
										   {
											   UVantAPISubsystem* Subsystem = Running(WeakThis);
											   if (Subsystem != nullptr && bSuccess)
											   {
												   Subsystem->OnServeBrandedObjectDelegate.Broadcast(
													   FString(), TexturePath, Object);
											   }
										   });
}

void UVantAPISubsystem::ServeAllAds(FString email, FString username, FString brandId)
{
	// Surfaces are served before branded objects, and each checks IsRunning on its own.
	ServeAdSurfaces(email, username, brandId);
	ServeBrandedObjects(email, username, brandId);
}

void UVantAPISubsystem::ServeAllAdsForBrand(FString brandId)
{
	// Empty email and username also overwrite the stored Email and Username.
	ServeAdSurfaces(FString(), FString(), brandId);
	ServeBrandedObjects(FString(), FString(), brandId);
}

void UVantAPISubsystem::StopServingAllAdSurfaces()
{
	bAdSurfacesServed = false;
	// The registry is copied, because StopServingAd may unregister actors while the loop runs.
	const TArray<TWeakObjectPtr<AAdBase>> Surfaces = RegisteredAdSurfaces;
	for (const TWeakObjectPtr<AAdBase>& Surface : Surfaces)
	{
		if (AAdBase* Actor = Surface.Get())
		{
			Actor->StopServingAd();
		}
	}
}

void UVantAPISubsystem::StopServingAllBrandedObjects()
{
	bBrandedObjectsServed = false;
	// The copy keeps the loop over a fixed list even if StopServingAd unregisters placements.
	const TArray<TWeakObjectPtr<AAdBase>> Placements = RegisteredBOPlacements;
	for (const TWeakObjectPtr<AAdBase>& Placement : Placements)
	{
		if (AAdBase* Actor = Placement.Get())
		{
			Actor->StopServingAd();
		}
	}
}

void UVantAPISubsystem::StopServingAllAds()
{
	StopServingAllAdSurfaces();
	StopServingAllBrandedObjects();
}

void UVantAPISubsystem::UrlContentHasIframe(const FString& Url, const TFunction<void(bool)>& Callback)
{
	if (Url.IsEmpty() || !IsRunning())
	{
		// The callback runs at once, before this function returns, on an empty URL or a subsystem
		// that is not running.
		Callback(false);
		return;
	}
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url);
	Request->SetVerb(TEXT("GET"));
	// The answer belongs to the caller, not to this subsystem, so it is given even when the subsystem is gone.
	Request->OnProcessRequestComplete().BindLambda(
		[Callback](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded)
		{
			const bool bAnswered =
				bSucceeded && Response.IsValid() && static_cast<uint32>(Response->GetResponseCode() - 200) <= 6u;
			// The whole body is searched as text, with letter case ignored.
			Callback(bAnswered && Response->GetContentAsString().Contains(TEXT("<iframe"), ESearchCase::IgnoreCase));
		});
	Request->ProcessRequest();
}
