/*
 * Builds a user widget's instance tree by copying the designed widgets found on its class default
 * objects, binds reflected BindWidget properties to those copies by name, and creates instances
 * under a world, game instance or widget tree. Initialize runs once per instance: it makes the
 * tree, copies into it, then binds, because binding looks widgets up in the copied tree. AddToHost
 * and RemoveFromHost gate NativeConstruct through bConstructed.
 */
#include "Blueprint/UserWidget.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "UMGPrivate.h"
#include "UObject/UnrealType.h"

namespace
{
const FName NAME_BindWidget(TEXT("BindWidget"));
}

UUserWidget::UUserWidget()
{
	// Self-only hit-test invisibility lets the children take the cursor while the container itself
	// does not.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

bool UUserWidget::Initialize()
{
	// The class default object holds the designed tree that instances copy, so it is never
	// initialized into itself.
	if (bInitialized || HasAnyFlags(RF_ClassDefaultObject))
	{
		return false;
	}
	bInitialized = true;
	if (WidgetTree == nullptr)
	{
		WidgetTree = NewObject<UWidgetTree>(this, TEXT("WidgetTree"), RF_Transient);
	}
	CopyDesignedTree();
	BindWidgets();
	return true;
}

void UUserWidget::CopyDesignedTree()
{
	// A widget Blueprint without a tree of its own shows its parent's, as the engine's generated classes do.
	const UWidgetTree* Designed = nullptr;
	// Walks up from the instance's class and stops at the first class default object with a tree,
	// or when the chain leaves the user widget classes.
	for (const UClass* Class = GetClass(); Class && Class->IsChildOf(UUserWidget::StaticClass());
		 Class = Class->GetSuperClass())
	{
		const UUserWidget* Default = static_cast<const UUserWidget*>(Class->GetDefaultObject(false));
		if (Default && Default->WidgetTree)
		{
			Designed = Default->WidgetTree;
			break;
		}
	}
	if (Designed == nullptr)
	{
		return;
	}

	TArray<UWidget*> Templates;
	Designed->GetAllWidgets(Templates);
	for (const UWidget* Template : Templates)
	{
		// The copy keeps the template's name, which FindWidget and BindWidgets match against.
		UWidget* Copy = NewObject<UWidget>(WidgetTree, Template->GetClass(), Template->GetFName(), RF_Transactional);
		for (FProperty* Property : TFieldRange<FProperty>(Template->GetClass()))
		{
			// Transient properties are skipped, so a nested user widget's WidgetTree is not shared
			// with its template and its Initialize below builds its own.
			if (!Property->HasAnyPropertyFlags(CPF_Transient))
			{
				Property->CopyCompleteValue_InContainer(Copy, Template);
			}
		}
		WidgetTree->AllWidgets.Add(Copy);
		if (UUserWidget* UserWidget = Cast<UUserWidget>(Copy))
		{
			UserWidget->Initialize();
		}
	}
}

void UUserWidget::BindWidgets()
{
	for (FObjectPropertyBase* Property : TFieldRange<FObjectPropertyBase>(GetClass()))
	{
		if (!Property->HasMetaData(NAME_BindWidget))
		{
			continue;
		}
		UWidget* Found = WidgetTree->FindWidget(Property->GetFName());
		if (Found == nullptr)
		{
			UE_LOG(LogUMG, Warning, TEXT("%s: no widget named %s to bind"), *GetClass()->GetName(),
				   *Property->GetName());
		}
		else if (!Found->IsA(Property->PropertyClass))
		{
			UE_LOG(LogUMG, Warning, TEXT("%s: widget %s is a %s, not a %s"), *GetClass()->GetName(),
				   *Property->GetName(), *Found->GetClass()->GetName(), *Property->PropertyClass->GetName());
			Found = nullptr;
		}
		// A missing or mismatched widget writes null, clearing whatever the property held.
		Property->SetObjectPropertyValue_InContainer(this, Found);
	}
}

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const
{
	return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr;
}

void UUserWidget::NativeConstruct()
{
	Construct();
}

void UUserWidget::AddToHost()
{
	if (!bConstructed)
	{
		bConstructed = true;
		NativeConstruct();
	}
}

void UUserWidget::RemoveFromHost()
{
	// Re-arms NativeConstruct for the next AddToHost.
	bConstructed = false;
}

UUserWidget* UUserWidget::CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass,
											   FName WidgetName)
{
	// A world with a game instance hands ownership to the game instance; only a world without one
	// becomes the outer.
	if (UGameInstance* GameInstance = World.GetGameInstance())
	{
		return CreateWidgetInstance(*GameInstance, UserWidgetClass, WidgetName);
	}
	return CreateInstanceInternal(&World, UserWidgetClass, WidgetName);
}

UUserWidget* UUserWidget::CreateWidgetInstance(UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass,
											   FName WidgetName)
{
	return CreateInstanceInternal(&GameInstance, UserWidgetClass, WidgetName);
}

UUserWidget* UUserWidget::CreateWidgetInstance(UWidgetTree& OwningTree, TSubclassOf<UUserWidget> UserWidgetClass,
											   FName WidgetName)
{
	return CreateInstanceInternal(&OwningTree, UserWidgetClass, WidgetName);
}

UUserWidget* UUserWidget::CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass,
												 FName WidgetName)
{
	// TSubclassOf reads null for a class that is no user widget.
	UClass* Class = UserWidgetClass.Get();
	if (Class == nullptr)
	{
		UE_LOG(LogUMG, Error, TEXT("CreateWidget called with a null class or one that is not a user widget."));
		return nullptr;
	}
	// UUserWidget itself is declared abstract and can still arrive through TSubclassOf.
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, TEXT("Abstract class %s cannot be used to create a widget."), *Class->GetName());
		return nullptr;
	}
	UUserWidget* Widget = NewObject<UUserWidget>(Outer, Class, WidgetName, RF_Transactional);
	Widget->Initialize();
	return Widget;
}
