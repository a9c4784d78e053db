#pragma once

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Misc/QueuedThreadPool.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

/** Where Async runs its function. */
enum class EAsyncExecution
{
	/** On a worker of the global queued thread pool, GThreadPool. */
	ThreadPool,
};

namespace UE::Core::Private
{
/** Calls the function and stores what it returns in the promise. */
template <typename ResultType, typename FunctionType>
void SetPromise(TPromise<ResultType>& Promise, FunctionType& Function)
{
	if constexpr (std::is_void_v<ResultType>)
	{
		Function();
		Promise.SetValue();
	}
	else
	{
		Promise.SetValue(Function());
	}
}
} // namespace UE::Core::Private

/** The pool work behind Async: runs the function, fulfils the promise, then the completion callback. */
template <typename ResultType> class TAsyncQueuedWork final : public IQueuedWork
{
public:
	TAsyncQueuedWork(TUniqueFunction<ResultType()>&& InFunction, TPromise<ResultType>&& InPromise,
					 TUniqueFunction<void()>&& InCompletionCallback)
		: Function(MoveTemp(InFunction)), Promise(MoveTemp(InPromise)),
		  CompletionCallback(MoveTemp(InCompletionCallback))
	{
	}

	void DoThreadedWork() override { Run(); }

	/** A pool that shuts down before the work started runs it here, so that its future is always fulfilled. */
	void Abandon() override { Run(); }

private:
	void Run()
	{
		UE::Core::Private::SetPromise(Promise, Function);
		if (CompletionCallback)
		{
			CompletionCallback();
		}
		delete this;
	}

	TUniqueFunction<ResultType()> Function;
	TPromise<ResultType> Promise;
	TUniqueFunction<void()> CompletionCallback;
};

/**
 * Runs the callable asynchronously and returns the future of its result. The optional completion callback runs
 * on the same thread right after the result is set.
 */
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr)
	-> TFuture<decltype(Forward<CallableType>(Callable)())>
{
	using ResultType = decltype(Forward<CallableType>(Callable)());

	TUniqueFunction<ResultType()> Function(Forward<CallableType>(Callable));
	TPromise<ResultType> Promise;
	TFuture<ResultType> Future = Promise.GetFuture();

	switch (Execution)
	{
		case EAsyncExecution::ThreadPool:
			GThreadPool->AddQueuedWork(
				new TAsyncQueuedWork<ResultType>(MoveTemp(Function), MoveTemp(Promise), MoveTemp(CompletionCallback)));
			break;
	}
	return Future;
}
