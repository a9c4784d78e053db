#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "AdInteractorComponent.generated.h"

/**
 * Sits on the player's pawn or controller. Every frame it traces from the centre of the player's view, gives focus
 * to the interactive actor under the crosshair (OnEndFocus on the one that loses it first, then OnBeginFocus), and
 * Interact raises OnInteract on the focused actor.
 */
UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class VANTOROSDK_API UAdInteractorComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UAdInteractorComponent(const FObjectInitializer& ObjectInitializer);

	virtual void TickComponent(float DeltaTime, ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction) override;

	/** Raises OnInteract on the focused actor, with this component's owner as the interactor. */
	UFUNCTION(BlueprintCallable, Category = "Interaction")
	void Interact();

	/** The focused actor; null when there is none or it has been destroyed. */
	AActor* GetFocusedActor() const;

	/** Length of the focus trace, in world units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	float InteractionRange = 200.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	float InteractionSphereRadius = 30.f;

	/** The channel of the focus trace. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Interaction")
	TEnumAsByte<ECollisionChannel> InteractionTraceChannel = ECC_Visibility;

protected:
	virtual void BeginPlay() override;

	/** Only ever an actor whose class implements UInteractionInterface, or null. */
	UPROPERTY()
	TObjectPtr<AActor> FocusedActor;

private:
	/** One focus trace and the focus change it brings. */
	void TraceForInteractables();
};
