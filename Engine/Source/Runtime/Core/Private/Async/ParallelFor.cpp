#include "Async/ParallelFor.h"

#include "Misc/QueuedThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
/**
 * One loop's indices, shared with its helpers. A helper that starts after the loop has returned finds no index left,
 * so it never touches the body, which lives on the caller's stack.
 */
class FParallelLoop
{
public:
	FParallelLoop(int32 InNum, TFunctionRef<void(int32)> InBody) : Num(InNum), Body(InBody) {}

	/** Calls the body for indices nobody has taken yet, until none is left. */
	void TakeIndices()
	{
		for (int32 Index = Next.fetch_add(1, std::memory_order_relaxed); Index < Num;
			 Index = Next.fetch_add(1, std::memory_order_relaxed))
		{
			Body(Index);
			if (Done.fetch_add(1, std::memory_order_acq_rel) + 1 == Num)
			{
				std::lock_guard Lock(Mutex);
				AllDone.notify_all();
			}
		}
	}

	void WaitForAll()
	{
		std::unique_lock Lock(Mutex);
		AllDone.wait(Lock, [this] { return Done.load(std::memory_order_acquire) == Num; });
	}

private:
	const int32 Num;
	const TFunctionRef<void(int32)> Body;
	std::atomic<int32> Next{0};
	std::atomic<int32> Done{0};
	std::mutex Mutex;
	std::condition_variable AllDone;
};

class FParallelLoopHelper final : public IQueuedWork
{
public:
	explicit FParallelLoopHelper(std::shared_ptr<FParallelLoop> InLoop) : Loop(std::move(InLoop)) {}

	void DoThreadedWork() override
	{
		Loop->TakeIndices();
		delete this;
	}

	/** The caller takes whatever indices are left. */
	void Abandon() override { delete this; }

private:
	std::shared_ptr<FParallelLoop> Loop;
};
} // namespace

void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
{
	if (Num <= 1 || EnumHasAnyFlags(Flags, EParallelForFlags::ForceSingleThread))
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Body(Index);
		}
		return;
	}
	const std::shared_ptr<FParallelLoop> Loop = std::make_shared<FParallelLoop>(Num, Body);
	// The first helper starts the pool's workers if nothing has yet; each further worker gets one helper.
	GThreadPool->AddQueuedWork(new FParallelLoopHelper(Loop));
	const int32 Helpers = std::min(Num - 1, GThreadPool->GetNumThreads());
	for (int32 Helper = 1; Helper < Helpers; ++Helper)
	{
		GThreadPool->AddQueuedWork(new FParallelLoopHelper(Loop));
	}
	Loop->TakeIndices();
	Loop->WaitForAll();
}
