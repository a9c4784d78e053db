/*
 * An empty Blueprint function library that declares no functions of its own.
 */
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "VantGameAPIFunctionLibrary.generated.h"

UCLASS()
class VANTOROSDK_API UVantGameAPIFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()
};
