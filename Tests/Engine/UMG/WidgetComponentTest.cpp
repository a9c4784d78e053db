/*
 * Drives a UWidgetComponent on a spawned actor through play, ticks and setters. It checks when the
 * component makes its widget, and when and at what size it draws its render target. It also checks
 * how redraw time, manual redraw, tick mode, visibility and widget space gate drawing, and that a
 * user's calls are recorded in order. FPanelScene builds a host and scene of the chosen world type
 * and spawns the actor, whose component gets the designed panel class through the spawn callback.
 * It then clears the recorded calls. ReadTarget and AllPixelsAre turn a target into pixels and
 * test them against one colour.
 */
#include "EngineHost.h"
#include "HostScene.h"
#include "UMGTestHelpers.h"
#include "UMGTestTypes.h"

#include "BlueprintTestKit.h"
#include "Components/WidgetComponent.h"
#include "Engine/TextureRenderTarget2D.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

namespace
{
struct FPanelScene
{
	explicit FPanelScene(EWorldType::Type WorldType = EWorldType::Game)
		: Host(FEngineHostSettings(WorldType)), Scene(Host)
	{
		Actor =
			Scene.SpawnActor<AWidgetTestActor>(FTransform(), [](AWidgetTestActor& Spawned)
											   { Spawned.WidgetComponent->SetWidgetClass(GetDesignedPanelClass()); });
		Component = Actor->WidgetComponent;
		// Clearing drops the SetWidgetClass call made during setup, so each test's recorded calls
		// are only its own.
		Component->ClearRecordedCalls();
	}

	// Host is declared before Scene, so it is built first; the constructor hands Host to Scene,
	// and that depends on this order.
	FEngineHost Host;
	FHostScene Scene;
	AWidgetTestActor* Actor = nullptr;
	UWidgetComponent* Component = nullptr;
};

/** Every pixel of the target, or none when it has no surface. */
TArray<FColor> ReadTarget(const UTextureRenderTarget2D* Target)
{
	TArray<FColor> Pixels;
	if (Target && Target->GameThread_GetRenderTargetResource())
	{
		Target->GameThread_GetRenderTargetResource()->ReadPixels(Pixels);
	}
	return Pixels;
}

bool AllPixelsAre(const TArray<FColor>& Pixels, FColor Expected)
{
	// An empty array fails, so a target that could not be read never passes as one colour;
	// otherwise the check holds when no pixel differs from Expected.
	return Pixels.Num() > 0 && !Pixels.ContainsByPredicate([&](const FColor& Pixel) { return !(Pixel == Expected); });
}
} // namespace

// In a game the widget is made at BeginPlay, from the class, and constructed once when the component takes it.
TEST(WidgetComponentTest, MakesTheWidgetAtBeginPlay)
{
	FPanelScene Panel;
	// Before BeginPlay a game world has not made the widget, even though the class is already set.
	EXPECT_EQ(Panel.Component->GetUserWidgetObject(), nullptr);

	Panel.Host.BeginPlay();
	UTestPanelWidget* Widget = Cast<UTestPanelWidget>(Panel.Component->GetUserWidgetObject());
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetClass(), GetDesignedPanelClass());
	EXPECT_NE(Widget->Title, nullptr);
	// One construct happens when the component takes the widget; the three later ticks must not
	// construct it again.
	EXPECT_EQ(Widget->ConstructCount, 1);

	Panel.Host.TickFrames(3);
	EXPECT_EQ(Widget->ConstructCount, 1);
	EXPECT_TRUE(Panel.Component->GetRecordedCalls().IsEmpty()) << "the component's own work is not recorded";
}

// The editor registers a component again after a property edit; an editor world never plays, so the widget is
// made at registration.
TEST(WidgetComponentTest, EditorWorldsMakeTheWidgetAtRegistration)
{
	FPanelScene Panel(EWorldType::Editor);
	Panel.Component->UnregisterComponent();
	Panel.Component->RegisterComponent();
	UTestPanelWidget* Widget = Cast<UTestPanelWidget>(Panel.Component->GetUserWidgetObject());
	ASSERT_NE(Widget, nullptr);
	// The outer is the world, because an editor world keeps its widgets rather than handing them
	// to a game instance.
	EXPECT_EQ(Widget->GetOuter(), Panel.Host.GetWorld());
	EXPECT_EQ(Widget->ConstructCount, 1);
}

TEST(WidgetComponentTest, SettingAnotherClassInPlayReplacesTheWidget)
{
	FPanelScene Panel;
	Panel.Host.BeginPlay();
	UUserWidget* Designed = Panel.Component->GetUserWidgetObject();

	// Changing the class during play makes a new widget at once, with no tick in between.
	Panel.Component->SetWidgetClass(UTestPanelWidget::StaticClass());
	UUserWidget* Plain = Panel.Component->GetUserWidgetObject();
	ASSERT_NE(Plain, nullptr);
	EXPECT_NE(Plain, Designed);
	EXPECT_EQ(Plain->GetClass(), UTestPanelWidget::StaticClass());

	// A null class removes the widget entirely.
	Panel.Component->SetWidgetClass(nullptr);
	EXPECT_EQ(Panel.Component->GetUserWidgetObject(), nullptr);
}

