/*
 * Hosts one user widget on a scene component, creating it from WidgetClass when play begins (and
 * on registration in editor worlds) and redrawing it into a render target from the tick. The
 * setters record their name and arguments as text in RecordedCalls before acting, whether or not
 * the value changes. Redraws depend on shared state: RedrawTime against LastWidgetRenderTime
 * throttles them, bManuallyRedraw makes them wait for bRedrawRequested, and bTickOnceRequested
 * keeps the tick on for one frame when the tick mode is Disabled.
 */
#include "Components/WidgetComponent.h"

#include "Blueprint/UserWidget.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "PixelFormat.h"
#include "UObject/Class.h"

namespace
{
// Larger targets cannot be made (UTextureRenderTarget2D's limit); such a size is not drawn.
constexpr int32 MaxDrawSize = 16384;

const TCHAR* LexBool(bool bValue)
{
	return bValue ? TEXT("true") : TEXT("false");
}

template <typename EnumType> FString EnumText(EnumType Value)
{
	return StaticEnum<EnumType>()->GetNameStringByValue(static_cast<int64>(Value));
}
} // namespace

UWidgetComponent::UWidgetComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UWidgetComponent::Record(const TCHAR* Function, FString Arguments)
{
	RecordedCalls.Add(FWidgetComponentCall{FName(Function), MoveTemp(Arguments)});
}

void UWidgetComponent::OnRegister()
{
	Super::OnRegister();
#if WITH_EDITOR
	// Editor worlds never begin play; the widget is made at once so that the designer sees it.
	UWorld* World = GetWorld();
	if (World && !World->IsGameWorld())
	{
		InitWidget();
	}
#endif
}

void UWidgetComponent::BeginPlay()
{
	// InitWidget sets ticking again through SetTickModeInternal once a widget is made.
	SetComponentTickEnabled(TickMode != ETickMode::Disabled);
	InitWidget();
	Super::BeginPlay();
}

void UWidgetComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	// Dropping the widget calls RemoveFromHost, so NativeConstruct runs again if it is hosted
	// later.
	SetWidgetInternal(nullptr);
}

void UWidgetComponent::InitWidget()
{
	UWorld* World = GetWorld();
	// Only when no widget exists yet, so the editor-time widget from OnRegister survives
	// BeginPlay; a null result leaves the component empty.
	if (WidgetClass.Get() && Widget == nullptr && World)
	{
		SetWidgetInternal(CreateWidget(World, WidgetClass));
		SetTickModeInternal(TickMode);
	}
}

void UWidgetComponent::SetWidget(UUserWidget* InWidget)
{
	Record(TEXT("SetWidget"), InWidget ? InWidget->GetName() : FString(TEXT("None")));
	SetWidgetInternal(InWidget);
}

void UWidgetComponent::SetWidgetInternal(UUserWidget* InWidget)
{
	// The same widget again is neither removed nor re-added.
	if (Widget == InWidget)
	{
		return;
	}
	if (Widget)
	{
		Widget->RemoveFromHost();
	}
	Widget = InWidget;
	UpdateWidget();
}

void UWidgetComponent::UpdateWidget()
{
	// An unregistered component leaves the widget unconstructed; TickComponent calls this each
	// tick, so construction follows once registered.
	if (Widget && IsRegistered())
	{
		Widget->AddToHost();
	}
}

void UWidgetComponent::SetWidgetClass(TSubclassOf<UUserWidget> InWidgetClass)
{
	Record(TEXT("SetWidgetClass"), InWidgetClass.Get() ? InWidgetClass.Get()->GetName() : FString(TEXT("None")));
	if (WidgetClass == InWidgetClass)
	{
		return;
	}
	WidgetClass = InWidgetClass;
	// Before play only the class is stored for InitWidget; after play the widget is replaced at
	// once, and a null class clears it.
	if (HasBegunPlay())
	{
		UWorld* World = GetWorld();
		SetWidgetInternal(WidgetClass.Get() && World ? CreateWidget(World, WidgetClass) : nullptr);
	}
}

void UWidgetComponent::SetDrawSize(FVector2D Size)
{
	// The casts truncate toward zero: (300.7, 200.2) becomes 300x200, also the recorded text.
	const FIntPoint NewDrawSize(static_cast<int32>(Size.X), static_cast<int32>(Size.Y));
	Record(TEXT("SetDrawSize"), FString::Printf(TEXT("%dx%d"), NewDrawSize.X, NewDrawSize.Y));
	if (NewDrawSize != DrawSize)
	{
		DrawSize = NewDrawSize;
		MarkRenderStateDirty();
	}
}

void UWidgetComponent::RequestRedraw()
{
	Record(TEXT("RequestRedraw"));
	bRedrawRequested = true;
}

void UWidgetComponent::RequestRenderUpdate()
{
	Record(TEXT("RequestRenderUpdate"));
	bRedrawRequested = true;
	// With ticking off, a one-shot tick is armed so the pending redraw can happen.
	if (TickMode == ETickMode::Disabled)
	{
		bTickOnceRequested = true;
		SetComponentTickEnabled(true);
	}
}

