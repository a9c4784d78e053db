#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

/** A material instance made and changed at run time. */
UCLASS(BlueprintType)
class UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	UMaterialInstanceDynamic();

	/** A new instance of ParentMaterial inside InOuter (the transient package when null); null without a parent. */
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
											FName Name = NAME_None);

	/** Sets (or adds) the texture parameter of that name; a null texture is a value too. */
	void SetTextureParameterValue(FName ParameterName, UTexture* Value);
};
