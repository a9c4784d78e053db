#pragma once

#include "CoreMinimal.h"
#include "Actors/AdBase.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Templates/SharedPointer.h"
#include "AdSurfaceBase.generated.h"

class UTextureRenderTarget2D;
class UVantAPISubsystem;
class UWebBrowser;
class UWidgetComponent;

/**
 * The base of the banner actors. A widget component, scaled down until it is practically invisible, renders a
 * web page into a render target that the banner puts on its material. The widget class the designer gives the
 * component must hold a web browser named "WebBrowser" (UWebUserWidget is the native base of such a widget).
 */
UCLASS()
class VANTOROSDK_API AAdSurfaceBase : public AAdBase
{
	GENERATED_BODY()

public:
	AAdSurfaceBase();

	/** Renders HTML creatives into its render target. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "AdSurface")
	TObjectPtr<UWidgetComponent> WidgetComponent;

	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Tick(float DeltaSeconds) override;

	/** Takes an ad from the batch path; this class ignores it. */
	virtual void SetAdData(FServeAdData& InServeAdData);

	/** Asks the widget component for a redraw; banners then put RenderTarget on their material. */
	virtual void SetRenderTargetToMaterial(UTextureRenderTarget2D* RenderTarget);

	/** The offer of the shown ad; an empty offer when none is held. */
	UFUNCTION(BlueprintCallable, Category = "AdSurface")
	FAdOffer GetAdOffer();

	/** The IAB resolution of the row; empty without a table, a row or an ad surface id. */
	UFUNCTION(BlueprintCallable, Category = "AdSurface")
	FString GetAdResolution();

	/** A copy of the row; a default row when there is none. */
	UFUNCTION(BlueprintCallable, Category = "AdSurface")
	FAdSurface GetAdSurfaceData();

	/** A copy of the ad last given to this surface. */
	UFUNCTION(BlueprintCallable, Category = "AdSurface")
	FServeAdData GetServeAdData();

	/** Bound to the browser's console messages: the page changed, so its render target goes to the material. */
	UFUNCTION()
	void OnConsoleMessage(const FString& Message, const FString& Source, int32 Line);

	/** Bound to the browser's URL changes; as OnConsoleMessage. */
	UFUNCTION()
	void OnUrlChanged(const FText& Text);

	/** Loads an HTML creative into the browser, wrapped in a page of its own unless it is one. */
	void ServeAdWithHTLM(const FString& Html);

	/** Loads a page by URL and sizes the widget to the row's resolution. */
	void ServeAdWithUrl(const FString& Url);

	/** Shows the widget component and loads Url in the browser, when there is one. */
	void SetUrl(FString Url);

protected:
	virtual void BeginPlay() override;

	/** The "WebBrowser" child of the widget component's user widget, or null. */
	UWebBrowser* FindWebBrowser() const;

	/** Whether the ad now held is an HTML creative, which the browser's events may refresh. */
	bool IsShowingHtml() const;

	/** Holds another ad, or none (a default record); the offer of the previous ad goes with it. */
	void SetServeAdData(const FServeAdData& NewServeAdData);

	/**
	 * Takes a single-serve answer meant for this surface: a page is shown at once, an image is asked of the
	 * subsystem, which hands it back through its served-ad event.
	 */
	void TakeServeAdResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful, UVantAPISubsystem* Subsystem);

	/** Whether the ad now held is the one with this AdId and view id, so that a completion for it still applies. */
	bool HoldsAd(const FString& AdId, const FString& ViewId) const;

	/** Asks for the offers of the ad now held; only an answer for that ad counts, and only its first offer is kept. */
	void RequestAdOffers(UVantAPISubsystem* Subsystem);

	/** Claims the held offer, again on every call; nothing without an offer. */
	void ClaimAdOffer(UVantAPISubsystem* Subsystem);

	/** The offer of the served ad; empty until one is fetched. */
	TSharedPtr<FAdOffer> AdOffer;

	/** The ad last given to this surface. */
	FServeAdData ServeAdData;
};
