/*
 * Shows a served banner ad as a decal projected from the actor, with a widget for HTML ads and a
 * box matching the decal's extent. At runtime FBannerAdShared registers the actor with the API
 * subsystem. SetupAd sizes the decal and widget from the row, ServeAd requests an ad, and
 * responses arrive singly or in batches. A picked ad's file is downloaded, loaded as a texture and
 * set on a new dynamic material, after which visibility tracking starts with the ad's view id.
 * StopServingAd clears the record and puts back a plain instance of the base material.
 */
#include "Actors/DecalBannerAd.h"

#include "AdMaterialParameter.h"
#include "BannerAdShared.h"
#include "Components/BoxComponent.h"
#include "Components/DecalComponent.h"
#include "Components/DecalVisibilityComponent.h"
#include "Components/SceneComponent.h"
#include "Components/WidgetComponent.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Utils/FileUtils.h"
#include "VantAPISubsystem.h"

ADecalBannerAd::ADecalBannerAd()
{
	PrimaryActorTick.bCanEverTick = false;

	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	SetRootComponent(Root);
	DecalComponent = CreateDefaultSubobject<UDecalComponent>(TEXT("DecalComponent"));
	DecalComponent->SetupAttachment(Root);
	BoundsComponent = CreateDefaultSubobject<UBoxComponent>(TEXT("BoundsComponent"));
	BoundsComponent->SetupAttachment(DecalComponent);
	// WidgetComponent is used without being created here, so it must already exist when this
	// constructor runs.
	WidgetComponent->SetupAttachment(Root);
	DecalVisibilityComponent = CreateDefaultSubobject<UDecalVisibilityComponent>(TEXT("DecalVisibilityComponent"));
}

void ADecalBannerAd::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsRuntime(GetWorld()))
	{
		return;
	}
	FBannerAdShared::Register(this);
	// When no id was set, the row name serves as the placement id.
	if (!AdData.RowName.IsNone() && AdPlacementId.IsEmpty())
	{
		AdPlacementId = AdData.RowName.ToString();
	}
}

void ADecalBannerAd::BeginPlay()
{
	Super::BeginPlay();
	FBannerAdShared::CacheRow(this);
}

void ADecalBannerAd::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	StopServingAd();
	FBannerAdShared::Unregister(this);
}

void ADecalBannerAd::SetupAd()
{
	FVector2D Size;
	if (!FBannerAdShared::TakeRowForSetup(this, TEXT("BP_DecalBannerAd_"), Size))
	{
		return;
	}
	// A zero size from the row leaves the decal unsized, but setup is still reported as done.
	if (!Size.IsZero())
	{
		const int32 Width = static_cast<int32>(Size.X);
		const int32 Height = static_cast<int32>(Size.Y);
		// The decal projects along its X axis; across it, its half-sizes are a tenth of the height and the width.
		const FVector Extent(20.0, static_cast<double>(static_cast<float>(Height) * 0.1f),
							 static_cast<double>(static_cast<float>(Width) * 0.1f));
		// For example, a 300x250 row gives a 300x250 widget and a decal extent of (20, 25, 30).
		WidgetComponent->SetDrawSize(FVector2D(Width, Height));
		DecalComponent->DecalSize = Extent;
		DecalComponent->SetVisibility(true);
		BoundsComponent->SetBoxExtent(Extent, true);
		BoundsComponent->SetRelativeLocation(FVector(0.0, 0.0, 0.5));
		DecalComponent->SetDecalMaterial(UMaterialInstanceDynamic::Create(Material, this));
		DecalComponent->SetRelativeScale3D(FVector(1.0, 1.0, 1.0));
		DecalComponent->SetRelativeRotation(FRotator(0.0, 180.0, 90.0));
	}
	OnSetupDone();
}

void ADecalBannerAd::ServeAd()
{
	if (UVantAPISubsystem* Subsystem = VantAPISubsystem.Get())
	{
		Subsystem->ServeAd(AdPlacementId, FString(), FString(), FString(), FString());
	}
}

void ADecalBannerAd::OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful)
{
	// Single responses go through the base handler with the current subsystem, which may be null.
	TakeServeAdResponse(ResponseData, bWasSuccessful, VantAPISubsystem.Get());
}

