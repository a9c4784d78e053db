/*
 * Wraps one FAdSurface in a data asset, so a single ad surface can be authored and saved in the
 * editor.
 */
#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Engine/DataAsset.h"
#include "AdSurfaceData.generated.h"

UCLASS()
class VANTOROSDK_API UAdSurfaceData : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "AdSurfaceData")
	FAdSurface AdSurface;
};
