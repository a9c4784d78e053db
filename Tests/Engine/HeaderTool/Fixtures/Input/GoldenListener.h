#pragma once

#include "CoreMinimal.h"
#include "GoldenTypes.h"
#include "GoldenListener.generated.h"

// Listens to a delegate declared in another header of the module.
UCLASS()
class UGoldenListener : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FGoldenServed OnForwarded;

	UPROPERTY()
	TArray<UGoldenWidget*> Widgets;
};
