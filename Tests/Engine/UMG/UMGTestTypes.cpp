/*
 * Counts each NativeConstruct call on the test panel, and makes the widget component the test
 * actor's root.
 */
#include "UMGTestTypes.h"

void UTestPanelWidget::NativeConstruct()
{
	Super::NativeConstruct();
	++ConstructCount;
}

AWidgetTestActor::AWidgetTestActor()
{
	WidgetComponent = CreateDefaultSubobject<UWidgetComponent>(TEXT("WidgetComponent"));
	RootComponent = WidgetComponent;
}
