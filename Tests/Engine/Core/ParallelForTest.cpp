/*
 * Tests ParallelFor: every index runs exactly once, and the call returns only after all bodies
 * have returned. Work spreads beyond the calling thread, ForceSingleThread runs the indices in
 * order on the caller, and nested loops started on every pool worker at once still finish.
 */
#include "Async/Async.h"
#include "Async/ParallelFor.h"
#include "Misc/QueuedThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
TEST(ParallelForTest, CallsEveryIndexOnceAndReturnsWhenAllHaveReturned)
{
	// 0 and 1 cover empty and single-index loops; every third index sleeps, so indices finish out
	// of order.
	for (const int32 Num : {0, 1, 2, 7, 1000})
	{
		SCOPED_TRACE(Num);
		std::vector<std::atomic<int32>> Calls(static_cast<size_t>(Num));
		std::atomic<int32> Finished{0};
		ParallelFor(Num,
					[&](int32 Index)
					{
						std::this_thread::sleep_for(std::chrono::microseconds(Index % 3 == 0 ? 200 : 0));
						++Calls[static_cast<size_t>(Index)];
						++Finished;
					});
		// Checked right after the call returns, so ParallelFor must wait for every body.
		EXPECT_EQ(Finished.load(), Num);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			EXPECT_EQ(Calls[static_cast<size_t>(Index)].load(), 1) << Index;
		}
	}
}

TEST(ParallelForTest, UsesWorkersBesideTheCallingThread)
{
	std::mutex Mutex;
	std::set<std::thread::id> Threads;
	ParallelFor(64,
				[&](int32)
				{
					// The sleep gives other threads time to take indices before the caller runs
					// them all.
					std::this_thread::sleep_for(std::chrono::milliseconds(2));
					std::lock_guard Lock(Mutex);
					Threads.insert(std::this_thread::get_id());
				});
	EXPECT_GT(Threads.size(), 1u);
}

TEST(ParallelForTest, ForceSingleThreadRunsInOrderOnTheCallingThread)
{
	std::vector<int32> Order;
	std::vector<std::thread::id> Threads;
	ParallelFor(
		50,
		[&](int32 Index)
		{
			Order.push_back(Index);
			Threads.push_back(std::this_thread::get_id());
		},
		EParallelForFlags::ForceSingleThread);
	ASSERT_EQ(Order.size(), 50u);
	for (int32 Index = 0; Index < 50; ++Index)
	{
		EXPECT_EQ(Order[static_cast<size_t>(Index)], Index);
		EXPECT_EQ(Threads[static_cast<size_t>(Index)], std::this_thread::get_id());
	}
}

TEST(ParallelForTest, FinishesFromPoolWorkersWhenEveryWorkerIsBusyWithOne)
{
	// More loops than the pool has workers, each started on a worker: no worker is free to help, so each caller must
	// get through its own indices.
	Async(EAsyncExecution::ThreadPool, [] {}).Get();
	const int32 Loops = GThreadPool->GetNumThreads() + 2;
	std::vector<TFuture<int32>> Futures;
	for (int32 Loop = 0; Loop < Loops; ++Loop)
	{
		Futures.push_back(Async(EAsyncExecution::ThreadPool,
								[]
								{
									std::atomic<int32> Sum{0};
									ParallelFor(100,
												[&Sum](int32 Index)
												{
													std::this_thread::sleep_for(std::chrono::microseconds(100));
													Sum += Index;
												});
									return Sum.load();
								}));
	}
	for (TFuture<int32>& Future : Futures)
	{
		// 0 + 1 + ... + 99 = 4950.
		EXPECT_EQ(Future.Get(), 4950);
	}
}
} // namespace
