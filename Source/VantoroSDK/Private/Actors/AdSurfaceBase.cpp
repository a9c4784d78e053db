/*
 * Shows an ad through a web browser widget held by a widget component. The component's render
 * target, not the component itself, is what the banners display. TakeServeAdResponse keeps only
 * successful answers for this placement and stores them through SetServeAdData, which drops the
 * fetched offer and may stop visibility tracking. It then either loads the creative's HTML into
 * the browser or asks the subsystem for a texture. Browser console and URL events refresh the
 * render target only while the served data carries HTML. Every browser call depends on the user
 * widget containing a widget named "WebBrowser".
 */
#include "Actors/AdSurfaceBase.h"

#include "Blueprint/UserWidget.h"
#include "Components/VisibilityComponentBase.h"
#include "Components/WidgetComponent.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Internationalization/Text.h"
#include "Utils/VantHelperFunc.h"
#include "VantAPISubsystem.h"
#include "WebBrowser.h"

namespace
{
// A reserved top-level name that never resolves: the page's scripts get an origin of their own, not the
// player's loopback services.
const TCHAR* const HtmlBaseUrl = TEXT("http://ads.invalid/");

// The creative fills the page without margin or scroll bars and cannot be zoomed.
const TCHAR* const HtmlHead =
	TEXT("<html><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
		 "user-scalable=no\"></head><body style=\"margin: 0; padding: 0; overflow: hidden;\">");

// Closes the body and html tags opened by HtmlHead; used only when the creative is wrapped.
const TCHAR* const HtmlTail = TEXT("</body></html>");
} // namespace

AAdSurfaceBase::AAdSurfaceBase()
{
	WidgetComponent = CreateDefaultSubobject<UWidgetComponent>(TEXT("WidgetComponent"));
	// What the banners show is the render target; the component itself stays practically invisible.
	WidgetComponent->SetRelativeScale3D(FVector(static_cast<double>(0.0001f)));
	// Ticking stays on off-screen, with a redraw every 2 seconds, so the render target keeps
	// updating even though the component is scaled to almost nothing.
	WidgetComponent->SetTickMode(ETickMode::Enabled);
	WidgetComponent->SetTickWhenOffscreen(true);
	WidgetComponent->SetRedrawTime(2.0f);
	WidgetComponent->SetManuallyRedraw(false);
}

void AAdSurfaceBase::BeginPlay()
{
	Super::BeginPlay();

	UWebBrowser* WebBrowser = FindWebBrowser();
	WidgetComponent->SetWindowVisibility(EWindowVisibility::Visible);
	WidgetComponent->SetVisibleFlag(true);
	// With no browser found, no handlers are bound and browser events never reach this actor.
	if (WebBrowser != nullptr)
	{
		WebBrowser->OnConsoleMessage.AddDynamic(this, &AAdSurfaceBase::OnConsoleMessage);
		WebBrowser->OnUrlChanged.AddDynamic(this, &AAdSurfaceBase::OnUrlChanged);
	}
}

void AAdSurfaceBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
}

void AAdSurfaceBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

void AAdSurfaceBase::SetAdData(FServeAdData&) {}

// At this level the target is ignored and only a redraw of the widget is requested.
void AAdSurfaceBase::SetRenderTargetToMaterial(UTextureRenderTarget2D*)
{
	WidgetComponent->RequestRenderUpdate();
}

FAdOffer AAdSurfaceBase::GetAdOffer()
{
	// Returns a default offer until RequestAdOffers stores one, and again after each
	// SetServeAdData reset.
	return AdOffer.IsValid() ? *AdOffer : FAdOffer();
}

FString AAdSurfaceBase::GetAdResolution()
{
	if (AdData.DataTable == nullptr || AdData.RowName.IsNone())
	{
		return FString();
	}
	// The empty context string only affects FindRow's warning text. An empty result covers a
	// missing table, row or surface id.
	const FAdSurface* Row = AdData.DataTable->FindRow<FAdSurface>(AdData.RowName, FString());
	if (Row == nullptr || Row->AdSurfaceId.IsEmpty())
	{
		return FString();
	}
	return Row->ResolutionIab;
}

FAdSurface AAdSurfaceBase::GetAdSurfaceData()
{
	if (AdData.DataTable != nullptr && !AdData.RowName.IsNone())
	{
		if (const FAdSurface* Row = AdData.DataTable->FindRow<FAdSurface>(AdData.RowName, AdData.RowName.ToString()))
		{
			return *Row;
		}
	}
	return FAdSurface();
}

FServeAdData AAdSurfaceBase::GetServeAdData()
{
	return ServeAdData;
}

void AAdSurfaceBase::OnConsoleMessage(const FString& Message, const FString&, int32)
{
	// A page that is no longer shown must not come back over what replaced it.
	if (!IsShowingHtml())
	{
		return;
	}
	// The redraw is requested first, so the render target passed on next reflects the page's
	// latest state.
	WidgetComponent->RequestRenderUpdate();
	UE_LOG(LogTemp, Display, TEXT("Console Message: %s"), *Message);
	SetRenderTargetToMaterial(WidgetComponent->GetRenderTarget());
}

