#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Actors/AdSurfaceBase.h"
#include "Components/InteractionInterface.h"
#include "DecalBannerAd.generated.h"

class UBoxComponent;
class UDecalComponent;
class UDecalVisibilityComponent;
class UMaterial;
class UTexture;
class UTexture2D;
class UVantAPISubsystem;

/**
 * The banner a decal projects onto the level's surfaces. It takes content only through its own ServeAd (the
 * batch path gives it nothing), plays no videos, and measures HTML pages as well as images.
 */
UCLASS()
class VANTOROSDK_API ADecalBannerAd : public AAdSurfaceBase, public IInteractionInterface
{
	GENERATED_BODY()
	friend struct FBannerAdShared;

public:
	ADecalBannerAd();

	/** Projects the ad; its material is the ad's material instance. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBilboard")
	TObjectPtr<UDecalComponent> DecalComponent;

	/** A box of the decal's extent, which the visibility component measures. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBilboard")
	TObjectPtr<UBoxComponent> BoundsComponent;

	UPROPERTY(EditAnywhere, Category = "AdBilboard")
	TObjectPtr<UTexture2D> Texture;

	/** The parent of the decal's material instances; its texture parameter "Texture" shows the ad. */
	UPROPERTY(EditAnywhere, Category = "AdBilboard")
	TObjectPtr<UMaterial> Material;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "AdBilboard")
	FString AdSurfaceID;

	/** Measures the decal while an image or a page is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Instanced, Category = "AdBilboard")
	TObjectPtr<UDecalVisibilityComponent> DecalVisibilityComponent;

	virtual void PostInitializeComponents() override;

	virtual void StopServingAd() override;
	virtual void SetupAd() override;
	virtual void ServeAd() override;
	virtual void SetRenderTargetToMaterial(UTextureRenderTarget2D* RenderTarget) override;

	virtual void OnInteract_Implementation(AActor* Interactor) override;
	virtual void OnBeginFocus_Implementation() override;
	virtual void OnEndFocus_Implementation() override;

protected:
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

private:
	UFUNCTION()
	void OnAdServed(const UTexture2D* AdTexture, const FString& AdId);

	UFUNCTION()
	void OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful);

	UFUNCTION()
	void OnBatchServeAdResponse(const FBatchServeAdResponse& ResponseData, bool bWasSuccessful);

	/** A downloaded file of the ad with this AdId and view id; dropped when the decal holds another ad by now. */
	void HandleAdFileDownloaded(const FString& LocalPath, bool bSuccess, const FString& AdId, const FString& ViewId);

	/** A fresh material instance on the decal whose "Texture" is InTexture. */
	void PutOnDecal(UTexture* InTexture);

	/** The game instance's subsystem in game and play-in-editor worlds; null elsewhere. */
	TWeakObjectPtr<UVantAPISubsystem> VantAPISubsystem;

	/** The decal's row as last found; null when none was. */
	const FAdSurface* AdSurfaceRow = nullptr;
};
