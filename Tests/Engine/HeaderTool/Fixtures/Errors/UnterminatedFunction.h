#pragma once

#include "UnterminatedFunction.generated.h"

UCLASS()
class UUnterminated : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Broken"
	void Serve();
};
