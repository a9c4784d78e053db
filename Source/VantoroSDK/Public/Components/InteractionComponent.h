/*
 * Holds three editable interaction settings with defaults as plain fields for other code to read;
 * the component adds no behaviour.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "InteractionComponent.generated.h"

/** Interaction settings on an actor; it has no behaviour of its own. */
UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class VANTOROSDK_API UInteractionComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UInteractionComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	float InteractionRange = 200.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	float InteractionSphereRadius = 30.f;

	/* TEnumAsByte stores the collision channel in one byte so the editor and Blueprints can expose
	   it; it defaults to the visibility channel. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	TEnumAsByte<ECollisionChannel> InteractionTraceChannel = ECC_Visibility;
};
