#pragma once

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <type_traits>

DECLARE_DELEGATE(FTimerDelegate);

/** What a timer calls: a delegate, a function object, or a method of an engine object that is held weakly. */
struct ENGINE_API FTimerUnifiedDelegate
{
	FTimerDelegate FuncDelegate;
	TFunction<void(void)> FuncCallback;
	/** The engine object of a method timer; once it is gone (or garbage) the timer counts as unbound. */
	FWeakObjectPtr BoundObject;
	const void* BoundObjectAddress = nullptr;

	FTimerUnifiedDelegate() = default;
	explicit FTimerUnifiedDelegate(const FTimerDelegate& InDelegate);
	explicit FTimerUnifiedDelegate(TFunction<void(void)>&& InCallback);

	/** Whether calling would reach something: an unbound delegate or a vanished object does not. */
	bool IsBound() const;
	void Execute() const;
};

/** The state of a timer within its manager. */
enum class ETimerStatus : uint8
{
	/** Set during a tick; it joins the active timers at the start of the next tick. */
	Pending,
	Active,
	/** Its callback is running. */
	Executing,
	/** Cleared while its callback runs; removed when the callback returns. */
	ActivePendingRemoval,
};

struct FTimerData
{
	bool bLoop = false;
	ETimerStatus Status = ETimerStatus::Active;
	float Rate = 0.f;
	/** The manager's time at which the timer fires next. */
	double ExpireTime = 0.0;
	FTimerUnifiedDelegate TimerDelegate;
	FTimerHandle Handle;
	/** Tells this arming of the timer apart from stale entries of the manager's heap. */
	uint64 HeapSequence = 0;
};

/**
 * The timers of one world. A timer fires from Tick, on the game thread, when the manager's time reaches its
 * expiry; a looping timer that fell several periods behind fires once per missed period in that tick. A callback
 * may clear its own timer, set it again or set other timers; timers set during a tick join at the next one.
 */
class ENGINE_API FTimerManager
{
public:
	FTimerManager();
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	/**
	 * Calls InTimerMethod on InObj every InRate seconds (once unless InbLoop). The first call comes after
	 * InFirstDelay seconds, or after InRate when InFirstDelay is negative. A timer already on InOutHandle is
	 * replaced; a rate of 0 or less only clears it. The object is held weakly: once it is gone, the timer is
	 * dropped without a call. A virtual method runs the most derived override.
	 */
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj,
				  std::type_identity_t<void (UserClass::*)()> InTimerMethod, float InRate, bool InbLoop = false,
				  float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, MakeMethodDelegate(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}

	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj,
				  std::type_identity_t<void (UserClass::*)() const> InTimerMethod, float InRate, bool InbLoop = false,
				  float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, MakeMethodDelegate(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}

	/** As above, calling a delegate; a delegate whose object is gone drops the timer. */
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
				  float InFirstDelay = -1.f);

	/** As above, calling a function object. */
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop,
				  float InFirstDelay = -1.f);

	/** Removes the timer, also from inside its own callback, and invalidates the handle. */
	void ClearTimer(FTimerHandle& InHandle);

	/** The timer exists and has not been cleared (a pending or executing timer counts). */
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;

	/** Advances the manager's time and fires what expired, earliest first. */
	void Tick(float DeltaTime);

private:
	template <class UserClass, class MethodType>
	static FTimerUnifiedDelegate MakeMethodDelegate(UserClass* InObj, MethodType InTimerMethod)
	{
		static_assert(std::is_base_of_v<UObject, UserClass>, "method timers are bound to engine objects");
		check(InObj != nullptr && InTimerMethod != nullptr);
		const TWeakObjectPtr<UserClass> WeakObject(InObj);
		FTimerUnifiedDelegate Result;
		Result.FuncCallback = [WeakObject, InTimerMethod]()
		{
			if (UserClass* Object = WeakObject.Get())
			{
				(Object->*InTimerMethod)();
			}
		};
		Result.BoundObject = InObj;
		Result.BoundObjectAddress = InObj;
		return Result;
	}

	struct FHeapEntry
	{
		double ExpireTime;
		uint64 Sequence;
		uint64 Handle;
	};

	void InternalSetTimer(FTimerHandle& InOutHandle, FTimerUnifiedDelegate&& InDelegate, float InRate, bool InbLoop,
						  float InFirstDelay);
	FTimerData* FindTimer(FTimerHandle InHandle);
	const FTimerData* FindTimer(FTimerHandle InHandle) const;
	void Activate(FTimerData& Timer);

	TMap<uint64, FTimerData> Timers;
	/** Min-heap on (expiry, arming order); entries of cleared or re-armed timers are skipped when they surface. */
	TArray<FHeapEntry> ActiveHeap;
	TArray<uint64> PendingHandles;
	double InternalTime = 0.0;
	uint64 LastAssignedHandle = 0;
	uint64 LastHeapSequence = 0;
	bool bTicking = false;
};
