#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Components/Widget.h"
#include "Components/WidgetComponent.h"
#include "GameFramework/Actor.h"
#include "UMGTestTypes.generated.h"

/** A leaf widget with a designable text. */
UCLASS()
class UTestLabelWidget : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Test")
	FString Text;
};

/** Another leaf widget, of a type a label property cannot hold. */
UCLASS()
class UTestImageWidget : public UWidget
{
	GENERATED_BODY()
};

/** The native base of a widget Blueprint: three bound properties and one plain one. */
UCLASS()
class UTestPanelWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = "Test", meta = (BindWidget))
	TObjectPtr<UTestLabelWidget> Title;

	UPROPERTY(VisibleAnywhere, Category = "Test", meta = (BindWidget))
	TObjectPtr<UTestLabelWidget> Subtitle;

	UPROPERTY(VisibleAnywhere, Category = "Test", meta = (BindWidget))
	TObjectPtr<UTestLabelWidget> Icon;

	UPROPERTY(VisibleAnywhere, Category = "Test")
	TObjectPtr<UTestImageWidget> Picture;

	int32 ConstructCount = 0;

protected:
	virtual void NativeConstruct() override;
};

/** An actor that carries a widget component as its root. */
UCLASS()
class AWidgetTestActor : public AActor
{
	GENERATED_BODY()

public:
	AWidgetTestActor();

	UPROPERTY(VisibleAnywhere, Category = "Test")
	TObjectPtr<UWidgetComponent> WidgetComponent;
};