void AAdSurfaceBase::OnUrlChanged(const FText& Text)
{
	if (!IsShowingHtml())
	{
		return;
	}
	WidgetComponent->SetVisibleFlag(true);
	WidgetComponent->RequestRenderUpdate();
	UE_LOG(LogTemp, Warning, TEXT("OnUrlChanged Text: %s"), *Text.ToString());
	SetRenderTargetToMaterial(WidgetComponent->GetRenderTarget());
}

void AAdSurfaceBase::ServeAdWithHTLM(const FString& Html)
{
	UWebBrowser* WebBrowser = FindWebBrowser();
	if (WebBrowser == nullptr)
	{
		return;
	}
	UE_LOG(LogTemp, Warning, TEXT("HTML: %s"), *Html);

	// A creative containing "<html>" in any case is loaded as it is. A fragment such as "<img
	// src=a.png>" becomes HtmlHead + fragment + HtmlTail.
	const FString Page =
		Html.Contains(TEXT("<html>"), ESearchCase::IgnoreCase) ? Html : FString(HtmlHead) + Html + HtmlTail;
	WebBrowser->LoadString(Page, HtmlBaseUrl);
	WidgetComponent->RequestRenderUpdate();
	SetRenderTargetToMaterial(WidgetComponent->GetRenderTarget());
}

void AAdSurfaceBase::ServeAdWithUrl(const FString& Url)
{
	SetUrl(Url);
	UE_LOG(LogTemp, Warning, TEXT("OnBatchServeAdResponse Url: %s"), *Url);

	// The draw size changes only when the row's resolution converts to a non-zero size; otherwise
	// the previous size stays.
	const FVector2D Size = VantHelperFunc::ConvertABItoVector2D(GetAdResolution());
	if (!Size.IsZero())
	{
		WidgetComponent->SetDrawSize(Size);
	}
	WidgetComponent->RequestRenderUpdate();

	if (UTextureRenderTarget2D* RenderTarget = WidgetComponent->GetRenderTarget())
	{
		SetRenderTargetToMaterial(RenderTarget);
	}
	else
	{
		UE_LOG(LogTemp, Error, TEXT("WidgetComponent RenderTarget is null"));
	}
}

void AAdSurfaceBase::SetUrl(FString Url)
{
	if (UWebBrowser* WebBrowser = FindWebBrowser())
	{
		// The component is made visible only when a browser is found to load the URL.
		WidgetComponent->SetVisibility(true);
		WebBrowser->LoadURL(Url);
	}
}

UWebBrowser* AAdSurfaceBase::FindWebBrowser() const
{
	const UUserWidget* UserWidget = WidgetComponent != nullptr ? WidgetComponent->GetUserWidgetObject() : nullptr;
	if (UserWidget == nullptr)
	{
		return nullptr;
	}
	// Null when the user widget has no widget of that name, or when that widget is not a
	// UWebBrowser.
	return Cast<UWebBrowser>(UserWidget->GetWidgetFromName(FName(TEXT("WebBrowser"))));
}

bool AAdSurfaceBase::IsShowingHtml() const
{
	// Decided by the stored serve data, not by what the browser shows; data with no HTML makes the
	// browser handlers return early.
	return !ServeAdData.html.IsEmpty();
}

void AAdSurfaceBase::SetServeAdData(const FServeAdData& NewServeAdData)
{
	// What is measured from now on is the new ad, if it is measured at all: the old view's samples go first.
	if (!ServeAdData.viewId.IsEmpty() && !HoldsAd(NewServeAdData.AdId, NewServeAdData.viewId))
	{
		if (UVisibilityComponentBase* Visibility = FindComponentByClass<UVisibilityComponentBase>())
		{
			Visibility->StopTrackingVisibility();
		}
	}
	// The offer is cleared even when the same ad is set again, so GetAdOffer returns a default
	// until a new offer request answers.
	ServeAdData = NewServeAdData;
	AdOffer.Reset();
}

bool AAdSurfaceBase::HoldsAd(const FString& AdId, const FString& ViewId) const
{
	// Both ids compare without regard to case, so "AB" and "ab" match.
	return ServeAdData.AdId.Equals(AdId, ESearchCase::IgnoreCase) &&
		   ServeAdData.viewId.Equals(ViewId, ESearchCase::IgnoreCase);
}

void AAdSurfaceBase::TakeServeAdResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful,
										 UVantAPISubsystem* Subsystem)
{
	// A failed answer, or one for another placement, leaves the current ad untouched.
	if (!bWasSuccessful || !ResponseData.ServeAd.adSurfaceId.Equals(AdPlacementId, ESearchCase::IgnoreCase))
	{
		return;
	}
	SetServeAdData(ResponseData.ServeAd);
	if (!ServeAdData.html.IsEmpty())
	{
		ServeAdWithHTLM(ServeAdData.html);
		// Only the HTML path marks the ad as served here; the texture path hands the served data
		// to the subsystem.
		IsAdServed = true;
	}
	else if (Subsystem != nullptr)
	{
		Subsystem->RequestTextureForAd(AdPlacementId, ServeAdData);
	}
}
