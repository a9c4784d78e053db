/*
 * Tests Async on the global thread pool, FQueuedThreadPool queueing, start-up and shutdown, and
 * the TPromise/TFuture hand-off. FRecordingWork counts whether a pool ran or abandoned each item,
 * and it can park its worker on a shared gate so a test knows which items are running at a given
 * moment. Pool tests allocate their own pools. One of them briefly installs its pool as
 * GThreadPool and puts the saved pool back before asserting anything.
 */
#include "Async/Async.h"
#include "Async/Future.h"
#include "CoreGlobals.h"
#include "HAL/PlatformTLS.h"
#include "Misc/QueuedThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
/** Work that records which of its two ends the pool called, and how often. */
class FRecordingWork final : public IQueuedWork
{
public:
	// When a gate is set, the work signals Started and then blocks until the gate is released.
	// Started can be fulfilled only once, so a gated work may be queued only once.
	void DoThreadedWork() override
	{
		if (Gate)
		{
			Started.set_value();
			Gate->wait();
		}
		++Done;
	}
	void Abandon() override { ++Abandoned; }

	// The work does not own the gate. The gate must outlive the work for as long as the work can
	// be waiting on it.
	std::shared_future<void>* Gate = nullptr;
	std::promise<void> Started;
	std::atomic<int32> Done{0};
	std::atomic<int32> Abandoned{0};
};
} // namespace

TEST(AsyncTest, ThreadPoolRunsManyTasksOffTheGameThreadAndFulfilsEveryFuture)
{
	constexpr int32 NumTasks = 500;
	std::vector<TFuture<std::string>> Futures;
	std::atomic<int32> OnGameThread{0};
	for (int32 Index = 0; Index < NumTasks; ++Index)
	{
		Futures.push_back(Async(EAsyncExecution::ThreadPool,
								[Index, &OnGameThread]
								{
									// Counts any task that runs on the game thread; the test
									// expects none.
									OnGameThread += IsInGameThread() ? 1 : 0;
									return std::to_string(Index * Index);
								}));
	}
	for (int32 Index = 0; Index < NumTasks; ++Index)
	{
		ASSERT_TRUE(Futures[Index].IsValid());
		EXPECT_EQ(Futures[Index].Get(), std::to_string(Index * Index));
		EXPECT_TRUE(Futures[Index].IsReady());
	}
	EXPECT_TRUE(IsInGameThread());
	EXPECT_EQ(OnGameThread.load(), 0);
	EXPECT_GE(GThreadPool->GetNumThreads(), 2);
}

TEST(AsyncTest, CompletionCallbackRunsOnTheWorkerAfterTheResultIsSet)
{
	std::promise<std::pair<uint32, bool>> CallbackSeen;
	auto Future = std::make_shared<TFuture<int32>>();
	std::promise<void> FutureStored;
	std::shared_future<void> FutureStoredSignal = FutureStored.get_future().share();
	// The completion callback must not look at *Future until the assignment below has stored the
	// future.
	uint32 WorkerThread = 0;

	*Future = Async(
		EAsyncExecution::ThreadPool,
		[&WorkerThread]
		{
			WorkerThread = FPlatformTLS::GetCurrentThreadId();
			return 7;
		},
		[&CallbackSeen, Future, FutureStoredSignal]
		{
			// Async may finish before the assignment to *Future returns. Without this wait, the
			// callback could query an empty future.
			FutureStoredSignal.wait();
			CallbackSeen.set_value({FPlatformTLS::GetCurrentThreadId(), Future->IsReady()});
		});
	FutureStored.set_value();

	// The callback reports the thread it ran on and whether the result was already set at that
	// moment.
	const auto [CallbackThread, bResultWasSet] = CallbackSeen.get_future().get();
	EXPECT_EQ(CallbackThread, WorkerThread);
	EXPECT_TRUE(bResultWasSet);
	EXPECT_EQ(Future->Get(), 7);
}

TEST(AsyncTest, VoidTaskCompletesItsFuture)
{
	std::atomic<bool> bRan{false};
	TFuture<void> Future = Async(EAsyncExecution::ThreadPool, [&bRan] { bRan = true; });
	Future.Get();
	EXPECT_TRUE(Future.IsReady());
	EXPECT_TRUE(bRan);
}

TEST(AsyncTest, WorkGivenToAPoolThatShutDownStillFulfilsItsFuture)
{
	FQueuedThreadPool* const SavedPool = GThreadPool;
	const std::unique_ptr<FQueuedThreadPool> DeadPool(FQueuedThreadPool::Allocate());
	ASSERT_TRUE(DeadPool->Create(1));
	// The pool is created and then destroyed, so the work Async hands it goes to a pool that has
	// shut down. The future is still expected to be ready at once, holding 42.
	DeadPool->Destroy();

	GThreadPool = DeadPool.get();
	TFuture<int32> Future = Async(EAsyncExecution::ThreadPool, [] { return 42; });
	// The saved pool is restored before the ASSERT, because a failed ASSERT returns early and
	// would otherwise leave the dead pool installed.
	GThreadPool = SavedPool;

	ASSERT_TRUE(Future.IsReady());
	EXPECT_EQ(Future.Get(), 42);
}