void UWidgetComponent::SetTickMode(ETickMode InTickMode)
{
	Record(TEXT("SetTickMode"), EnumText(InTickMode));
	SetTickModeInternal(InTickMode);
}

void UWidgetComponent::SetTickModeInternal(ETickMode InTickMode)
{
	TickMode = InTickMode;
	// A pending one-shot tick keeps ticking on even under Disabled.
	SetComponentTickEnabled(InTickMode != ETickMode::Disabled || bTickOnceRequested);
}

void UWidgetComponent::SetTickWhenOffscreen(bool bWantTickWhenOffscreen)
{
	Record(TEXT("SetTickWhenOffscreen"), LexBool(bWantTickWhenOffscreen));
	TickWhenOffscreen = bWantTickWhenOffscreen;
}

void UWidgetComponent::SetRedrawTime(float InRedrawTime)
{
	Record(TEXT("SetRedrawTime"), FString::SanitizeFloat(InRedrawTime));
	RedrawTime = InRedrawTime;
}

void UWidgetComponent::SetManuallyRedraw(bool bUseManualRedraw)
{
	Record(TEXT("SetManuallyRedraw"), LexBool(bUseManualRedraw));
	bManuallyRedraw = bUseManualRedraw;
}

void UWidgetComponent::SetWindowVisibility(EWindowVisibility InVisibility)
{
	Record(TEXT("SetWindowVisibility"), EnumText(InVisibility));
	WindowVisibility = InVisibility;
}

void UWidgetComponent::SetWidgetSpace(EWidgetSpace NewSpace)
{
	Record(TEXT("SetWidgetSpace"), EnumText(NewSpace));
	if (Space != NewSpace)
	{
		Space = NewSpace;
		MarkRenderStateDirty();
	}
}

void UWidgetComponent::SetBackgroundColor(const FLinearColor NewBackgroundColor)
{
	Record(TEXT("SetBackgroundColor"),
		   FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), NewBackgroundColor.R, NewBackgroundColor.G,
						   NewBackgroundColor.B, NewBackgroundColor.A));
	if (BackgroundColor != NewBackgroundColor)
	{
		BackgroundColor = NewBackgroundColor;
		MarkRenderStateDirty();
	}
}

void UWidgetComponent::TickComponent(float DeltaTime, ELevelTick TickType,
									 FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UpdateWidget();
	if (Widget && Space == EWidgetSpace::World && ShouldDrawWidget())
	{
		DrawWidgetToRenderTarget();
	}
	// After that one tick, ticking returns to what the mode asks.
	if (bTickOnceRequested)
	{
		bTickOnceRequested = false;
		SetComponentTickEnabled(TickMode != ETickMode::Disabled);
	}
}

bool UWidgetComponent::ShouldDrawWidget() const
{
	// Nothing is rendered, so a visible component counts as on screen and TickWhenOffscreen changes nothing.
	const UWorld* World = GetWorld();
	if (!IsVisible() || World == nullptr)
	{
		return false;
	}
	// With RedrawTime 0.5 and the last draw at 10.0, a tick at 10.3 skips and one at 10.5 draws.
	if (World->GetTimeSeconds() - LastWidgetRenderTime < RedrawTime)
	{
		return false;
	}
	return bManuallyRedraw ? bRedrawRequested : true;
}

void UWidgetComponent::DrawWidgetToRenderTarget()
{
	// An empty or oversized size returns before clearing bRedrawRequested or the draw time, so a
	// pending manual redraw stays pending.
	if (DrawSize.X <= 0 || DrawSize.Y <= 0 || DrawSize.X > MaxDrawSize || DrawSize.Y > MaxDrawSize)
	{
		return;
	}
	UpdateRenderTarget(DrawSize);
	bRedrawRequested = false;
	// The widget renderer clears the target before it draws; the stand-in draws no Slate content over it.
	RenderTarget->UpdateResourceImmediate(true);
	LastWidgetRenderTime = GetWorld()->GetTimeSeconds();
}

void UWidgetComponent::UpdateRenderTarget(FIntPoint DesiredRenderTargetSize)
{
	// Made once, owned by the component, in 8-bit BGRA; it is reinitialized only when the
	// background colour or size changes.
	if (RenderTarget == nullptr)
	{
		RenderTarget = NewObject<UTextureRenderTarget2D>(this);
		RenderTarget->ClearColor = BackgroundColor;
		RenderTarget->InitCustomFormat(DesiredRenderTargetSize.X, DesiredRenderTargetSize.Y, PF_B8G8R8A8, false);
		MarkRenderStateDirty();
	}
	else if (RenderTarget->ClearColor != BackgroundColor || RenderTarget->SizeX != DesiredRenderTargetSize.X ||
			 RenderTarget->SizeY != DesiredRenderTargetSize.Y)
	{
		RenderTarget->ClearColor = BackgroundColor;
		RenderTarget->InitCustomFormat(DesiredRenderTargetSize.X, DesiredRenderTargetSize.Y, PF_B8G8R8A8, false);
		MarkRenderStateDirty();
	}
}
