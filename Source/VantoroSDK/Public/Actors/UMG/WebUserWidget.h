#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "WebUserWidget.generated.h"

class UWebBrowser;

/**
 * The native base of the widget a banner's widget component shows: its design must hold a web browser named
 * "WebBrowser".
 */
UCLASS()
class VANTOROSDK_API UWebUserWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	/** The designed web browser, bound by name. */
	UPROPERTY(VisibleAnywhere, Instanced, Category = "Web Browser", meta = (BindWidget))
	TObjectPtr<UWebBrowser> WebBrowser;

	/** Function to set the URL */
	UFUNCTION(BlueprintCallable, Category = "Web Browser", meta = (ToolTip = "Function to set the URL"))
	void SetWebBrowserURL(const FString& NewURL);

protected:
	virtual void NativeConstruct() override;
};
