#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Components/SlateWrapperTypes.h"
#include "Widget.generated.h"

/** The base of every UMG element: something placed in a widget tree, with a visibility. */
UCLASS(Abstract, BlueprintType)
class UWidget : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void SetVisibility(ESlateVisibility InVisibility);

	UFUNCTION(BlueprintCallable, Category = "Widget")
	ESlateVisibility GetVisibility() const;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Behavior")
	ESlateVisibility Visibility = ESlateVisibility::Visible;
};
