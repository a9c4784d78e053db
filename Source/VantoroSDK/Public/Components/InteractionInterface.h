#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "InteractionInterface.generated.h"

class AActor;

UINTERFACE(MinimalAPI)
class UInteractionInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * An actor the player can focus and interact with. Raise the events through Execute_OnBeginFocus,
 * Execute_OnEndFocus and Execute_OnInteract, so that a Blueprint implementation runs where there is one.
 */
class VANTOROSDK_API IInteractionInterface
{
	GENERATED_BODY()

public:
	/** The player interacts; Interactor owns the interactor component. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Interaction")
	void OnInteract(AActor* Interactor);

	/** The player now looks at this actor. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Interaction")
	void OnBeginFocus();

	/** The player looks elsewhere. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Interaction")
	void OnEndFocus();
};
