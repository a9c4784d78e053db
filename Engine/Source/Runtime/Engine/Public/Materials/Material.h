#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

/**
 * A material asset. The stand-in draws nothing, so a material carries no expressions: it has no parameter values
 * of its own, and instances of it hold the values they set.
 */
UCLASS()
class UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterial();
};
