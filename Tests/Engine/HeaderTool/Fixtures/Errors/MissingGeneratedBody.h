/*
 * Header parser input: a BlueprintType USTRUCT holding a property but no GENERATED_BODY().
 */
#pragma once

#include "MissingGeneratedBody.generated.h"

USTRUCT(BlueprintType)
struct FNoBody
{
	UPROPERTY()
	FString Name;
};
