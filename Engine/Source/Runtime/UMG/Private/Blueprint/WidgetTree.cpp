/*
 * Keeps a user widget's widgets in one flat list in construction order, finds them by name with a
 * linear scan that returns the first match, and constructs new ones, routing user widget classes
 * through UUserWidget so they are initialized.
 */
#include "Blueprint/WidgetTree.h"

#include "Blueprint/UserWidget.h"
#include "UMGPrivate.h"

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	for (UWidget* Widget : AllWidgets)
	{
		if (Widget && Widget->GetFName() == Name)
		{
			return Widget;
		}
	}
	return nullptr;
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	Widgets.Reset();
	for (UWidget* Widget : AllWidgets)
	{
		if (Widget)
		{
			Widgets.Add(Widget);
		}
	}
}

UWidget* UWidgetTree::ConstructWidgetInternal(TSubclassOf<UWidget> WidgetClass, FName WidgetName)
{
	UClass* Class = WidgetClass.Get();
	if (Class == nullptr || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, TEXT("ConstructWidget: no concrete widget class given for %s"), *WidgetName.ToString());
		return nullptr;
	}
	UWidget* Widget = nullptr;
	if (Class->IsChildOf(UUserWidget::StaticClass()))
	{
		Widget = UUserWidget::CreateWidgetInstance(*this, Class, WidgetName);
	}
	else
	{
		Widget = NewObject<UWidget>(this, Class, WidgetName, RF_Transactional);
	}
	// A failed creation adds nothing to the list.
	if (Widget)
	{
		AllWidgets.Add(Widget);
	}
	return Widget;
}
