#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

/**
 * A piece of behaviour an actor owns. A component made as a default subobject or with NewObject inside an actor
 * belongs to that actor from its construction; it takes part in the world once registered, and begins play,
 * ticks and ends play with its actor.
 */
UCLASS(Abstract, DefaultToInstanced, BlueprintType, Config = Engine)
class UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();

	/** Whether and how the component ticks; set in the constructor. */
	FActorComponentTickFunction PrimaryComponentTick;

	/** The actor that owns the component: its outer actor. */
	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T> T* GetOwner() const { return Cast<T>(GetOwner()); }

	/** The world the component is registered in, else its owner's. */
	virtual UWorld* GetWorld() const override;

	/** Called when the owner begins play, or at registration when the owner already has. */
	virtual void BeginPlay();
	/** Called from the owner's EndPlay. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	/** Called every frame while the tick function is enabled. */
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	/** Registers with the owner's world; a component of an actor that has begun play begins play too. */
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	virtual void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	/** Asks for the render state to be rebuilt at the end of the frame; registered components only. */
	void MarkRenderStateDirty();
	/** A rebuild was asked for and the world has not ended its frame since. */
	bool IsRenderStateDirty() const { return bRenderStateDirty; }
	/** The end of the frame: the render state is up to date again. */
	void DoDeferredRenderUpdates();

	virtual void PostInitProperties() override;

protected:
	virtual void OnRegister();
	virtual void OnUnregister();

private:
	AActor* OwnerPrivate = nullptr;
	UWorld* WorldPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bRenderStateDirty = false;
};
