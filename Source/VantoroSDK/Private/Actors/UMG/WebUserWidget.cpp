/*
 * Loads a URL into the child browser widget named WebBrowser and makes that child visible; if the
 * child is missing, it only logs.
 */
#include "Actors/UMG/WebUserWidget.h"

#include "WebBrowser.h"

void UWebUserWidget::SetWebBrowserURL(const FString& NewURL)
{
	if (UWebBrowser* Browser = Cast<UWebBrowser>(GetWidgetFromName(FName(TEXT("WebBrowser")))))
	{
		Browser->SetVisibility(ESlateVisibility::Visible);
		Browser->LoadURL(NewURL);
	}
	else
	{
		UE_LOG(LogTemp, Warning, TEXT("Web Browser not found"));
	}
}

void UWebUserWidget::NativeConstruct()
{
	Super::NativeConstruct();
}
