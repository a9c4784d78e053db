/*
 * Header parser input: a UCLASS whose UPROPERTY line gives a type but no member name.
 */
#pragma once

#include "MalformedProperty.generated.h"

UCLASS()
class UMalformed : public UObject
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Broken")
	int32;
};
