/*
 * Schedules delegates and callbacks by game time: timers live in a map keyed by handle, and a
 * binary heap of expiry entries ordered by FLaterEntry decides which fires next. Heap entries are
 * never removed early; an entry whose sequence no longer matches its timer, or whose timer is gone
 * or not Active, is skipped when it surfaces. Timers set while Tick runs stay Pending and enter
 * the heap only after the tick's loop ends, and a timer cleared during its own callback is only
 * marked, then deleted by Tick once the callback returns.
 */
#include "TimerManager.h"

#include <algorithm>

namespace
{
/** std heap functions build a max-heap; this order puts the earliest expiry, then the earliest arming, on top. */
struct FLaterEntry
{
	template <typename EntryType> bool operator()(const EntryType& A, const EntryType& B) const
	{
		return A.ExpireTime != B.ExpireTime ? A.ExpireTime > B.ExpireTime : A.Sequence > B.Sequence;
	}
};
} // namespace

FTimerUnifiedDelegate::FTimerUnifiedDelegate(const FTimerDelegate& InDelegate) : FuncDelegate(InDelegate) {}

FTimerUnifiedDelegate::FTimerUnifiedDelegate(TFunction<void(void)>&& InCallback) : FuncCallback(MoveTemp(InCallback)) {}

// When a bound object address is recorded, the weak object pointer alone decides, so a delegate
// whose object is destroyed counts as unbound.
bool FTimerUnifiedDelegate::IsBound() const
{
	if (BoundObjectAddress != nullptr)
	{
		return BoundObject.IsValid();
	}
	if (FuncDelegate.IsBound())
	{
		return true;
	}
	return static_cast<bool>(FuncCallback);
}

// The delegate is preferred over the callback; if neither is bound nothing runs.
void FTimerUnifiedDelegate::Execute() const
{
	if (FuncDelegate.IsBound())
	{
		FuncDelegate.Execute();
	}
	else if (FuncCallback)
	{
		FuncCallback();
	}
}

FTimerManager::FTimerManager() = default;

FTimerManager::~FTimerManager() = default;

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
							 float InFirstDelay)
{
	InternalSetTimer(InOutHandle, FTimerUnifiedDelegate(InDelegate), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop,
							 float InFirstDelay)
{
	InternalSetTimer(InOutHandle, FTimerUnifiedDelegate(MoveTemp(Callback)), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerUnifiedDelegate&& InDelegate, float InRate,
									 bool InbLoop, float InFirstDelay)
{
	// Setting a handle that already names a timer replaces that timer.
	if (FindTimer(InOutHandle))
	{
		ClearTimer(InOutHandle);
	}
	// A non-positive rate sets nothing and invalidates the handle.
	if (InRate <= 0.f)
	{
		InOutHandle.Invalidate();
		return;
	}

	FTimerHandle NewHandle;
	NewHandle.Handle = ++LastAssignedHandle;

	FTimerData NewTimer;
	NewTimer.bLoop = InbLoop;
	NewTimer.Rate = InRate;
	// A negative first delay means one period: rate 2 at time 10 with delay -1 expires at 12.
	NewTimer.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? InFirstDelay : InRate);
	NewTimer.TimerDelegate = MoveTemp(InDelegate);
	NewTimer.Handle = NewHandle;
	NewTimer.Status = bTicking ? ETimerStatus::Pending : ETimerStatus::Active;

	FTimerData& Stored = Timers.Add(NewHandle.Handle, MoveTemp(NewTimer));
	if (bTicking)
	{
		PendingHandles.Add(NewHandle.Handle);
	}
	else
	{
		Activate(Stored);
	}
	InOutHandle = NewHandle;
}

void FTimerManager::Activate(FTimerData& Timer)
{
	Timer.Status = ETimerStatus::Active;
	// A fresh sequence makes older heap entries for this timer stale and breaks ties in arming
	// order.
	Timer.HeapSequence = ++LastHeapSequence;
	ActiveHeap.Add(FHeapEntry{Timer.ExpireTime, Timer.HeapSequence, Timer.Handle.Handle});
	std::push_heap(ActiveHeap.GetData(), ActiveHeap.GetData() + ActiveHeap.Num(), FLaterEntry());
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (FTimerData* Timer = FindTimer(InHandle))
	{
		if (Timer->Status == ETimerStatus::Executing)
		{
			// The tick loop still refers to it; it removes the timer once the callback returns.
			Timer->Status = ETimerStatus::ActivePendingRemoval;
		}
		else
		{
			Timers.Remove(InHandle.Handle);
		}
	}
	InHandle.Invalidate();
}

FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
	if (!InHandle.IsValid())
	{
		return nullptr;
	}
	FTimerData* Timer = Timers.Find(InHandle.Handle);
	// A timer marked for removal counts as gone to every lookup.
	return Timer && Timer->Status != ETimerStatus::ActivePendingRemoval ? Timer : nullptr;
}

const FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
	return const_cast<FTimerManager*>(this)->FindTimer(InHandle);
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	// Also true for Pending and Executing timers; TimerExists gives the same answer.
	return FindTimer(InHandle) != nullptr;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle) != nullptr;
}

void FTimerManager::Tick(float DeltaTime)
{
	// A nested Tick from inside a callback returns without advancing time.
	if (bTicking)
	{
		return;
	}
	bTicking = true;
	InternalTime += DeltaTime;

	while (ActiveHeap.Num() > 0 && ActiveHeap[0].ExpireTime <= InternalTime)
	{
		std::pop_heap(ActiveHeap.GetData(), ActiveHeap.GetData() + ActiveHeap.Num(), FLaterEntry());
		const FHeapEntry Entry = ActiveHeap.Pop();

		FTimerData* Timer = Timers.Find(Entry.Handle);
		if (!Timer || Timer->HeapSequence != Entry.Sequence || Timer->Status != ETimerStatus::Active)
		{
			continue;
		}
		// An unbound timer is dropped without being called.
		if (!Timer->TimerDelegate.IsBound())
		{
			Timers.Remove(Entry.Handle);
			continue;
		}

		// A looping timer fires once per whole period it is late: rate 0.5, expiry 10.0 and time
		// 11.2 give 2 + 1 = 3 calls and a next expiry of 11.5.
		const int32 CallCount =
			Timer->bLoop ? static_cast<int32>((InternalTime - Timer->ExpireTime) / static_cast<double>(Timer->Rate)) + 1
						 : 1;
		Timer->Status = ETimerStatus::Executing;
		// Copied so that the callback may set timers (and grow the map) while it runs.
		const FTimerUnifiedDelegate Delegate = Timer->TimerDelegate;
		for (int32 CallIndex = 0; CallIndex < CallCount; ++CallIndex)
		{
			Delegate.Execute();
			// Looked up again because the callback may grow the map; clearing or re-setting the
			// timer, or it no longer being bound, stops the remaining calls.
			Timer = Timers.Find(Entry.Handle);
			if (!Timer || Timer->Status != ETimerStatus::Executing || !Timer->TimerDelegate.IsBound())
			{
				break;
			}
		}

		Timer = Timers.Find(Entry.Handle);
		if (Timer && Timer->bLoop && Timer->Status == ETimerStatus::Executing)
		{
			Timer->ExpireTime += CallCount * static_cast<double>(Timer->Rate);
			Activate(*Timer);
		}
		else if (Timer)
		{
			Timers.Remove(Entry.Handle);
		}
	}

	bTicking = false;
	TArray<uint64> NewlySet = MoveTemp(PendingHandles);
	// Reset leaves the moved-from array in a known empty state for timers set later.
	PendingHandles.Reset();
	for (uint64 Handle : NewlySet)
	{
		// Timers cleared since they were set are already gone from the map and are skipped.
		if (FTimerData* Timer = Timers.Find(Handle); Timer && Timer->Status == ETimerStatus::Pending)
		{
			Activate(*Timer);
		}
	}
}