TEST(QueuedThreadPoolTest, WorkWaitsForCreateThenRunsOnEveryThread)
{
	const std::unique_ptr<FQueuedThreadPool> Pool(FQueuedThreadPool::Allocate());
	FRecordingWork Early;
	// Work queued before Create neither runs nor is abandoned; it waits for threads to exist.
	Pool->AddQueuedWork(&Early);
	EXPECT_EQ(Pool->GetNumThreads(), 0);
	EXPECT_EQ(Early.Done.load() + Early.Abandoned.load(), 0);

	ASSERT_TRUE(Pool->Create(3));
	// A second Create fails and leaves the thread count at three.
	EXPECT_FALSE(Pool->Create(3));
	EXPECT_EQ(Pool->GetNumThreads(), 3);

	// Three works that each hold a thread until all three are running prove the threads run side by side.
	std::promise<void> Release;
	std::shared_future<void> Gate = Release.get_future().share();
	FRecordingWork Blocking[3];
	for (FRecordingWork& Work : Blocking)
	{
		Work.Gate = &Gate;
		Pool->AddQueuedWork(&Work);
	}
	for (FRecordingWork& Work : Blocking)
	{
		Work.Started.get_future().wait();
	}
	Release.set_value();
	// Destroy runs after the gate opens. The early work is expected to have run exactly once.
	Pool->Destroy();

	EXPECT_EQ(Early.Done.load(), 1);
	for (const FRecordingWork& Work : Blocking)
	{
		EXPECT_EQ(Work.Done.load(), 1);
		EXPECT_EQ(Work.Abandoned.load(), 0);
	}
}

TEST(QueuedThreadPoolTest, DestroyAbandonsQueuedWorkAndWaitsForRunningWork)
{
	const std::unique_ptr<FQueuedThreadPool> Pool(FQueuedThreadPool::Allocate());
	ASSERT_TRUE(Pool->Create(1));

	std::promise<void> Release;
	std::shared_future<void> Gate = Release.get_future().share();
	FRecordingWork Running;
	Running.Gate = &Gate;
	FRecordingWork Queued[2];
	Pool->AddQueuedWork(&Running);
	// Waits until the single thread is busy, so the next two works stay in the queue.
	Running.Started.get_future().wait();
	for (FRecordingWork& Work : Queued)
	{
		Pool->AddQueuedWork(&Work);
	}

	// Destroy blocks until Running finishes, and Running only finishes after Release below, so
	// Destroy has to run on another thread.
	std::thread Destroyer([&Pool] { Pool->Destroy(); });
	// Spins until the last queued work is abandoned. This shows that Destroy abandons queued work
	// while the running work is still blocked.
	while (Queued[1].Abandoned.load() == 0)
	{
		std::this_thread::yield();
	}
	EXPECT_EQ(Running.Done.load(), 0);
	Release.set_value();
	Destroyer.join();

	EXPECT_EQ(Running.Done.load(), 1);
	for (const FRecordingWork& Work : Queued)
	{
		EXPECT_EQ(Work.Done.load(), 0);
		EXPECT_EQ(Work.Abandoned.load(), 1);
	}

	FRecordingWork Late;
	// Work added after Destroy is abandoned immediately. A second Destroy does not abandon it
	// again.
	Pool->AddQueuedWork(&Late);
	EXPECT_EQ(Late.Abandoned.load(), 1);
	EXPECT_EQ(Late.Done.load(), 0);
	Pool->Destroy();
	EXPECT_EQ(Late.Abandoned.load(), 1);
}

TEST(FutureTest, PromiseFulfilsFutureOnceForEveryWaiter)
{
	TFuture<std::string> Invalid;
	EXPECT_FALSE(Invalid.IsValid());
	EXPECT_FALSE(Invalid.IsReady());
	// Waiting on an invalid future returns immediately instead of blocking.
	Invalid.Wait();

	TPromise<std::string> Promise;
	TFuture<std::string> Future = Promise.GetFuture();
	EXPECT_TRUE(Future.IsValid());
	EXPECT_FALSE(Future.IsReady());

	std::vector<std::thread> Waiters;
	std::atomic<int32> Woken{0};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Waiters.emplace_back(
			[&Future, &Woken]
			{
				Future.Wait();
				Woken += Future.Get() == "done" ? 1 : 0;
			});
	}
	Promise.SetValue(std::string("done"));
	for (std::thread& Waiter : Waiters)
	{
		Waiter.join();
	}
	EXPECT_EQ(Woken.load(), 4);

	// Get returns a reference to the stored value. Moving the future hands over the same shared
	// result, so the address is unchanged and the source becomes invalid.
	const std::string* const Stored = &Future.Get();
	TFuture<std::string> Moved = MoveTemp(Future);
	EXPECT_FALSE(Future.IsValid());
	EXPECT_EQ(&Moved.Get(), Stored);
}

TEST(FutureTest, EmplaceValueBuildsTheResultInPlace)
{
	TPromise<std::vector<int32>> Promise;
	TFuture<std::vector<int32>> Future = Promise.GetFuture();
	// The arguments (3, 9) are forwarded to the vector constructor, which builds three nines.
	Promise.EmplaceValue(3, 9);
	EXPECT_EQ(Future.Get(), (std::vector<int32>{9, 9, 9}));
}

TEST(FutureDeathTest, PromiseRejectsASecondValueAndASecondFuture)
{
	// The threadsafe style re-executes the test binary for each death statement, so the child does
	// not start from a forked copy of a process that already has pool threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
		{
			TPromise<int32> Promise;
			Promise.SetValue(1);
			Promise.SetValue(2);
		},
		"");
	EXPECT_DEATH(
		{
			TPromise<int32> Promise;
			TFuture<int32> First = Promise.GetFuture();
			TFuture<int32> Second = Promise.GetFuture();
		},
		"");
	EXPECT_DEATH(
		{
			TFuture<int32> Invalid;
			Invalid.Get();
		},
		"");
}
