#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateWrapperTypes.generated.h"

/** Whether a widget is drawn, takes up space in its layout, and can be hit by the cursor. */
UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
	/** Drawn and hit-testable. */
	Visible,
	/** Not drawn and takes no space. */
	Collapsed,
	/** Not drawn but keeps its space. */
	Hidden,
	/** Drawn; neither it nor its children can be hit. */
	HitTestInvisible UMETA(DisplayName = "Not Hit-Testable (Self & All Children)"),
	/** Drawn; it cannot be hit, its children can. */
	SelfHitTestInvisible UMETA(DisplayName = "Not Hit-Testable (Self Only)"),
};
