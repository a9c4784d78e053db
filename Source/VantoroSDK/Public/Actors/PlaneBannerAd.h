#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Actors/AdSurfaceBase.h"
#include "Components/InteractionInterface.h"
#include "PlaneBannerAd.generated.h"

class UBannerVisibilityComponent;
class UMaterial;
class UProceduralMeshComponent;
class UTexture2D;
class UVantAPISubsystem;

/**
 * The flat banner: a quad sized from the IAB resolution of its row, showing an image, an HTML page or a video.
 * In game and play-in-editor worlds it registers with the subsystem, takes ads from the batch path or asks for its
 * own, measures the images it shows and claims the offer of the shown ad when the player interacts with it.
 */
UCLASS()
class VANTOROSDK_API APlaneBannerAd : public AAdSurfaceBase, public IInteractionInterface
{
	GENERATED_BODY()
	friend struct FBannerAdShared;

public:
	APlaneBannerAd();

	/** The banner quad (section 0) and its material (slot 0). */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdBilboard")
	TObjectPtr<UProceduralMeshComponent> ProceduralMeshComponent;

	UPROPERTY(EditAnywhere, Category = "AdBilboard")
	TObjectPtr<UTexture2D> Texture;

	/** The parent of the banner's material instances; its texture parameter "Texture" shows the ad. */
	UPROPERTY(EditAnywhere, Category = "AdBilboard")
	TObjectPtr<UMaterial> Material;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "AdBilboard")
	FString AdSurfaceID;

	/** Measures the quad while an image is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Instanced, Category = "AdBilboard")
	TObjectPtr<UBannerVisibilityComponent> BannerVisibilityComponent;

	/** Raised when a set-up built the quad. */
	UFUNCTION(BlueprintImplementableEvent, Category = "AdSurface")
	void OnSetupDonePlane();

	virtual void Tick(float DeltaSeconds) override;
	virtual void PostInitializeComponents() override;

	virtual void StopServingAd() override;
	virtual void SetupAd() override;
	virtual void ServeAd() override;
	virtual void SetAdData(FServeAdData& InServeAdData) override;

	virtual void OnInteract_Implementation(AActor* Interactor) override;
	virtual void OnBeginFocus_Implementation() override;
	virtual void OnEndFocus_Implementation() override;

protected:
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** A fresh material instance in slot 0 whose "Texture" is InTexture. */
	void SetTextureToMaterial(const UTexture2D* InTexture);

private:
	UFUNCTION()
	void OnAdServed(const UTexture2D* AdTexture, const FString& AdId);

	UFUNCTION()
	void OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful);

	UFUNCTION()
	void OnBatchServeAdResponse(const FBatchServeAdResponse& ResponseData, bool bWasSuccessful);

	virtual void SetRenderTargetToMaterial(UTextureRenderTarget2D* RenderTarget) override;

	void CreatePlaneMesh(const int32& Width, int32 Height);

	/** Shows the held ad: an HTML page at once, otherwise its file from the download cache. */
	void ShowServeAdData();
	/** A downloaded file of the ad with this AdId and view id; dropped when the banner holds another ad by now. */
	void HandleAdFileDownloaded(const FString& LocalPath, bool bSuccess, const FString& AdId, const FString& ViewId);

	/** The game instance's subsystem in game and play-in-editor worlds; null elsewhere. */
	TWeakObjectPtr<UVantAPISubsystem> VantAPISubsystem;

	/** The banner's row as last found; null when none was. */
	const FAdSurface* AdSurfaceRow = nullptr;
};
