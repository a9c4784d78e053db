/*
 * Runs queued work items on a fixed set of worker threads that share one mutex-guarded FIFO queue
 * and a condition variable. Threads are created once, either by Create or, for the global pool, on
 * the first AddQueuedWork. Destroy is one-way: it hands each still-queued item back through
 * Abandon before joining the workers. The global pool is never freed, but a static object destroys
 * it during static destruction.
 */
#include "Misc/QueuedThreadPool.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
class FQueuedThreadPoolBase final : public FQueuedThreadPool
{
public:
	explicit FQueuedThreadPoolBase(bool bInCreateOnFirstUse) : bCreateOnFirstUse(bInCreateOnFirstUse) {}

	~FQueuedThreadPoolBase() override { Destroy(); }

	bool Create(uint32 InNumQueuedThreads) override
	{
		std::lock_guard Lock(Mutex);
		return CreateLocked(InNumQueuedThreads);
	}

	void Destroy() override
	{
		std::deque<IQueuedWork*> Abandoned;
		std::vector<std::thread> ToJoin;
		{
			std::lock_guard Lock(Mutex);
			// Destroy runs at most once; later calls, including the destructor's, return at once.
			if (bTimeToDie)
			{
				return;
			}
			bTimeToDie = true;
			Abandoned.swap(Queue);
			ToJoin.swap(Threads);
		}
		// Items are abandoned and threads joined outside the lock, so that Abandon and work still
		// running can take the pool's mutex without deadlock.
		WorkAvailable.notify_all();
		for (IQueuedWork* Work : Abandoned)
		{
			Work->Abandon();
		}
		for (std::thread& Thread : ToJoin)
		{
			Thread.join();
		}
	}

	void AddQueuedWork(IQueuedWork* InQueuedWork) override
	{
		check(InQueuedWork != nullptr);
		{
			std::lock_guard Lock(Mutex);
			if (!bTimeToDie)
			{
				if (Threads.empty() && bCreateOnFirstUse)
				{
					CreateLocked(DefaultNumThreads());
				}
				Queue.push_back(InQueuedWork);
				WorkAvailable.notify_one();
				return;
			}
		}
		// After Destroy, new work is abandoned right away instead of queued.
		InQueuedWork->Abandon();
	}

	int32 GetNumThreads() const override
	{
		std::lock_guard Lock(Mutex);
		return static_cast<int32>(Threads.size());
	}

private:
	static uint32 DefaultNumThreads()
	{
		// One core stays free for the game thread; two workers at least so that work can overlap.
		const uint32 Cores = std::thread::hardware_concurrency();
		// With 8 cores this gives 7 workers; with 1 or 2 cores, or when hardware_concurrency
		// reports 0, it gives 2.
		return std::max<uint32>(2, Cores > 1 ? Cores - 1 : 1);
	}

	bool CreateLocked(uint32 NumThreads)
	{
		// Fails when destroyed, already populated or asked for zero threads, so the thread count
		// never changes after creation.
		if (bTimeToDie || !Threads.empty() || NumThreads == 0)
		{
			return false;
		}
		Threads.reserve(NumThreads);
		for (uint32 Index = 0; Index < NumThreads; ++Index)
		{
			Threads.emplace_back([this] { WorkerLoop(); });
		}
		return true;
	}

	void WorkerLoop()
	{
		for (;;)
		{
			IQueuedWork* Work = nullptr;
			{
				std::unique_lock Lock(Mutex);
				WorkAvailable.wait(Lock, [this] { return bTimeToDie || !Queue.empty(); });
				// The queue is empty after waking only once Destroy has taken it, so the worker
				// exits.
				if (Queue.empty())
				{
					return;
				}
				Work = Queue.front();
				Queue.pop_front();
			}
			Work->DoThreadedWork();
		}
	}

	const bool bCreateOnFirstUse;
	mutable std::mutex Mutex;
	std::condition_variable WorkAvailable;
	std::deque<IQueuedWork*> Queue;
	std::vector<std::thread> Threads;
	bool bTimeToDie = false;
};

// Never deleted, so that code running during process exit still finds a pool (which then abandons its work).
FQueuedThreadPoolBase* const GlobalPool = new FQueuedThreadPoolBase(true);

struct FGlobalPoolShutdown
{
	~FGlobalPoolShutdown() { GlobalPool->Destroy(); }
};
FGlobalPoolShutdown GlobalPoolShutdown;
} // namespace

FQueuedThreadPool* GThreadPool = GlobalPool;

FQueuedThreadPool* FQueuedThreadPool::Allocate()
{
	return new FQueuedThreadPoolBase(false);
}