void ADecalBannerAd::OnAdServed(const UTexture2D* AdTexture, const FString& AdId)
{
	// Without a texture there is nothing on the decal to measure.
	if (AdTexture == nullptr || !AdId.Equals(ServeAdData.AdId, ESearchCase::IgnoreCase))
	{
		return;
	}
	// The texture parameter setter takes a non-const texture, hence the cast.
	PutOnDecal(const_cast<UTexture2D*>(AdTexture));
	// Tracking starts before IsAdServed is set, and offers are requested only for ads that carry
	// one.
	DecalVisibilityComponent->StartTrackingVisibility(ServeAdData.viewId);
	IsAdServed = true;
	if (ServeAdData.hasOffer)
	{
		RequestAdOffers(VantAPISubsystem.Get());
	}
}

void ADecalBannerAd::HandleAdFileDownloaded(const FString& LocalPath, bool bSuccess, const FString& AdId,
											const FString& ViewId)
{
	// A download for an ad or view that is no longer held is dropped.
	if (!bSuccess || !HoldsAd(AdId, ViewId))
	{
		return;
	}
	if (UTexture2D* LoadedTexture = LoadTextureFromDisk(LocalPath))
	{
		// Passes the held ad id, so the id check in OnAdServed passes for any loaded texture.
		OnAdServed(LoadedTexture, ServeAdData.AdId);
	}
}

void ADecalBannerAd::OnBatchServeAdResponse(const FBatchServeAdResponse& ResponseData, bool bWasSuccessful)
{
	// Batch responses are dropped while no surface row is cached, because PickAdIndex reads it.
	if (AdSurfaceRow == nullptr || !bWasSuccessful)
	{
		return;
	}
	// Only entries for this placement's id are used, and the first entry for another id ends the
	// loop.
	for (const FBatchServeAdData& Entry : ResponseData.BatchServeAd)
	{
		if (!Entry.AdSurfaceId.Equals(AdPlacementId, ESearchCase::IgnoreCase))
		{
			return;
		}
		if (Entry.Ads.IsEmpty())
		{
			continue;
		}
		SetServeAdData(Entry.Ads[FBannerAdShared::PickAdIndex(*AdSurfaceRow, Entry.Ads.Num())]);
		if (!ServeAdData.html.IsEmpty())
		{
			// HTML ads are shown through the widget and count as served at once, without starting
			// visibility tracking here.
			ServeAdWithHTLM(ServeAdData.html);
			IsAdServed = true;
			return;
		}
		// Other ads download their file; HandleAdFileDownloaded then completes the serve.
		FBannerAdShared::FetchAdFile(this);
	}
}

void ADecalBannerAd::SetRenderTargetToMaterial(UTextureRenderTarget2D* RenderTarget)
{
	Super::SetRenderTargetToMaterial(RenderTarget);
	if (RenderTarget == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Decal AdTexture is null"));
		return;
	}
	UE_LOG(LogTemp, Warning, TEXT("SetRenderTargetToMaterial"));
	// A render target goes on the decal the same way as a texture, and tracking starts without
	// IsAdServed being set here.
	PutOnDecal(RenderTarget);
	DecalVisibilityComponent->StartTrackingVisibility(ServeAdData.viewId);
}

void ADecalBannerAd::PutOnDecal(UTexture* InTexture)
{
	// Each call makes a new dynamic instance, so a previous ad's texture never carries over.
	DecalComponent->SetDecalMaterial(UMaterialInstanceDynamic::Create(Material, this));
	if (UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(DecalComponent->GetDecalMaterial()))
	{
		Instance->SetTextureParameterValue(AdTextureParameterName, InTexture);
	}
}

void ADecalBannerAd::StopServingAd()
{
	// Tracking is stopped only when a view id was held.
	if (!ServeAdData.viewId.IsEmpty())
	{
		DecalVisibilityComponent->StopTrackingVisibility();
	}
	SetServeAdData(FServeAdData());
	IsAdServed = false;
	// Resets the decal to a new instance of the base material, dropping the ad texture.
	DecalComponent->SetDecalMaterial(UMaterialInstanceDynamic::Create(Material, this));
}

void ADecalBannerAd::OnInteract_Implementation(AActor*)
{
	// Interacting claims the held ad's offer through the subsystem.
	ClaimAdOffer(VantAPISubsystem.Get());
}

void ADecalBannerAd::OnBeginFocus_Implementation() {}

void ADecalBannerAd::OnEndFocus_Implementation() {}
