#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "Templates/SubclassOf.h"
#include "WidgetComponent.generated.h"

class UTextureRenderTarget2D;
class UUserWidget;

/** Where a widget component shows its widget. */
UENUM(BlueprintType)
enum class EWidgetSpace : uint8
{
	/** Drawn into a render target that the component shows in the level. */
	World,
	/** Drawn on the screen at the component's projected location. */
	Screen,
};

/** How the component's window takes hits. */
UENUM(BlueprintType)
enum class EWindowVisibility : uint8
{
	Visible,
	SelfHitTestInvisible,
};

/** When the component ticks (and so updates and draws its widget). */
UENUM()
enum class ETickMode : uint8
{
	Disabled,
	Enabled,
	/** Ticks while there is something to update; the stand-in has no animations, so it ticks like Enabled. */
	Automatic,
};

/** Stand-in only: one call made on a widget component by its users, with its arguments as text. */
struct FWidgetComponentCall
{
	FName Function;
	FString Arguments;

	bool operator==(const FWidgetComponentCall& Other) const
	{
		return Function == Other.Function && Arguments == Other.Arguments;
	}
};

/**
 * Shows a user widget in the level. In world space the component draws the widget into a render target of the
 * draw size when it ticks: the first draw makes the target, later draws refresh it every RedrawTime seconds (only
 * when asked, with manual redraw). The stand-in renders no Slate content: a drawn target holds the draw size in
 * pixels cleared to the background colour.
 */
UCLASS(ClassGroup = "UserInterface", meta = (BlueprintSpawnableComponent))
class UWidgetComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UWidgetComponent();

	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction) override;

	/** Creates the widget of the widget class in the component's world unless there is one. */
	virtual void InitWidget();

	/** The widget shown; made at BeginPlay (at registration in editor worlds). */
	UUserWidget* GetUserWidgetObject() const { return Widget; }
	/** The target the widget is drawn into; null until the first draw. */
	UTextureRenderTarget2D* GetRenderTarget() const { return RenderTarget; }

	/** Shows InWidget instead of the current widget. */
	virtual void SetWidget(UUserWidget* InWidget);
	/** A new class; once play has begun, a widget of it replaces the current one (none for a null class). */
	void SetWidgetClass(TSubclassOf<UUserWidget> InWidgetClass);
	TSubclassOf<UUserWidget> GetWidgetClass() const { return WidgetClass; }

	/** The size of the render target in pixels, truncated to whole pixels. */
	void SetDrawSize(FVector2D Size);
	FVector2D GetDrawSize() const { return FVector2D(DrawSize.X, DrawSize.Y); }

	/** Asks for the widget to be drawn at the next tick that may draw, also with manual redraw. */
	void RequestRedraw();
	/** Asks for a redraw and, when ticking is disabled, for one tick to make it. */
	void RequestRenderUpdate();

	void SetTickMode(ETickMode InTickMode);
	void SetTickWhenOffscreen(bool bWantTickWhenOffscreen);
	bool GetTickWhenOffscreen() const { return TickWhenOffscreen; }
	/** Seconds between draws; 0 draws at every tick. */
	void SetRedrawTime(float InRedrawTime);
	float GetRedrawTime() const { return RedrawTime; }
	/** With manual redraw the widget is drawn only when asked. */
	void SetManuallyRedraw(bool bUseManualRedraw);
	bool GetManuallyRedraw() const { return bManuallyRedraw; }
	void SetWindowVisibility(EWindowVisibility InVisibility);
	/** The engine spells it so. */
	EWindowVisibility GetWindowVisiblility() const { return WindowVisibility; }
	void SetWidgetSpace(EWidgetSpace NewSpace);
	EWidgetSpace GetWidgetSpace() const { return Space; }
	/** The colour the render target is cleared to before each draw. */
	void SetBackgroundColor(const FLinearColor NewBackgroundColor);
	FLinearColor GetBackgroundColor() const { return BackgroundColor; }

	/** Stand-in only: the calls above made on the component by its users, oldest first. */
	const TArray<FWidgetComponentCall>& GetRecordedCalls() const { return RecordedCalls; }
	void ClearRecordedCalls() { RecordedCalls.Reset(); }

protected:
	virtual void OnRegister() override;

	UPROPERTY(EditAnywhere, Category = "UserInterface")
	EWidgetSpace Space = EWidgetSpace::World;

	UPROPERTY(EditAnywhere, Category = "UserInterface")
	TSubclassOf<UUserWidget> WidgetClass;

	UPROPERTY(EditAnywhere, Category = "UserInterface")
	ETickMode TickMode = ETickMode::Enabled;

	UPROPERTY(EditAnywhere, Category = "UserInterface")
	EWindowVisibility WindowVisibility = EWindowVisibility::SelfHitTestInvisible;

	UPROPERTY(EditAnywhere, Category = "Rendering")
	bool bManuallyRedraw = false;

	UPROPERTY(EditAnywhere, Category = "Rendering")
	float RedrawTime = 0.f;

	UPROPERTY(EditAnywhere, Category = "Animation")
	bool TickWhenOffscreen = false;

	UPROPERTY(Transient)
	TObjectPtr<UUserWidget> Widget;

	UPROPERTY(Transient)
	TObjectPtr<UTextureRenderTarget2D> RenderTarget;

	FIntPoint DrawSize = FIntPoint(500, 500);
	FLinearColor BackgroundColor = FLinearColor::Transparent;

private:
	void Record(const TCHAR* Function, FString Arguments = FString());
	void SetWidgetInternal(UUserWidget* InWidget);
	void SetTickModeInternal(ETickMode InTickMode);
	/** Hands the widget to the component as its host, once it is registered. */
	void UpdateWidget();
	bool ShouldDrawWidget() const;
	void DrawWidgetToRenderTarget();
	void UpdateRenderTarget(FIntPoint DesiredRenderTargetSize);

	TArray<FWidgetComponentCall> RecordedCalls;
	double LastWidgetRenderTime = 0.0;
	bool bRedrawRequested = true;
	/** A render update asked for while ticking is disabled: tick once, then stop again. */
	bool bTickOnceRequested = false;
};
