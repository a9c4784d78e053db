/*
 * Header parser input: a UCLASS float property whose UPROPERTY specifiers include Replicated.
 */
#pragma once

#include "UnknownPropertyKeyword.generated.h"

UCLASS()
class UUnknown : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Replicated)
	float Speed = 0.0f;
};
