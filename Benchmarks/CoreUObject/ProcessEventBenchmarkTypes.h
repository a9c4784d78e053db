/*
 * Declares the object whose reflected Add the call benchmarks invoke both directly and through
 * ProcessEvent, with Calls counting every invocation.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ProcessEventBenchmarkTypes.generated.h"

UCLASS()
class UBenchmarkTarget : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Benchmark")
	int32 Add(int32 A, int32 B);

	int64 Calls = 0;
};
