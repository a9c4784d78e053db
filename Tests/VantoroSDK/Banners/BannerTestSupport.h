#pragma once

#include "Actors/AdSurfaceBase.h"
#include "Actors/UMG/WebUserWidget.h"
#include "API/Data/GameAPIDataStructs.h"
#include "BlueprintTestKit.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/WidgetComponent.h"
#include "Engine/DataTable.h"
#include "WebBrowser.h"

#include <initializer_list>

namespace BannerTest
{
/** A widget Blueprint of UWebUserWidget whose design holds a web browser named WebBrowser, as a designer makes it. */
inline UClass* GetAdBrowserWidgetClass()
{
	static UClass* Class = []
	{
		UClass* Built = FBlueprintClassBuilder(UWebUserWidget::StaticClass(), FName(TEXT("WBP_AdBrowser"))).Build();
		UUserWidget* Design = Built->GetDefaultObject<UUserWidget>();
		Design->WidgetTree = NewObject<UWidgetTree>(Design, TEXT("WidgetTree"));
		Design->WidgetTree->ConstructWidget<UWebBrowser>(UWebBrowser::StaticClass(), TEXT("WebBrowser"));
		return Built;
	}();
	return Class;
}

/** One ad-surface row: its name in the table, id and IAB resolution. */
struct FSurfaceRow
{
	const TCHAR* RowName;
	const TCHAR* AdSurfaceId;
	const TCHAR* ResolutionIab;
	bool bIsGlobal = false;
};

/** A data table of FAdSurface rows (in the transient package; the actors that name it keep it alive). */
inline UDataTable* MakeAdSurfaceTable(std::initializer_list<FSurfaceRow> Rows)
{
	UDataTable* Table = NewObject<UDataTable>();
	Table->RowStruct = FAdSurface::StaticStruct();
	for (const FSurfaceRow& Row : Rows)
	{
		FAdSurface Surface;
		Surface.AdSurfaceId = Row.AdSurfaceId;
		Surface.ResolutionIab = Row.ResolutionIab;
		Surface.isGlobal = Row.bIsGlobal;
		Table->AddRow(FName(Row.RowName), Surface);
	}
	return Table;
}

/** The browser the surface's widget component shows, or null. */
inline UWebBrowser* BrowserOf(const AAdSurfaceBase& Surface)
{
	const UUserWidget* Widget = Surface.WidgetComponent->GetUserWidgetObject();
	return Widget ? Cast<UWebBrowser>(Widget->GetWidgetFromName(FName(TEXT("WebBrowser")))) : nullptr;
}

/** The page an HTML creative without its own html element is wrapped in. */
inline FString WrappedPage(const FString& Body)
{
	return FString(TEXT("<html><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, "
						"maximum-scale=1.0, user-scalable=no\"></head><body style=\"margin: 0; padding: 0; "
						"overflow: hidden;\">")) +
		   Body + TEXT("</body></html>");
}
} // namespace BannerTest
