#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

class UTexture;

/** A texture parameter an instance sets. */
USTRUCT(BlueprintType)
struct FTextureParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	TObjectPtr<UTexture> ParameterValue;
};

/**
 * A material drawn as its parent with some parameters set to other values. A parameter it does not set is
 * looked up in the parent.
 */
UCLASS(Abstract)
class UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterialInstance();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "MaterialInstance")
	TObjectPtr<UMaterialInterface> Parent;

	/** The texture parameters this instance sets; the property keeps the textures referenced. */
	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	TArray<FTextureParameterValue> TextureParameterValues;

	virtual bool GetTextureParameterValue(const FMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
										  bool bOveriddenOnly = false) const override;
};
