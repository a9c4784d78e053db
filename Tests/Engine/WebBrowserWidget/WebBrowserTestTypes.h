#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "WebBrowser.h"
#include "WebBrowserTestTypes.generated.h"

/** Receives a web browser's events through dynamic bindings and keeps what arrived. */
UCLASS()
class UBrowserEventListener : public UObject
{
	GENERATED_BODY()

public:
	TArray<FString> Received;

	UFUNCTION()
	void HandleConsoleMessage(const FString& Message, const FString& Source, int32 Line);

	UFUNCTION()
	void HandleUrlChanged(const FText& Text);
};

/** The native base of a widget that holds a web browser named WebBrowser. */
UCLASS()
class UBrowserHostWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = "Web Browser", meta = (BindWidget))
	TObjectPtr<UWebBrowser> WebBrowser;
};
