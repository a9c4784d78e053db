/*
 * Checks that a world with a work observer attached reports each frame's actor ticks, component
 * ticks, timer processing and HTTP completion delivery, each with a duration that is not negative.
 * It also checks that the world reports nothing once the observer is removed. FRecordingObserver
 * stores every report in order, and Count filters them by kind and, if given, by object.
 */
#include "EngineHost.h"
#include "EngineTestTypes.h"
#include "HostScene.h"

#include "Engine/World.h"
#include "Engine/WorldWorkObserver.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
struct FRecordedWork
{
	EWorldWork Kind;
	const UObject* Object;
	double Seconds;
};

class FRecordingObserver : public IWorldWorkObserver
{
public:
	virtual void OnWorldWork(EWorldWork Kind, const UObject* Object, double Seconds) override
	{
		Work.Add({Kind, Object, Seconds});
	}

	// A null Object matches every entry of that kind.
	int32 Count(EWorldWork Kind, const UObject* Object = nullptr) const
	{
		return Work
			.FilterByPredicate([&](const FRecordedWork& Entry)
							   { return Entry.Kind == Kind && (!Object || Entry.Object == Object); })
			.Num();
	}

	TArray<FRecordedWork> Work;
};
} // namespace

TEST(WorldWorkObserverTest, EachFrameReportsTicksTimersAndHttpDeliveryWithTheirTime)
{
	FEngineHost Host(EWorldType::Game);
	ALifecycleTestActor* Actor = FHostScene(Host).SpawnActor<ALifecycleTestActor>();
	Host.BeginPlay();
	FRecordingObserver Observer;
	Host.GetWorld()->SetWorkObserver(&Observer);

	FTimerHandle Handle;
	// The timer fires only once, yet Timers is still reported every frame, so three frames give
	// three reports.
	Host.GetWorld()->GetTimerManager().SetTimer(
		Handle, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 0.001f, false);
	Host.TickFrames(3);

	EXPECT_EQ(Observer.Count(EWorldWork::ActorTick, Actor), 3);
	EXPECT_EQ(Observer.Count(EWorldWork::ComponentTick, Actor->Probe), 3);
	EXPECT_EQ(Observer.Count(EWorldWork::Timers), 3);
	EXPECT_EQ(Observer.Count(EWorldWork::HttpCompletions), 3);
	double TimerSeconds = 0.0;
	for (const FRecordedWork& Entry : Observer.Work)
	{
		EXPECT_GE(Entry.Seconds, 0.0);
		if (Entry.Kind == EWorldWork::Timers)
		{
			TimerSeconds += Entry.Seconds;
		}
	}
	// The sleeping callback ran inside the measured span.
	EXPECT_GE(TimerSeconds, 0.02);

	// Setting the observer to null stops reporting, so two more frames leave the record unchanged.
	Host.GetWorld()->SetWorkObserver(nullptr);
	const int32 Before = Observer.Work.Num();
	Host.TickFrames(2);
	EXPECT_EQ(Observer.Work.Num(), Before);
}
