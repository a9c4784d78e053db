#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "Components/Widget.h"
#include "Blueprint/WidgetTree.h"
#include "UserWidget.generated.h"

class UGameInstance;
class UWidgetComponent;
class UWorld;

/**
 * A widget made of other widgets, as a widget Blueprint designs it. The designed tree of a class is the widget tree
 * of its class default object (or of the nearest super class's that has one): Initialize copies it into the
 * instance, then binds every reflected widget property with BindWidget metadata to the widget of the same name.
 */
UCLASS(Abstract, Blueprintable)
class UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget();

	/** The instance's widgets; on a class default object, the designed tree that instances copy. */
	UPROPERTY(Transient)
	TObjectPtr<UWidgetTree> WidgetTree;

	/** Builds the widget tree and binds the widget properties; true the first time only. */
	virtual bool Initialize();

	/** The widget of the tree with that name, or null. */
	UFUNCTION(BlueprintCallable, Category = "Widget")
	UWidget* GetWidgetFromName(const FName& Name) const;

	/** Blueprint hook of NativeConstruct. */
	UFUNCTION(BlueprintImplementableEvent, Category = "User Interface")
	void Construct();

	static UUserWidget* CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass,
											 FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UWidgetTree& WidgetTree, TSubclassOf<UUserWidget> UserWidgetClass,
											 FName WidgetName);

protected:
	/** Runs when the widget is put on screen (for a widget component: when the component takes it); calls Construct. */
	virtual void NativeConstruct();

private:
	friend class UWidgetComponent;

	static UUserWidget* CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass,
											   FName WidgetName);

	void CopyDesignedTree();
	void BindWidgets();

	/** A host shows the widget: NativeConstruct runs unless it already has for this host. */
	void AddToHost();
	void RemoveFromHost();

	bool bInitialized = false;
	bool bConstructed = false;
};

/**
 * Makes a user widget of UserWidgetClass owned by OwningObject (a world, a game instance or a widget tree) and
 * initializes it. A world with a game instance hands the widget to the game instance. Null for a null owner, a
 * null, abstract or non-user-widget class, or a class that is not a WidgetT.
 */
template <typename WidgetT = UUserWidget, typename OwnerType = UObject*>
WidgetT* CreateWidget(OwnerType OwningObject, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass(),
					  FName WidgetName = NAME_None)
{
	static_assert(std::is_base_of_v<UUserWidget, WidgetT>,
				  "CreateWidget can only be used to create UserWidget instances. If creating a UWidget, use "
				  "WidgetTree::ConstructWidget.");
	if (OwningObject)
	{
		return Cast<WidgetT>(UUserWidget::CreateWidgetInstance(*OwningObject, UserWidgetClass, WidgetName));
	}
	return nullptr;
}
