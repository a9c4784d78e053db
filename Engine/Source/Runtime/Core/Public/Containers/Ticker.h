#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <mutex>

/**
 * Fires functions after a delay, from Tick on the ticking thread. A function returns true to fire again after the
 * same delay, false to be removed. Tickers may be added and removed from any thread and from inside a fired function;
 * one added during a tick fires at the earliest in the next.
 */
class CORE_API FTSTicker
{
public:
	struct FElement
	{
		double FireTime = 0.0;
		float DelayTime = 0.f;
		TFunction<bool(float)> Function;
		bool bRemoved = false;
	};
	using FDelegateHandle = TWeakPtr<FElement>;

	/** The ticker the engine's main loop ticks once a frame. */
	static FTSTicker& GetCoreTicker();

	/** Function fires once InDelay seconds have passed (0: next tick), and again each InDelay while it returns true. */
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);

	/** The ticker does not fire again, also when removed from inside its own function. */
	void RemoveTicker(FDelegateHandle Handle);

	/** Advances the ticker's time and fires every function whose time has come. */
	void Tick(float DeltaTime);

private:
	std::mutex Mutex;
	TArray<TSharedPtr<FElement>> Elements;
	double CurrentTime = 0.0;
};
