/*
 * Plain accessors for the widget's stored visibility, without other effects.
 */
#include "Components/Widget.h"

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	Visibility = InVisibility;
}

ESlateVisibility UWidget::GetVisibility() const
{
	return Visibility;
}
