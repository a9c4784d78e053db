#pragma once

#include "CoreMinimal.h"

class UObject;

/** The kinds of work a frame runs, as a host's observer is told of them. */
enum class EWorldWork : uint8
{
	/** One actor's Tick; the object is the actor. */
	ActorTick,
	/** One component's TickComponent; the object is the component. */
	ComponentTick,
	/** Every timer callback due in the frame; no object. */
	Timers,
	/** The completions of HTTP requests delivered in the frame; no object. */
	HttpCompletions,
};

/**
 * Stand-in only: lets a host see where the real time of a frame goes, as the engine's profiler would. A world
 * with an observer measures each piece of work it runs and reports it right after it returns; a world without
 * one measures nothing.
 */
class IWorldWorkObserver
{
public:
	virtual ~IWorldWorkObserver() = default;
	virtual void OnWorldWork(EWorldWork Kind, const UObject* Object, double Seconds) = 0;
};
