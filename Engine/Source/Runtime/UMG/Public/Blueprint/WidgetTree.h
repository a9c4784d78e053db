#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Components/Widget.h"
#include "WidgetTree.generated.h"

/**
 * The widgets a user widget is made of, found by name. The stand-in has no panels: the tree is the set of widgets
 * constructed in it, in construction order.
 */
UCLASS()
class UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	/** The widget of that name (names compare without case), or null. */
	UWidget* FindWidget(const FName& Name) const;

	template <typename WidgetT> WidgetT* FindWidget(const FName& Name) const { return Cast<WidgetT>(FindWidget(Name)); }

	void GetAllWidgets(TArray<UWidget*>& Widgets) const;

	/** Makes a widget of WidgetClass inside the tree; a user widget is initialized as CreateWidget does. */
	template <typename WidgetT = UWidget>
	WidgetT* ConstructWidget(TSubclassOf<UWidget> WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		return Cast<WidgetT>(ConstructWidgetInternal(WidgetClass, WidgetName));
	}

private:
	// Copies the designed tree of its class into its own.
	friend class UUserWidget;

	UWidget* ConstructWidgetInternal(TSubclassOf<UWidget> WidgetClass, FName WidgetName);

	UPROPERTY()
	TArray<TObjectPtr<UWidget>> AllWidgets;
};
