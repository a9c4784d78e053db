/*
 * Runs callbacks after a delay on whichever thread calls Tick, with Elements and CurrentTime
 * guarded by Mutex. Tick advances the clock, moves each due element out under the lock, then calls
 * them unlocked, so a callback may add or remove tickers; one returning true is queued again
 * DelayTime later. RemoveTicker works through a weak handle and sets bRemoved, which also skips an
 * element already taken out by a running Tick.
 */
#include "Containers/Ticker.h"

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker CoreTicker;
	return CoreTicker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	(void)InName;
	const TSharedPtr<FElement> Element = MakeShared<FElement>();
	Element->DelayTime = InDelay;
	Element->Function = MoveTemp(Function);
	const std::lock_guard<std::mutex> Lock(Mutex);
	Element->FireTime = CurrentTime + InDelay;
	Elements.Add(Element);
	return Element;
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (const TSharedPtr<FElement> Element = Handle.Pin())
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		Element->bRemoved = true;
		Elements.Remove(Element);
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	TArray<TSharedPtr<FElement>> Due;
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		CurrentTime += DeltaTime;
		for (int32 Index = 0; Index < Elements.Num();)
		{
			if (Elements[Index]->FireTime <= CurrentTime)
			{
				Due.Add(Elements[Index]);
				Elements.RemoveAt(Index);
			}
			else
			{
				++Index;
			}
		}
	}
	for (const TSharedPtr<FElement>& Element : Due)
	{
		bool bRemoved = false;
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			bRemoved = Element->bRemoved;
		}
		if (bRemoved || !Element->Function(DeltaTime))
		{
			continue;
		}
		const std::lock_guard<std::mutex> Lock(Mutex);
		if (!Element->bRemoved)
		{
			// The new fire time counts from the already advanced clock, so a zero delay runs again
			// on the next Tick, not within this one.
			Element->FireTime = CurrentTime + Element->DelayTime;
			Elements.Add(Element);
		}
	}
}
