#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace UE::Core::Private
{
/** What a promise and its future share: completion, the waiters' signal and the result. */
template <typename ResultType> class TFutureState
{
public:
	bool IsComplete() const { return bComplete.load(std::memory_order_acquire); }

	void Wait() const
	{
		if (!IsComplete())
		{
			std::unique_lock Lock(Mutex);
			Completed.wait(Lock, [this] { return IsComplete(); });
		}
	}

	template <typename... ArgTypes> void EmplaceResult(ArgTypes&&... Args)
	{
		{
			std::lock_guard Lock(Mutex);
			checkf(!IsComplete(), TEXT("A promise can be fulfilled only once"));
			if constexpr (!std::is_void_v<ResultType>)
			{
				Result.emplace(Forward<ArgTypes>(Args)...);
			}
			bComplete.store(true, std::memory_order_release);
		}
		Completed.notify_all();
	}

	template <typename T = ResultType>
	requires(!std::is_void_v<T>) const T& GetResult() const
	{
		Wait();
		return *Result;
	}

private:
	struct FNoResult
	{
	};
	using StorageType = std::conditional_t<std::is_void_v<ResultType>, FNoResult, std::optional<ResultType>>;

	mutable std::mutex Mutex;
	mutable std::condition_variable Completed;
	std::atomic<bool> bComplete{false};
	StorageType Result;
};
} // namespace UE::Core::Private

/** Common operations of futures: validity, readiness and waiting. */
template <typename ResultType> class TFutureBase
{
public:
	/** True when the result has been set. */
	bool IsReady() const { return State && State->IsComplete(); }

	/** True when the future refers to a promise's result (it was neither default-constructed nor moved from). */
	bool IsValid() const { return State != nullptr; }

	/** Blocks until the result is set; returns at once for an invalid future. */
	void Wait() const
	{
		if (State)
		{
			State->Wait();
		}
	}

protected:
	using FStateType = UE::Core::Private::TFutureState<ResultType>;

	TFutureBase() = default;
	explicit TFutureBase(std::shared_ptr<FStateType> InState) : State(MoveTemp(InState)) {}

	const FStateType& GetState() const
	{
		checkf(State != nullptr, TEXT("Invalid future"));
		return *State;
	}

	std::shared_ptr<FStateType> State;
};

/** The receiving end of a TPromise. Move-only. */
template <typename ResultType> class TFuture : public TFutureBase<ResultType>
{
public:
	TFuture() = default;
	explicit TFuture(std::shared_ptr<typename TFutureBase<ResultType>::FStateType> InState)
		: TFutureBase<ResultType>(MoveTemp(InState))
	{
	}

	TFuture(TFuture&&) = default;
	TFuture& operator=(TFuture&&) = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	/** Blocks until the result is set and returns it; the result lives as long as the future. */
	const ResultType& Get() const { return this->GetState().GetResult(); }
};

template <> class TFuture<void> : public TFutureBase<void>
{
public:
	TFuture() = default;
	explicit TFuture(std::shared_ptr<FStateType> InState) : TFutureBase<void>(MoveTemp(InState)) {}

	TFuture(TFuture&&) = default;
	TFuture& operator=(TFuture&&) = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	/** Blocks until the promise is fulfilled. */
	void Get() const { this->GetState().Wait(); }
};

/**
 * The sending end: sets the result once, from any thread, and wakes the waiting future. A promise destroyed
 * without a value leaves its future waiting for ever, as in the engine.
 */
template <typename ResultType> class TPromiseBase
{
public:
	TPromiseBase(TPromiseBase&&) = default;
	TPromiseBase& operator=(TPromiseBase&&) = default;
	TPromiseBase(const TPromiseBase&) = delete;
	TPromiseBase& operator=(const TPromiseBase&) = delete;

	/** The future of this promise; may be taken once. */
	TFuture<ResultType> GetFuture()
	{
		checkf(State != nullptr && !bFutureRetrieved, TEXT("The future of a promise can be taken only once"));
		bFutureRetrieved = true;
		return TFuture<ResultType>(State);
	}

protected:
	using FStateType = UE::Core::Private::TFutureState<ResultType>;

	TPromiseBase() : State(std::make_shared<FStateType>()) {}

	FStateType& GetState()
	{
		checkf(State != nullptr, TEXT("Invalid promise"));
		return *State;
	}

private:
	std::shared_ptr<FStateType> State;
	bool bFutureRetrieved = false;
};

template <typename ResultType> class TPromise : public TPromiseBase<ResultType>
{
public:
	TPromise() = default;
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;

	void SetValue(const ResultType& Result) { this->GetState().EmplaceResult(Result); }
	void SetValue(ResultType&& Result) { this->GetState().EmplaceResult(MoveTemp(Result)); }

	template <typename... ArgTypes> void EmplaceValue(ArgTypes&&... Args)
	{
		this->GetState().EmplaceResult(Forward<ArgTypes>(Args)...);
	}
};

template <> class TPromise<void> : public TPromiseBase<void>
{
public:
	TPromise() = default;
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;

	void SetValue() { this->GetState().EmplaceResult(); }
	void EmplaceValue() { SetValue(); }
};
