/*
 * Checks FTimerManager scheduling. It covers when timers first fire and repeat, how setting a
 * handle again replaces its timer, and clearing from inside a callback. It also checks that object
 * timers dispatch and drop destroyed or collected objects, and that delegate timers run from the
 * world tick. Most tests drive a standalone manager with Tick(DeltaSeconds) and count calls
 * through captured counters. The object and delegate tests use the world's manager under an
 * FEngineHost.
 */
#include "EngineHost.h"
#include "EngineTestTypes.h"
#include "HostScene.h"

#include "TimerManager.h"

#include <gtest/gtest.h>

namespace
{
/** Ticks the manager in steps and counts the calls after each step. */
TArray<int32> CallsPerTick(FTimerManager& Manager, const int32& Counter, const TArray<float>& Steps)
{
	TArray<int32> Result;
	for (const float Step : Steps)
	{
		Manager.Tick(Step);
		// Counter is read after each Tick, so each entry is the running total rather than the
		// calls made in that step.
		Result.Add(Counter);
	}
	return Result;
}

// One schedule: SetTimer's rate, loop flag and first delay (-1 waits one period), the tick steps,
// and the running totals expected after each step.
struct FScheduleCase
{
	const char* Name;
	float Rate;
	bool bLoop;
	float FirstDelay;
	TArray<float> Steps;
	TArray<int32> ExpectedCalls;
};
} // namespace

// When a timer fires, tick by tick: the first delay, the period, and looping timers catching up.
TEST(TimerManagerTest, FiresOnItsSchedule)
{
	// In the third case, nothing fires by 0.1 s. By 0.2 s the 0.15 s first delay has passed (1).
	// At 0.7 s the next call, due at 1.15 s, has not come (1), and at 1.2 s it has (2). In the
	// fourth case, 0.35 s covers three 0.1 s periods and 0.41 s reaches the fourth.
	const FScheduleCase Cases[] = {
		{"default first delay waits one full period", 0.25f, false, -1.f, {0.1f, 0.1f, 0.1f, 0.1f}, {0, 0, 1, 1}},
		{"first delay zero fires at the next tick", 0.25f, false, 0.f, {0.1f, 0.1f, 0.1f}, {1, 1, 1}},
		{"explicit first delay, then the period", 1.f, true, 0.15f, {0.1f, 0.1f, 0.5f, 0.5f}, {0, 1, 1, 2}},
		{"a long tick fires once per missed period", 0.1f, true, -1.f, {0.35f, 0.06f}, {3, 4}},
		{"a one-shot timer fires once", 0.1f, false, -1.f, {0.15f, 0.5f}, {1, 1}},
	};
	for (const FScheduleCase& Case : Cases)
	{
		FTimerManager Manager;
		int32 Counter = 0;
		FTimerHandle Handle;
		Manager.SetTimer(
			Handle, [&Counter]() { ++Counter; }, Case.Rate, Case.bLoop, Case.FirstDelay);
		EXPECT_EQ(CallsPerTick(Manager, Counter, Case.Steps), Case.ExpectedCalls) << Case.Name;
	}
}

TEST(TimerManagerTest, SettingAgainReplacesAndClearingInvalidates)
{
	FTimerManager Manager;
	int32 First = 0;
	int32 Second = 0;
	FTimerHandle Handle;
	Manager.SetTimer(
		Handle, [&First]() { ++First; }, 0.1f, true);
	// Copied so the replaced handle can still be checked after SetTimer reuses the variable.
	const FTimerHandle FirstHandle = Handle;
	Manager.SetTimer(
		Handle, [&Second]() { ++Second; }, 0.2f, true);
	EXPECT_NE(Handle, FirstHandle);
	EXPECT_FALSE(Manager.TimerExists(FirstHandle));
	EXPECT_TRUE(Manager.IsTimerActive(Handle));

	// The ticks total 0.25 s: the 0.2 s timer fires once and the replaced 0.1 s timer not at all.
	Manager.Tick(0.15f);
	Manager.Tick(0.1f);
	EXPECT_EQ(First, 0);
	EXPECT_EQ(Second, 1);

	Manager.ClearTimer(Handle);
	// ClearTimer also invalidates the caller's handle.
	EXPECT_FALSE(Handle.IsValid());
	Manager.Tick(1.f);
	EXPECT_EQ(Second, 1);

	// A rate of zero only clears.
	Manager.SetTimer(
		Handle, [&First]() { ++First; }, 0.1f, true);
	// A rate of 0 clears the timer the handle held, so neither counter moves during the 1 s tick.
	Manager.SetTimer(
		Handle, [&Second]() { ++Second; }, 0.f, true);
	EXPECT_FALSE(Handle.IsValid());
	Manager.Tick(1.f);
	EXPECT_EQ(First, 0);
	EXPECT_EQ(Second, 1);
}

