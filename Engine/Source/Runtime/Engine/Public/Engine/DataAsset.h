#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DataAsset.generated.h"

/** An asset that holds data only: a subclass declares reflected properties, and the asset file sets them. */
UCLASS(Abstract, MinimalAPI, BlueprintType)
class UDataAsset : public UObject
{
	GENERATED_BODY()
};

/** A data asset that the asset manager may load by its primary asset id. */
UCLASS(Abstract, MinimalAPI, Blueprintable)
class UPrimaryDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