// The target appears at the first draw, has the draw size and holds that many real pixels, all of the background
// colour (the stand-in draws no Slate content over it).
TEST(WidgetComponentTest, DrawsARenderTargetOfTheDrawSize)
{
	FPanelScene Panel;
	// Fractional sizes are truncated, not rounded: 300.7 by 250.2 reads back as 300 by 250, and
	// 300.7 alone rules out rounding.
	Panel.Component->SetDrawSize(FVector2D(300.7, 250.2));
	Panel.Component->SetBackgroundColor(FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Panel.Component->GetDrawSize(), FVector2D(300.0, 250.0));
	Panel.Host.BeginPlay();
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr) << "nothing is drawn before the first tick";

	Panel.Host.Tick(0.1f);
	UTextureRenderTarget2D* Target = Panel.Component->GetRenderTarget();
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->SizeX, 300);
	EXPECT_EQ(Target->SizeY, 250);
	const TArray<FColor> Pixels = ReadTarget(Target);
	// 300 * 250 = 75000 pixels, one per texel of the target.
	EXPECT_EQ(Pixels.Num(), 300 * 250);
	// Channels of exactly 0 and 1 map to 0 and 255 whatever colour conversion is used, so the
	// expected FColor does not depend on that conversion.
	EXPECT_TRUE(AllPixelsAre(Pixels, FColor(255, 0, 0, 255)));

	// Size and colour both change before a single tick, and that one tick must apply both to the
	// existing target.
	Panel.Component->SetDrawSize(FVector2D(64.0, 32.0));
	Panel.Component->SetBackgroundColor(FLinearColor(0.f, 0.f, 1.f, 1.f));
	Panel.Host.Tick(0.1f);
	EXPECT_EQ(Panel.Component->GetRenderTarget(), Target) << "the target is resized, not replaced";
	EXPECT_EQ(Target->SizeX, 64);
	EXPECT_EQ(Target->SizeY, 32);
	EXPECT_TRUE(AllPixelsAre(ReadTarget(Target), FColor(0, 0, 255, 255)));
}

TEST(WidgetComponentTest, DrawsNothingWhileHiddenOrWithoutWidget)
{
	FPanelScene Panel;
	// A hidden component makes no target, even after BeginPlay and a tick.
	Panel.Component->SetVisibility(false);
	Panel.Host.BeginPlay();
	Panel.Host.Tick(0.1f);
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr);

	Panel.Component->SetVisibility(true);
	// Visible again but with no class, so there is no widget and still no target; drawing needs
	// both visibility and a widget.
	Panel.Component->SetWidgetClass(nullptr);
	Panel.Host.Tick(0.1f);
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr);
}

TEST(WidgetComponentTest, RedrawTimeDelaysTheFirstDraw)
{
	FPanelScene Panel;
	Panel.Component->SetRedrawTime(2.f);
	Panel.Host.BeginPlay();
	// After 1.5 of the 2 seconds there is no draw yet; another 0.6 brings the total to 2.1, past
	// the redraw time, so the first draw happens.
	Panel.Host.Tick(1.5f);
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr);
	Panel.Host.Tick(0.6f);
	EXPECT_NE(Panel.Component->GetRenderTarget(), nullptr);
}

// With manual redraw only the first draw and requested ones happen: a new background colour shows only after a
// request.
TEST(WidgetComponentTest, ManualRedrawDrawsOnlyWhenAsked)
{
	FPanelScene Panel;
	Panel.Component->SetManuallyRedraw(true);
	Panel.Component->SetBackgroundColor(FLinearColor(1.f, 0.f, 0.f, 1.f));
	Panel.Host.BeginPlay();
	// The first draw happens even with manual redraw on, and it paints red.
	Panel.Host.Tick(0.1f);
	UTextureRenderTarget2D* Target = Panel.Component->GetRenderTarget();
	ASSERT_NE(Target, nullptr);

	Panel.Component->SetBackgroundColor(FLinearColor(0.f, 1.f, 0.f, 1.f));
	// Two ticks after the colour change still leave red pixels, because no redraw was requested.
	Panel.Host.TickFrames(2);
	EXPECT_TRUE(AllPixelsAre(ReadTarget(Target), FColor(255, 0, 0, 255)));

	// A single request gives a draw at the next tick, which paints green.
	Panel.Component->RequestRedraw();
	Panel.Host.Tick(0.1f);
	EXPECT_TRUE(AllPixelsAre(ReadTarget(Target), FColor(0, 255, 0, 255)));
}

