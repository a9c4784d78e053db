#pragma once

#include "BannerTestSupport.h"
#include "Subsystem/SubsystemTestSupport.h"

#include "Actors/DecalBannerAd.h"
#include "Actors/PlaneBannerAd.h"
#include "Components/BannerVisibilityComponent.h"
#include "Components/DecalComponent.h"
#include "Components/DecalVisibilityComponent.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "HostScene.h"
#include "ImageTestEncoders.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"

#include <memory>
#include <string>

namespace BannerTest
{
using SubsystemTest::ToF;
using SubsystemTest::ToStd;

/** One served ad as the service describes it. */
struct FTestAd
{
	std::string AdId;
	std::string SurfaceId;
	std::string Url;
	std::string ViewId;
	std::string Html = std::string();
	bool bHasOffer = false;
	std::string Type = "BANNER";
};

inline std::string JsonString(const std::string& Text)
{
	std::string Quoted = "\"";
	for (const char Character : Text)
	{
		if (Character == '"' || Character == '\\')
		{
			Quoted += '\\';
		}
		Quoted += Character;
	}
	return Quoted + "\"";
}

inline std::string AdJson(const FTestAd& Ad)
{
	return "{\"adId\": " + JsonString(Ad.AdId) + ", \"adSurfaceId\": " + JsonString(Ad.SurfaceId) +
		   ", \"adType\": " + JsonString(Ad.Type) + ", \"url\": " + JsonString(Ad.Url) +
		   ", \"viewId\": " + JsonString(Ad.ViewId) + ", \"html\": " + JsonString(Ad.Html) +
		   ", \"hasOffer\": " + (Ad.bHasOffer ? "true" : "false") + "}";
}

inline std::string ServeAdAnswer(const FTestAd& Ad)
{
	return "{\"data\": {\"ServeAd\": " + AdJson(Ad) + "}}";
}

/** An offers answer with one offer per id, in order. */
inline std::string AdOffersAnswer(const std::string& AdId, std::initializer_list<const char*> OfferIds)
{
	std::string Items;
	for (const char* OfferId : OfferIds)
	{
		Items += std::string(Items.empty() ? "" : ", ") + "{\"adOfferId\": " + JsonString(OfferId) +
				 ", \"adId\": " + JsonString(AdId) + "}";
	}
	return "{\"data\": {\"AdOffers\": {\"items\": [" + Items + "]}}}";
}

inline FServeAdData ServeAdDataOf(const FTestAd& Ad)
{
	FServeAdData Data;
	Data.AdId = ToF(Ad.AdId);
	Data.adSurfaceId = ToF(Ad.SurfaceId);
	Data.Url = ToF(Ad.Url);
	Data.viewId = ToF(Ad.ViewId);
	Data.html = ToF(Ad.Html);
	Data.hasOffer = Ad.bHasOffer;
	Data.AdType = Ad.Type == "VIDEO" ? EVantAdType::VIDEO : EVantAdType::BANNER;
	return Data;
}

/** The texture a material's "Texture" parameter holds as set by the instance itself; null when it sets none. */
inline UTexture* TextureParameterOf(UMaterialInterface* Material)
{
	UTexture* Texture = nullptr;
	if (Material != nullptr)
	{
		Material->GetTextureParameterValue(FMaterialParameterInfo(TEXT("Texture")), Texture, true);
	}
	return Texture;
}

inline UMaterialInterface* MaterialOf(const APlaneBannerAd& Plane)
{
	return Plane.ProceduralMeshComponent->GetMaterial(0);
}

inline UMaterialInterface* MaterialOf(const ADecalBannerAd& Decal)
{
	return Decal.DecalComponent->GetDecalMaterial();
}

/**
 * A game whose service is the fake one, a level table of ad-surface rows (Hall 300x250, Door 728x90, Wall
 * 400x200), and banners spawned in play as a level's banners are set up: their row, id and material as saved,
 * their widget designed with a web browser.
 */
class FBannerSceneTest : public SubsystemTest::FSubsystemTest
{
protected:
	/** The kind of world the game runs in. */
	virtual EWorldType::Type GetWorldType() const { return EWorldType::Game; }

	void SetUp() override
	{
		Host = std::make_unique<FEngineHost>(FEngineHostSettings(GetWorldType()));
		Host->BeginPlay();
		// Tracking runs only once the game's advertisement configuration is there.
		ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
		Scene = std::make_unique<FHostScene>(*Host);
		Table = MakeAdSurfaceTable({{TEXT("Hall"), TEXT("hall-1"), TEXT("300x250")},
									{TEXT("Door"), TEXT("door-1"), TEXT("728x90")},
									{TEXT("Wall"), TEXT("wall-1"), TEXT("400x200")}});
		AdMaterial = NewObject<UMaterial>();
	}

	void TearDown() override
	{
		StopGame();
		Scene.reset();
	}

	template <class T>
	T* SpawnBanner(const TCHAR* RowName, const TCHAR* PlacementId, const FTransform& Transform = FTransform::Identity)
	{
		return Scene->SpawnActor<T>(Transform,
									[&](T& Banner)
									{
										Banner.AdData.DataTable = Table;
										Banner.AdData.RowName = FName(RowName);
										Banner.AdPlacementId = PlacementId;
										Banner.Material = AdMaterial;
										Banner.WidgetComponent->SetWidgetClass(GetAdBrowserWidgetClass());
									});
	}

	APlaneBannerAd* SpawnPlane(const TCHAR* RowName = TEXT("Hall"), const TCHAR* PlacementId = TEXT("hall-1"))
	{
		return SpawnBanner<APlaneBannerAd>(RowName, PlacementId);
	}

	ADecalBannerAd* SpawnDecal(const TCHAR* RowName = TEXT("Wall"), const TCHAR* PlacementId = TEXT("wall-1"))
	{
		return SpawnBanner<ADecalBannerAd>(RowName, PlacementId);
	}

	/** Serves a PNG of Width x Height on Path, after Delay; returns its URL. */
	std::string ServeImage(const std::string& Path, int32 Width, int32 Height,
						   std::chrono::milliseconds Delay = std::chrono::milliseconds(0))
	{
		const TArray<uint8> Png = ImageTest::EncodePng(
			ImageTest::FRgbaImage::Make(Width, Height,
										[](int32 X, int32 Y) {
											return std::array<uint8, 4>{uint8(X * 40), uint8(Y * 40), 90, 255};
										}));
		FHttpTestResponse Response =
			FHttpTestResponse::Text(200, std::string(Png.GetData(), Png.GetData() + Png.Num()));
		Response.Delay = Delay;
		Service.ServeFile(Path, Response);
		return Service.GetFileUrl(Path);
	}

	/** Ticks a few frames, for completions that should not come. */
	void Settle() { Host->TickFrames(10); }

	FOutputDeviceCapture Log;
	std::unique_ptr<FHostScene> Scene;
	UDataTable* Table = nullptr;
	UMaterial* AdMaterial = nullptr;
};
} // namespace BannerTest
