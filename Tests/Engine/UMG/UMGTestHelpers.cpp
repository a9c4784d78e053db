/*
 * Builds a widget Blueprint class on UTestPanelWidget whose default object carries a designed tree
 * with a hidden label and two images, for the UMG tests to instantiate.
 */
#include "UMGTestHelpers.h"

#include "BlueprintTestKit.h"

UClass* GetDesignedPanelClass()
{
	// A function-local static runs the lambda on the first call only, so every caller shares one
	// class.
	static UClass* Class = []
	{
		UClass* Built =
			FBlueprintClassBuilder(UTestPanelWidget::StaticClass(), FName(TEXT("WBP_DesignedPanel"))).Build();
		UUserWidget* Design = Built->GetDefaultObject<UUserWidget>();
		Design->WidgetTree = NewObject<UWidgetTree>(Design, TEXT("WidgetTree"));
		UTestLabelWidget* Title =
			Design->WidgetTree->ConstructWidget<UTestLabelWidget>(UTestLabelWidget::StaticClass(), TEXT("Title"));
		Title->Text = TEXT("Designed");
		Title->SetVisibility(ESlateVisibility::Hidden);
		Design->WidgetTree->ConstructWidget<UTestImageWidget>(UTestImageWidget::StaticClass(), TEXT("Icon"));
		Design->WidgetTree->ConstructWidget<UTestImageWidget>(UTestImageWidget::StaticClass(), TEXT("Picture"));
		return Built;
	}();
	return Class;
}