// With ticking disabled nothing is drawn; a render update asks for a single tick, which draws.
TEST(WidgetComponentTest, RenderUpdateTicksOnceWhenTickingIsDisabled)
{
	FPanelScene Panel;
	// The tick mode is set before BeginPlay, so the component does not tick during the two frames.
	Panel.Component->SetTickMode(ETickMode::Disabled);
	Panel.Host.BeginPlay();
	Panel.Host.TickFrames(2);
	EXPECT_FALSE(Panel.Component->IsComponentTickEnabled());
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr);

	// The request turns ticking on for one tick only; once that tick has drawn, ticking is off
	// again.
	Panel.Component->RequestRenderUpdate();
	EXPECT_TRUE(Panel.Component->IsComponentTickEnabled());
	Panel.Host.Tick(0.1f);
	EXPECT_NE(Panel.Component->GetRenderTarget(), nullptr);
	EXPECT_FALSE(Panel.Component->IsComponentTickEnabled());

	// Setting the mode back to Enabled turns ticking on at once, without a tick.
	Panel.Component->SetTickMode(ETickMode::Enabled);
	EXPECT_TRUE(Panel.Component->IsComponentTickEnabled());
}

TEST(WidgetComponentTest, RecordsItsUsersCallsInOrder)
{
	FPanelScene Panel;
	UWidgetComponent* Component = Panel.Component;
	// Each call is recorded with its argument as text: booleans as true or false, 2.f as 2.0, the
	// draw size as 300x250, enums by name and a null widget as None. Requests carry an empty
	// string.
	Component->SetTickMode(ETickMode::Enabled);
	Component->SetTickWhenOffscreen(true);
	Component->SetRedrawTime(2.f);
	Component->SetManuallyRedraw(false);
	Component->SetWindowVisibility(EWindowVisibility::Visible);
	Component->SetDrawSize(FVector2D(300.0, 250.0));
	Component->RequestRenderUpdate();
	Component->RequestRedraw();
	Component->SetWidgetSpace(EWidgetSpace::Screen);
	Component->SetWidget(nullptr);

	const TArray<FWidgetComponentCall> Expected = {
		{FName(TEXT("SetTickMode")), TEXT("Enabled")},		   {FName(TEXT("SetTickWhenOffscreen")), TEXT("true")},
		{FName(TEXT("SetRedrawTime")), TEXT("2.0")},		   {FName(TEXT("SetManuallyRedraw")), TEXT("false")},
		{FName(TEXT("SetWindowVisibility")), TEXT("Visible")}, {FName(TEXT("SetDrawSize")), TEXT("300x250")},
		{FName(TEXT("RequestRenderUpdate")), FString()},	   {FName(TEXT("RequestRedraw")), FString()},
		{FName(TEXT("SetWidgetSpace")), TEXT("Screen")},	   {FName(TEXT("SetWidget")), TEXT("None")},
	};
	// Comparing whole arrays checks order as well as content; the getters after it show that the
	// recorded setters also took effect.
	EXPECT_TRUE(Component->GetRecordedCalls() == Expected);
	EXPECT_TRUE(Component->GetTickWhenOffscreen());
	EXPECT_FLOAT_EQ(Component->GetRedrawTime(), 2.f);
	EXPECT_FALSE(Component->GetManuallyRedraw());
	EXPECT_EQ(Component->GetWindowVisiblility(), EWindowVisibility::Visible);
	EXPECT_EQ(Component->GetWidgetSpace(), EWidgetSpace::Screen);
}

TEST(WidgetComponentTest, ScreenSpaceDrawsNoRenderTarget)
{
	FPanelScene Panel;
	// In screen space the widget is still made, but no render target is drawn.
	Panel.Component->SetWidgetSpace(EWidgetSpace::Screen);
	Panel.Host.BeginPlay();
	Panel.Host.TickFrames(2);
	EXPECT_NE(Panel.Component->GetUserWidgetObject(), nullptr);
	EXPECT_EQ(Panel.Component->GetRenderTarget(), nullptr);
}

// NativeConstruct raises the Blueprint event Construct, so a widget Blueprint's Construct graph runs once when the
// component takes the widget.
TEST(WidgetComponentTest, ConstructRunsTheBlueprintEventOnce)
{
	// The statics keep one counting class for the whole process; Constructs is reset on each run
	// so the count starts from zero.
	static int32 Constructs = 0;
	static UClass* Class =
		FBlueprintClassBuilder(UTestPanelWidget::StaticClass(), FName(TEXT("WBP_CountingPanel")))
			.Override(FName(TEXT("Construct")), [](UObject*, const FBlueprintFrame&) { ++Constructs; })
			.Build();
	Constructs = 0;
	FEngineHost Host;
	FHostScene Scene(Host);
	AWidgetTestActor* Actor = Scene.SpawnActor<AWidgetTestActor>(FTransform(), [](AWidgetTestActor& Spawned)
																 { Spawned.WidgetComponent->SetWidgetClass(Class); });
	// Spawning alone does not construct; after BeginPlay and two ticks the count must be exactly
	// one.
	EXPECT_EQ(Constructs, 0);
	Host.BeginPlay();
	Host.TickFrames(2);
	EXPECT_EQ(Constructs, 1);
	EXPECT_EQ(Actor->WidgetComponent->GetUserWidgetObject()->GetClass(), Class);
}