TEST(TimerManagerTest, CallbacksMayClearThemselvesAndSetOtherTimers)
{
	FTimerManager Manager;
	FTimerHandle SelfClearing;
	FTimerHandle Spawned;
	int32 SelfClearingCalls = 0;
	int32 SpawnedCalls = 0;
	Manager.SetTimer(
		SelfClearing,
		[&]()
		{
			++SelfClearingCalls;
			EXPECT_TRUE(Manager.IsTimerActive(SelfClearing)) << "a timer is active while its callback runs";
			Manager.ClearTimer(SelfClearing);
			// Due at once, but a timer set during a tick waits for the next one.
			Manager.SetTimer(
				Spawned, [&]() { ++SpawnedCalls; }, 0.01f, false, 0.f);
		},
		0.1f, true);

	// Three periods in one tick, but the callback cleared its timer at the first call.
	Manager.Tick(0.35f);
	// Between catch-up calls the manager rechecks that the timer still exists, so the self-clear
	// stops the other two calls.
	EXPECT_EQ(SelfClearingCalls, 1);
	EXPECT_FALSE(Manager.TimerExists(SelfClearing));
	EXPECT_EQ(SpawnedCalls, 0);
	EXPECT_TRUE(Manager.IsTimerActive(Spawned));

	// The spawned one-shot timer fires on this tick and is then removed.
	Manager.Tick(0.01f);
	EXPECT_EQ(SpawnedCalls, 1);
	EXPECT_FALSE(Manager.TimerExists(Spawned));
}

TEST(TimerManagerTest, ObjectTimersCallTheMostDerivedOverrideAndNeverAVanishedObject)
{
	FEngineHost Host(EWorldType::Game);
	FHostScene Scene(Host);
	Host.BeginPlay();
	ADerivedLifecycleTestActor* Actor = Scene.SpawnActor<ADerivedLifecycleTestActor>();
	FTimerManager& Manager = Host.GetWorld()->GetTimerManager();

	FTimerHandle Handle;
	ALifecycleTestActor* AsBase = Actor;
	// Set through a base pointer and a base member function pointer, the call still reaches the
	// derived override, which counts in DerivedCalls.
	Manager.SetTimer(Handle, AsBase, &ALifecycleTestActor::CountCall, 0.1f, true);
	Host.Tick(0.1f);
	EXPECT_EQ(Actor->DerivedCalls, 1);
	EXPECT_EQ(Actor->Calls, 0);

	// Destroy alone, before any collection, makes the next tick skip the actor and drop its timer.
	Actor->Destroy();
	Host.Tick(0.1f);
	EXPECT_EQ(Actor->DerivedCalls, 1) << "a destroyed actor is no longer called";
	EXPECT_FALSE(Manager.TimerExists(Handle)) << "the timer of a vanished object is dropped";

	// After garbage collection the object's memory is gone; the timer must not touch it.
	ADerivedLifecycleTestActor* Collected = Scene.SpawnActor<ADerivedLifecycleTestActor>();
	Manager.SetTimer(Handle, Collected, &ADerivedLifecycleTestActor::CountCall, 0.1f, true);
	Collected->Destroy();
	// Collection after Destroy frees the object, and the next tick must drop the timer without
	// calling into it.
	Host.CollectGarbage();
	Host.Tick(0.2f);
	EXPECT_FALSE(Manager.TimerExists(Handle));
}

TEST(TimerManagerTest, DelegateTimersFireFromTheWorldTick)
{
	FEngineHost Host(EWorldType::Game);
	Host.BeginPlay();
	int32 Calls = 0;
	FTimerHandle Handle;
	Host.GetWorld()->GetTimerManager().SetTimer(Handle, FTimerDelegate::CreateLambda([&Calls]() { ++Calls; }), 0.5f,
												true);
	// Two seconds at a 0.5 s rate gives calls at 0.5, 1.0, 1.5 and 2.0 s, and world time ends
	// within 1e-4 of 2 s.
	Host.TickSeconds(2.0);
	EXPECT_EQ(Calls, 4);
	EXPECT_NEAR(Host.GetWorld()->GetTimeSeconds(), 2.0, 1e-4);
}
