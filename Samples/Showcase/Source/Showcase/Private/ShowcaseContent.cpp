#include "ShowcaseContent.h"

#include "Actors/UMG/WebUserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "BlueprintTestKit.h"
#include "WebBrowser.h"

UClass* GetShowcaseAdBrowserWidgetClass()
{
	// The stand-in has no asset for a Widget Blueprint: the class is built as the editor would compile one.
	static UClass* const Class = []
	{
		UClass* Built = FBlueprintClassBuilder(UWebUserWidget::StaticClass(), FName(TEXT("WBP_AdBrowser"))).Build();
		UUserWidget* Design = Built->GetDefaultObject<UUserWidget>();
		Design->WidgetTree = NewObject<UWidgetTree>(Design, TEXT("WidgetTree"));
		Design->WidgetTree->ConstructWidget<UWebBrowser>(UWebBrowser::StaticClass(), TEXT("WebBrowser"));
		return Built;
	}();
	return Class;
}
