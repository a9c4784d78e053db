/*
 * Shows a served banner ad on a flat procedural quad sized from the placement's row at ten pixels
 * per unit, with a widget for HTML ads. At runtime FBannerAdShared registers the actor with the
 * API subsystem. ServeAd requests an ad at the row's IAB resolution, and the held record is set by
 * a single response, a batch entry or SetAdData. HTML ads go to the widget, and other ads download
 * a file. Banners load as textures on a new dynamic material, while other ad types play as video.
 * Visibility tracking starts once a texture is on the plane.
 */
#include "Actors/PlaneBannerAd.h"

#include "AdMaterialParameter.h"
#include "BannerAdShared.h"
#include "Components/BannerVisibilityComponent.h"
#include "Components/SceneComponent.h"
#include "Components/WidgetComponent.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"
#include "Utils/FileUtils.h"
#include "VantAPISubsystem.h"

APlaneBannerAd::APlaneBannerAd()
{
	// Ticking is enabled, but Tick only runs the parent's tick.
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;

	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	SetRootComponent(Root);
	WidgetComponent->SetupAttachment(Root);
	ProceduralMeshComponent = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMeshComponent"));
	ProceduralMeshComponent->SetupAttachment(Root);
	BannerVisibilityComponent = CreateDefaultSubobject<UBannerVisibilityComponent>(TEXT("BannerVisibilityComponent"));
}

void APlaneBannerAd::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsRuntime(GetWorld()))
	{
		return;
	}
	FBannerAdShared::Register(this);
}

void APlaneBannerAd::BeginPlay()
{
	Super::BeginPlay();
	FBannerAdShared::CacheRow(this);
}

void APlaneBannerAd::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	StopServingAd();
	FBannerAdShared::Unregister(this);
}

void APlaneBannerAd::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

void APlaneBannerAd::SetupAd()
{
	FVector2D Size;
	if (!FBannerAdShared::TakeRowForSetup(this, TEXT("BP_PlaneBannerAd_"), Size))
	{
		return;
	}
	// A zero size makes no plane and skips OnSetupDonePlane.
	if (Size.IsZero())
	{
		return;
	}
	const int32 Width = static_cast<int32>(Size.X);
	const int32 Height = static_cast<int32>(Size.Y);
	// For example, a 300x250 row gives a quad 30 by 25 units and a 300x250 widget.
	CreatePlaneMesh(Width, Height);
	WidgetComponent->SetDrawSize(FVector2D(Width, Height));
	ProceduralMeshComponent->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, this));
	ProceduralMeshComponent->SetRelativeScale3D(FVector(1.0, 1.0, 1.0));
	OnSetupDonePlane();
}

void APlaneBannerAd::CreatePlaneMesh(const int32& Width, int32 Height)
{
	// Ten pixels to the unit, centred on the actor, in its YZ plane and facing +X.
	const double HalfWidth = static_cast<double>(static_cast<float>(Width) * 0.05f);
	// For example, Height 250 gives a half-height of 12.5 units.
	const double HalfHeight = static_cast<double>(static_cast<float>(Height) * 0.05f);
	const TArray<FVector> Vertices = {
		FVector(0.0, -HalfWidth, -HalfHeight),
		FVector(0.0, HalfWidth, -HalfHeight),
		FVector(0.0, HalfWidth, HalfHeight),
		FVector(0.0, -HalfWidth, HalfHeight),
	};
	// The two triangles share the diagonal from vertex 0 to vertex 2.
	const TArray<int32> Triangles = {0, 2, 1, 0, 3, 2};
	const FVector Facing(1.0, 0.0, 0.0);
	const TArray<FVector> Normals = {Facing, Facing, Facing, Facing};
	// U runs from 1 at -Y to 0 at +Y, and V from 1 at the bottom to 0 at the top.
	const TArray<FVector2D> UV0 = {FVector2D(1.0, 1.0), FVector2D(0.0, 1.0), FVector2D(0.0, 0.0), FVector2D(1.0, 0.0)};
	// Builds section 0 with collision enabled; the unused UV channels, colours and tangents are
	// passed empty.
	ProceduralMeshComponent->CreateMeshSection_LinearColor(
		0, Vertices, Triangles, Normals, UV0, TArray<FVector2D>(), TArray<FVector2D>(), TArray<FVector2D>(),
		TArray<FLinearColor>(), TArray<FProcMeshTangent>(), true, false);
}

void APlaneBannerAd::ServeAd()
{
	if (UVantAPISubsystem* Subsystem = VantAPISubsystem.Get())
	{
		// Without a cached row, the resolution is sent empty.
		const FString Resolution = AdSurfaceRow != nullptr ? AdSurfaceRow->ResolutionIab : FString();
		Subsystem->ServeAd(AdPlacementId, FString(), FString(), FString(), Resolution);
	}
}

void APlaneBannerAd::OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful)
{
	TakeServeAdResponse(ResponseData, bWasSuccessful, VantAPISubsystem.Get());
}

