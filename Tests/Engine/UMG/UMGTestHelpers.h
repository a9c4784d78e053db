#pragma once

#include "CoreMinimal.h"
#include "UMGTestTypes.h"

/**
 * A widget Blueprint derived from UTestPanelWidget, designed with a label "Title" (text "Designed"), an image
 * "Icon" and an image "Picture"; built once per process.
 */
UClass* GetDesignedPanelClass();
