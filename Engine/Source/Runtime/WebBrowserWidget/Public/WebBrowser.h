#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "WebBrowser.generated.h"

// The engine declares these inside UWebBrowser; reflected delegates are file-scope here, and the class re-exports
// them under the engine's qualified names.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnUrlChanged, const FText&, Text);
// clang-format off
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnConsoleMessage, const FString&, Message, const FString&, Source, int32, Line);
// clang-format on

/** Stand-in only: one page given to a web browser. */
struct FWebBrowserLoad
{
	/** LoadURL's URL, or LoadString's dummy URL. */
	FString Url;
	/** LoadString's contents; empty for LoadURL. */
	FString Contents;
	bool bIsString = false;
};

/**
 * A widget that shows a web page. The stand-in renders no HTML and runs no scripts: it records what it is asked
 * to load, and its events are raised only by whoever broadcasts them (tests).
 */
UCLASS()
class UWebBrowser : public UWidget
{
	GENERATED_BODY()

public:
	using FOnUrlChanged = ::FOnUrlChanged;
	using FOnConsoleMessage = ::FOnConsoleMessage;

	/** The page's URL changed. */
	UPROPERTY(BlueprintAssignable, Category = "Web Browser|Event")
	FOnUrlChanged OnUrlChanged;

	/** The page wrote to its console. */
	UPROPERTY(BlueprintAssignable, Category = "Web Browser|Event")
	FOnConsoleMessage OnConsoleMessage;

	/** Loads the page at NewURL. */
	UFUNCTION(BlueprintCallable, Category = "Web Browser")
	void LoadURL(FString NewURL);

	/** Loads Contents as a page whose address is DummyURL. */
	UFUNCTION(BlueprintCallable, Category = "Web Browser")
	void LoadString(FString Contents, FString DummyURL);

	/** The address of the page last loaded; empty before the first load. */
	UFUNCTION(BlueprintCallable, Category = "Web Browser")
	FString GetUrl() const;

	/** Stand-in only: every load asked for, oldest first. */
	const TArray<FWebBrowserLoad>& GetLoads() const { return Loads; }

private:
	TArray<FWebBrowserLoad> Loads;
};
