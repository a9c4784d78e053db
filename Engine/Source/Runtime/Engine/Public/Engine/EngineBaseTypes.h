#pragma once

#include "CoreMinimal.h"

class AActor;
class UActorComponent;

/** What a world tick updates. */
enum ELevelTick
{
	/** Time only: timers run, actors do not tick. */
	LEVELTICK_TimeOnly = 0,
	/** An editor viewport tick: as TimeOnly here. */
	LEVELTICK_ViewportsOnly = 1,
	/** Everything: actors and components tick, then timers run. */
	LEVELTICK_All = 2,
	/** A paused game: as TimeOnly here. */
	LEVELTICK_PauseTick = 3,
};

/**
 * A function the world calls every frame. Its owner decides in its constructor whether it can ever tick and
 * whether it starts enabled; the world registers it when its owner begins play.
 */
struct ENGINE_API FTickFunction
{
	FTickFunction() = default;
	virtual ~FTickFunction() = default;

	/** Whether this function can ever tick; set in the owner's constructor. */
	bool bCanEverTick = false;
	/** Whether the function is enabled when it is registered. */
	bool bStartWithTickEnabled = true;

	/** Enables or disables ticking; before registration this decides the state it is registered with. */
	void SetTickFunctionEnable(bool bInEnabled);
	bool IsTickFunctionEnabled() const { return bTickEnabled; }
	bool IsTickFunctionRegistered() const { return bRegistered; }

	/** Registration by the world: enabled afterwards when it starts enabled or was enabled explicitly before. */
	void RegisterTickFunction();
	void UnRegisterTickFunction();

	/** Registered, able to tick and enabled. */
	bool ShouldTick() const { return bRegistered && bCanEverTick && bTickEnabled; }

private:
	bool bRegistered = false;
	bool bTickEnabled = false;
};

/** The tick function of an actor. */
struct ENGINE_API FActorTickFunction : public FTickFunction
{
	AActor* Target = nullptr;
};

/** The tick function of an actor component. */
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	UActorComponent* Target = nullptr;
};
