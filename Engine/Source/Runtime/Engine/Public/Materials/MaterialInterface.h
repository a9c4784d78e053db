#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UTexture;

/** Something a primitive can be drawn with: a material or an instance of one. */
UCLASS(Abstract, BlueprintType)
class UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	UMaterialInterface();

	/**
	 * The texture a parameter of this name holds, into OutValue; false when the material has no such parameter
	 * (or, with bOveriddenOnly, when an instance does not set it itself).
	 */
	virtual bool GetTextureParameterValue(const FMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
										  bool bOveriddenOnly = false) const;
};
