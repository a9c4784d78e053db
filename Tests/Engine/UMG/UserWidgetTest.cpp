/*
 * Checks how CreateWidget makes widgets in a hosted world. It covers which designed widgets fill
 * BindWidget properties, and that each instance gets its own copy of the designed tree while the
 * class default keeps the design. It also covers what a class without a design yields, which
 * classes and worlds are refused, which object owns a new widget, and that a visibility set on a
 * widget reads back.
 */
#include "EngineHost.h"
#include "UMGTestHelpers.h"
#include "UMGTestTypes.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

// The designed tree is copied into each instance, then properties marked BindWidget take the widget of their name
// when it is of their type; a missing or wrong-typed widget leaves the property null, and a property without the
// marker is never bound.
TEST(UserWidgetTest, BindWidgetBindsByNameOnlyWhenTheTypeFits)
{
	FEngineHost Host;
	UTestPanelWidget* Panel = CreateWidget<UTestPanelWidget>(Host.GetWorld(), GetDesignedPanelClass());
	ASSERT_NE(Panel, nullptr);

	ASSERT_NE(Panel->Title, nullptr);
	EXPECT_EQ(Panel->Title, Panel->GetWidgetFromName(TEXT("Title")));
	// The bound label's outer is the instance's own tree, not the design's, which shows the design
	// was copied rather than shared.
	EXPECT_EQ(Panel->Title->GetOuter(), Panel->WidgetTree);
	// Both the designed text and the Hidden visibility set in the helper survive the copy.
	EXPECT_EQ(Panel->Title->Text, TEXT("Designed"));
	EXPECT_EQ(Panel->Title->GetVisibility(), ESlateVisibility::Hidden);

	EXPECT_EQ(Panel->Subtitle, nullptr) << "no widget of that name";
	EXPECT_EQ(Panel->Icon, nullptr) << "the widget named Icon is an image";
	EXPECT_NE(Panel->GetWidgetFromName(TEXT("Icon")), nullptr);
	EXPECT_EQ(Panel->Picture, nullptr) << "not marked BindWidget";
	// Lookup by name ignores case, so ICON finds the same widget as Icon.
	EXPECT_EQ(Panel->GetWidgetFromName(TEXT("ICON")), Panel->GetWidgetFromName(TEXT("Icon")));
	// Subtitle is absent from the design, so the lookup returns null, as the unbound property
	// does.
	EXPECT_EQ(Panel->GetWidgetFromName(TEXT("Subtitle")), nullptr);
}

TEST(UserWidgetTest, InstancesOwnTheirWidgetsAndTheDesignStaysUntouched)
{
	FEngineHost Host;
	UTestPanelWidget* First = CreateWidget<UTestPanelWidget>(Host.GetWorld(), GetDesignedPanelClass());
	UTestPanelWidget* Second = CreateWidget<UTestPanelWidget>(Host.GetWorld(), GetDesignedPanelClass());
	ASSERT_TRUE(First && Second && First->Title && Second->Title);
	// Each instance holds its own Title object, so an edit to one cannot show in the other.
	EXPECT_NE(First->Title, Second->Title);

	First->Title->Text = TEXT("Changed");
	// The class default object holds the design; its Title still reads Designed after First was
	// edited, so the edit reached First's copy only.
	const UTestPanelWidget* Design = GetDesignedPanelClass()->GetDefaultObject<UTestPanelWidget>();
	EXPECT_EQ(Design->WidgetTree->FindWidget<UTestLabelWidget>(TEXT("Title"))->Text, TEXT("Designed"));
	EXPECT_EQ(Design->Title, nullptr) << "the design itself is never bound";
	EXPECT_EQ(Second->Title->Text, TEXT("Designed"));
}

TEST(UserWidgetTest, NativeClassWithoutDesignHasAnEmptyTree)
{
	FEngineHost Host;
	UTestPanelWidget* Panel = CreateWidget<UTestPanelWidget>(Host.GetWorld(), UTestPanelWidget::StaticClass());
	ASSERT_NE(Panel, nullptr);
	ASSERT_NE(Panel->WidgetTree, nullptr);
	TArray<UWidget*> Widgets;
	Panel->WidgetTree->GetAllWidgets(Widgets);
	EXPECT_EQ(Widgets.Num(), 0);
	EXPECT_EQ(Panel->Title, nullptr);
	EXPECT_EQ(Panel->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_FALSE(Panel->Initialize()) << "a widget initializes once";
}

TEST(UserWidgetTest, CreateWidgetRefusesMissingAbstractAndForeignClasses)
{
	FEngineHost Host;
	UWorld* World = Host.GetWorld();
	// Each refused case returns null: a null class, the abstract base, a class outside
	// UUserWidget, and a null world.
	EXPECT_EQ(CreateWidget<UUserWidget>(World, nullptr), nullptr);
	EXPECT_EQ(CreateWidget<UUserWidget>(World, UUserWidget::StaticClass()), nullptr) << "abstract";
	EXPECT_EQ(CreateWidget<UUserWidget>(World, UTestLabelWidget::StaticClass()), nullptr) << "not a user widget";
	// The cast gives the null pointer a type, which selects the overload taking a world.
	EXPECT_EQ(CreateWidget<UUserWidget>(static_cast<UWorld*>(nullptr), UTestPanelWidget::StaticClass()), nullptr);
}

// As in the engine, a world hands its widgets to its game instance; a world without one (the editor) keeps them.
TEST(UserWidgetTest, WidgetsOfAWorldBelongToItsGameInstance)
{
	{
		// Each host lives only within its braces, so the game host is torn down before the editor
		// host is built.
		FEngineHost Host{FEngineHostSettings(EWorldType::Game)};
		UUserWidget* Widget = CreateWidget(Host.GetWorld(), UTestPanelWidget::StaticClass());
		ASSERT_NE(Widget, nullptr);
		EXPECT_EQ(Widget->GetOuter(), Host.GetGameInstance());
	}
	{
		FEngineHost Host{FEngineHostSettings(EWorldType::Editor)};
		UUserWidget* Widget = CreateWidget(Host.GetWorld(), UTestPanelWidget::StaticClass());
		ASSERT_NE(Widget, nullptr);
		EXPECT_EQ(Widget->GetOuter(), Host.GetWorld());
	}
}

TEST(UserWidgetTest, WidgetVisibilityIsKept)
{
	FEngineHost Host;
	UTestPanelWidget* Panel = CreateWidget<UTestPanelWidget>(Host.GetWorld(), GetDesignedPanelClass());
	ASSERT_NE(Panel, nullptr);
	// Each of the three values is set and read back at once, so any one of them that is dropped or
	// remapped fails its own check.
	for (ESlateVisibility Visibility :
		 {ESlateVisibility::Collapsed, ESlateVisibility::Visible, ESlateVisibility::HitTestInvisible})
	{
		Panel->SetVisibility(Visibility);
		EXPECT_EQ(Panel->GetVisibility(), Visibility);
	}
}