void APlaneBannerAd::OnAdServed(const UTexture2D* AdTexture, const FString& AdId)
{
	if (AdTexture == nullptr || !AdId.Equals(ServeAdData.AdId, ESearchCase::IgnoreCase))
	{
		return;
	}
	SetTextureToMaterial(AdTexture);
	BannerVisibilityComponent->StartTrackingVisibility(ServeAdData.viewId);
	IsAdServed = true;
	if (ServeAdData.hasOffer)
	{
		RequestAdOffers(VantAPISubsystem.Get());
	}
}

void APlaneBannerAd::SetAdData(FServeAdData& InServeAdData)
{
	// The record is stored and shown at once, replacing whatever was held before.
	Super::SetAdData(InServeAdData);
	SetServeAdData(InServeAdData);
	ShowServeAdData();
}

void APlaneBannerAd::ShowServeAdData()
{
	// HTML ads need no download and count as served at once.
	if (!ServeAdData.html.IsEmpty())
	{
		ServeAdWithHTLM(ServeAdData.html);
		IsAdServed = true;
		return;
	}
	FBannerAdShared::FetchAdFile(this);
}

void APlaneBannerAd::HandleAdFileDownloaded(const FString& LocalPath, bool bSuccess, const FString& AdId,
											const FString& ViewId)
{
	// A file fetched for an ad that was replaced since would show, and be measured, under the new one.
	if (!bSuccess || !HoldsAd(AdId, ViewId))
	{
		return;
	}
	// Any type other than BANNER is played as video from the downloaded file.
	if (ServeAdData.AdType != EVantAdType::BANNER)
	{
		AdMediaPlayer = CreateMediaPlayer();
		PlayVideo(AdMediaPlayer, LocalPath);
		return;
	}
	// A texture that fails to load leaves the ad unshown and untracked.
	if (UTexture2D* LoadedTexture = LoadTextureFromDisk(LocalPath))
	{
		OnAdServed(LoadedTexture, ServeAdData.AdId);
	}
}

void APlaneBannerAd::OnBatchServeAdResponse(const FBatchServeAdResponse& ResponseData, bool bWasSuccessful)
{
	if (!bWasSuccessful || AdSurfaceRow == nullptr)
	{
		return;
	}
	for (const FBatchServeAdData& Entry : ResponseData.BatchServeAd)
	{
		// Entries for other placements, or entries with no ads, are skipped.
		if (!Entry.AdSurfaceId.Equals(AdPlacementId, ESearchCase::IgnoreCase) || Entry.Ads.IsEmpty())
		{
			continue;
		}
		// The index comes from the row and the number of ads, and there is at least one ad here.
		SetServeAdData(Entry.Ads[FBannerAdShared::PickAdIndex(*AdSurfaceRow, Entry.Ads.Num())]);
		if (!ServeAdData.html.IsEmpty())
		{
			ServeAdWithHTLM(ServeAdData.html);
			IsAdServed = true;
			return;
		}
		// Non-HTML ads go through ShowServeAdData, which starts their file download.
		ShowServeAdData();
	}
}

void APlaneBannerAd::SetTextureToMaterial(const UTexture2D* InTexture)
{
	// Each texture gets a new instance, so the previous ad's parameter is not reused.
	ProceduralMeshComponent->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, this));
	if (UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(ProceduralMeshComponent->GetMaterial(0)))
	{
		// The parameter setter takes a non-const texture, hence the cast.
		Instance->SetTextureParameterValue(AdTextureParameterName, const_cast<UTexture2D*>(InTexture));
	}
}

void APlaneBannerAd::SetRenderTargetToMaterial(UTextureRenderTarget2D* RenderTarget)
{
	Super::SetRenderTargetToMaterial(RenderTarget);
	if (RenderTarget == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Plane AdTexture is null"));
		return;
	}
	// A render target uses the same material slot as a texture, but no tracking starts here.
	ProceduralMeshComponent->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, this));
	if (UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(ProceduralMeshComponent->GetMaterial(0)))
	{
		Instance->SetTextureParameterValue(AdTextureParameterName, RenderTarget);
	}
}

void APlaneBannerAd::StopServingAd()
{
	// Tracking is stopped only when a view id was held.
	if (!ServeAdData.viewId.IsEmpty())
	{
		BannerVisibilityComponent->StopTrackingVisibility();
	}
	SetServeAdData(FServeAdData());
	IsAdServed = false;
	// Resets the plane to a new instance of the base material, dropping the ad texture.
	ProceduralMeshComponent->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, this));
}

void APlaneBannerAd::OnInteract_Implementation(AActor*)
{
	// Interacting claims the held ad's offer through the subsystem.
	ClaimAdOffer(VantAPISubsystem.Get());
}

void APlaneBannerAd::OnBeginFocus_Implementation() {}

void APlaneBannerAd::OnEndFocus_Implementation() {}
