#include "ShowcaseGame.h"

#include "Engine/DataTable.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineHost.h"
#include "GameFramework/Actor.h"
#include "HostScene.h"
#include "Materials/Material.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "RequestMonitor.h"
#include "ShowcaseActors.h"
#include "ShowcaseWalk.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "VantAPISubsystem.h"

#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <mutex>
#include <thread>

namespace
{
/** With no speed limit, the game clock slows while an answer has been awaited for longer than this. */
constexpr double MaxAnswerGameSeconds = 1.0;
/** How long a due memory report waits for the requests on their way, in game seconds. */
constexpr double MemoryReportWaitSeconds = 30.0;

double RealSeconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** The resident memory of the process in bytes, from /proc. */
int64 ResidentBytes()
{
	long long Pages = 0;
	long long Resident = 0;
	if (FILE* Statm = std::fopen("/proc/self/statm", "r"))
	{
		if (std::fscanf(Statm, "%lld %lld", &Pages, &Resident) != 2)
		{
			Resident = 0;
		}
		std::fclose(Statm);
	}
	return static_cast<int64>(Resident) * 4096;
}

/**
 * The bytes the process's allocator hands out and has not had back (live data, without what it keeps for reuse);
 * -1 where the C library does not tell, or a sanitizer's allocator stands in for it.
 */
int64 HeapInUseBytes()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
	const struct mallinfo2 Info = mallinfo2();
	return static_cast<int64>(Info.uordblks + Info.hblkhd);
#else
	return -1;
#endif
}

/** Size and file count of the download cache. */
void CacheSize(int64& OutBytes, int32& OutFiles)
{
	OutBytes = 0;
	OutFiles = 0;
	const std::filesystem::path Cache(TCHAR_TO_UTF8(*(FPaths::ProjectSavedDir() / TEXT("VantoroSDK/Cache"))));
	std::error_code Error;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Cache, Error))
	{
		if (Entry.is_regular_file(Error))
		{
			OutBytes += static_cast<int64>(Entry.file_size(Error));
			++OutFiles;
		}
	}
}

int32 CountLiveObjects()
{
	int32 Count = 0;
	for (TObjectIterator<UObject> It; It; ++It)
	{
		++Count;
	}
	return Count;
}

/** Counts the error lines logged while it lives, by category and text, so that a long game keeps no log. */
class FErrorCounter final : public FOutputDevice
{
public:
	FErrorCounter() { GLog->AddOutputDevice(this); }
	virtual ~FErrorCounter() override { GLog->RemoveOutputDevice(this); }

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		if (Verbosity <= ELogVerbosity::Error)
		{
			std::lock_guard Lock(Mutex);
			++Counts.FindOrAdd(Category.ToString() + TEXT(": ") + V);
		}
	}

	TMap<FString, int32> GetCounts() const
	{
		std::lock_guard Lock(Mutex);
		return Counts;
	}

private:
	mutable std::mutex Mutex;
	TMap<FString, int32> Counts;
};

/** Tracks which view each ad place shows, frame by frame, as spans of game time. */
class FViewTimeline
{
public:
	void Sample(const FString& PlaceName, const FString& ViewId, int64 NowMs)
	{
		FShowcaseViewSpan* Open = OpenSpans.Find(PlaceName) ? &Spans[OpenSpans[PlaceName]] : nullptr;
		if (Open && Open->ViewId == ViewId)
		{
			return;
		}
		if (Open)
		{
			Open->ToMs = NowMs;
			OpenSpans.Remove(PlaceName);
		}
		if (!ViewId.IsEmpty())
		{
			OpenSpans.Add(PlaceName, Spans.Num());
			Spans.Add({PlaceName, ViewId, NowMs, -1});
		}
	}

	TArray<FShowcaseViewSpan> Close(int64 NowMs)
	{
		for (const auto& Pair : OpenSpans)
		{
			Spans[Pair.Value].ToMs = NowMs;
		}
		OpenSpans.Reset();
		return Spans;
	}

private:
	TArray<FShowcaseViewSpan> Spans;
	TMap<FString, int32> OpenSpans;
};
/** Counts the "Request Failed" messages shown so far and clears them, as the screen lets them go. */
void CountOnScreenFailures(FEngineHost& Host, int32& Count)
{
	UEngine* Engine = Host.GetEngine();
	if (Engine->GetOnScreenDebugMessageLog().IsEmpty())
	{
		return;
	}
	for (const FScreenMessageString& Message : Engine->GetOnScreenDebugMessageLog())
	{
		Count += Message.ScreenMessage == TEXT("Request Failed") ? 1 : 0;
	}
	Engine->ClearOnScreenDebugMessages();
}
} // namespace

FShowcaseGameRecord RunShowcaseGame(const FShowcaseOptions& Options, const FShowcaseRoadSettings& RoadSettings,
									const FQuitRequest& Quit)
{
	FShowcaseGameRecord Record;
	Record.GameSeconds = Options.Seconds;
	const double RealStart = RealSeconds();
	FErrorCounter Errors;
	FRequestMonitor Monitor;

	FEngineHostSettings HostSettings(EWorldType::Game);
	HostSettings.TimeStep = Options.bRealtime ? EHostTimeStep::Real : EHostTimeStep::Fixed;
	FEngineHost Host(HostSettings);
	FHostScene Scene(Host);
	UWorld* World = Host.GetWorld();

	const FShowcaseLevel Level = FShowcaseLevel::Make();
	for (const FShowcaseWall& Wall : Level.Walls)
	{
		Scene.AddWall(Wall.Center, Wall.HalfExtent);
	}
	FShowcaseContent Content;
	Content.AdSurfaces = LoadObject<UDataTable>(nullptr, TEXT("/Game/Showcase/AdSurfaces"));
	Content.BrandedPlacements = LoadObject<UDataTable>(nullptr, TEXT("/Game/Showcase/BrandedPlacements"));
	Content.AdMaterial = LoadObject<UMaterial>(nullptr, TEXT("/Game/Showcase/M_Ad"));

	TArray<TPair<AActor*, FString>> AdActors;
	for (const FShowcaseAdPlace& Place : Level.AdPlaces)
	{
		FShowcasePlaceRecord& PlaceRecord = Record.Places[Record.Places.AddDefaulted()];
		PlaceRecord.Place = Place;
		AActor* Actor = SpawnShowcaseAd(Scene, Place, Content, PlaceRecord.LeftOutBecause);
		PlaceRecord.bInLevel = Actor != nullptr;
		if (Actor)
		{
			PlaceRecord.PlacementId = GetShowcasePlacementId(Actor);
			AdActors.Add({Actor, Place.Name});
		}
	}

	AActor* Player = Scene.SpawnActor<AActor>();
	UActorComponent* Interactor = AddShowcaseInteractor(Player);
	Host.BeginPlay();

	UShowcaseRoad* Road = NewObject<UShowcaseRoad>();
	Road->AddToRoot();
	Road->ServeSingly = [&AdActors, &Level](bool bBannersOnly, bool bOnlyIdle)
	{
		for (const TPair<AActor*, FString>& Entry : AdActors)
		{
			const FShowcaseAdPlace* Place = Level.FindPlace(Entry.Value);
			if (Place && Place->bServedSingly && (!bBannersOnly || IsShowcaseBanner(Entry.Key)) &&
				(!bOnlyIdle || !IsShowcaseAdShowing(Entry.Key)))
			{
				ServeShowcaseAd(Entry.Key);
			}
		}
	};
	Road->HasIdleMeasuredAds = [&AdActors, &Level](bool bBanners, bool bServedSingly)
	{
		return AdActors.ContainsByPredicate(
			[&Level, bBanners, bServedSingly](const TPair<AActor*, FString>& Entry)
			{
				const FShowcaseAdPlace* Place = Level.FindPlace(Entry.Value);
				return Place && Place->bTracked && Place->bServedSingly == bServedSingly &&
					   IsShowcaseBanner(Entry.Key) == bBanners && !IsShowcaseAdShowing(Entry.Key);
			});
	};
	Road->bLevelHasBanners =
		AdActors.ContainsByPredicate([](const TPair<AActor*, FString>& Entry) { return IsShowcaseBanner(Entry.Key); });
	Road->bLevelHasBrandedObjects =
		AdActors.ContainsByPredicate([](const TPair<AActor*, FString>& Entry) { return !IsShowcaseBanner(Entry.Key); });
	UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(World);
	Road->Start(Subsystem, &Monitor, RoadSettings, Options.Seconds);

	FPluginFrameShare Share;
	World->SetWorkObserver(&Share);
	FViewTimeline Timeline;
	const FShowcaseWalk Walk;
	const auto NowMs = [World] { return static_cast<int64>(World->GetTimeSeconds() * 1000.0 + 0.5); };
	int32 OnScreenFailures = 0;
	const auto TickFrame = [&]
	{
		const double Start = RealSeconds();
		Host.Tick();
		Share.EndFrame(RealSeconds() - Start);
		Monitor.Poll(World->GetTimeSeconds());
		CountOnScreenFailures(Host, OnScreenFailures);
		for (const TPair<AActor*, FString>& Entry : AdActors)
		{
			FString View;
			if (IsShowcaseAdShowing(Entry.Key))
			{
				View = GetShowcaseShownViewId(Entry.Key);
				// A branded placement does not tell its view; it is the last one the subsystem handed to it.
				View = View.IsEmpty() ? Road->GetLastBrandedView(GetShowcasePlacementId(Entry.Key)) : View;
			}
			Timeline.Sample(Entry.Value, View, NowMs());
		}
	};

	// Loading: the player waits at the start until the user is logged in and the ads are in place (at most a
	// minute of real time), then the walk and the game's clock of play begin.
	const double LoadingStart = RealSeconds();
	double PlayStart = -1.0;
	double NextInteract = Walk.GetInteractSeconds();
	double NextPathPoint = 0.0;
	double NextMemoryReport = Options.MemoryReportEverySeconds;
	const auto ReportMemory = [&](double Play)
	{
		Host.CollectGarbage();
		int64 CacheBytes = 0;
		int32 CacheFiles = 0;
		CacheSize(CacheBytes, CacheFiles);
		const int64 HeapBytes = HeapInUseBytes();
		char Heap[32] = "unknown";
		if (HeapBytes >= 0)
		{
			std::snprintf(Heap, sizeof(Heap), "%.1f MiB", HeapBytes / 1048576.0);
		}
		std::printf("memory: game %.0f s, resident %.1f MiB, heap in use %s, cache %.1f KiB in %d files, live "
					"objects %d, requests on their way %d\n",
					Play, ResidentBytes() / 1048576.0, Heap, CacheBytes / 1024.0, CacheFiles, CountLiveObjects(),
					Monitor.GetPending());
		std::fflush(stdout);
	};
	while ((PlayStart < 0.0 || World->GetTimeSeconds() - PlayStart < Options.Seconds) && !Quit.IsRequested())
	{
		const double FrameStart = RealSeconds();
		const double Now = World->GetTimeSeconds();
		if (PlayStart < 0.0 && (Road->IsLoaded() || RealSeconds() - LoadingStart > 60.0))
		{
			PlayStart = Now;
			Record.LoadingSeconds = Now;
		}
		const double Play = PlayStart < 0.0 ? -1.0 : Now - PlayStart;
		const FShowcasePose Pose = Walk.PoseAt(FMath::Max(Play, 0.0));
		Scene.PlaceCameraLookingAt(Pose.Location, Pose.LookAt);
		Player->SetActorLocation(Pose.Location);
		if (Play >= NextPathPoint && Play < Walk.GetTourSeconds())
		{
			Record.WalkPath.Add(FVector2D(Pose.Location.X, Pose.Location.Y));
			NextPathPoint += 0.25;
		}
		if (Play >= NextInteract)
		{
			NextInteract += Walk.GetTourSeconds();
			if (Interactor)
			{
				InteractWithShowcaseAd(Interactor);
				++Record.Interactions;
			}
		}
		Road->Tick(Now, Play);
		TickFrame();

		// Taken once the requests on their way are answered, so that what they hold for a moment is not counted.
		if (Options.MemoryReportEverySeconds > 0.0 && Play >= NextMemoryReport &&
			(Monitor.GetPending() == 0 || Play >= NextMemoryReport + MemoryReportWaitSeconds))
		{
			NextMemoryReport += Options.MemoryReportEverySeconds;
			ReportMemory(Play);
		}
		// Fast mode keeps to the asked speed, so that the service's answers arrive within a sensible game time; the
		// wall clock plays at most 60 frames a second, as a display would show them.
		const double Speed = Options.bRealtime ? 1.0 : Options.Speed;
		const double Ahead = Options.bRealtime
								 ? FrameStart + 1.0 / 60.0 - RealSeconds()
								 : World->GetTimeSeconds() / FMath::Max(Speed, 1e-9) - (RealSeconds() - LoadingStart);
		if ((Options.bRealtime || Speed > 0.0) && Ahead > 0.0)
		{
			std::this_thread::sleep_for(std::chrono::duration<double>(Ahead));
		}
		// Fast, a game minute passes in a few seconds or less: the clock would outrun the service, a late answer would
		// miss the moment its ad is walked past, and the requests of every minute would pile up on their way. It
		// slows while an answer is late instead, as a real session's answers arrive within a second or so of game
		// time.
		if (!Options.bRealtime && Monitor.GetOldestPendingSeconds() > MaxAnswerGameSeconds)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	if (Quit.IsRequested())
	{
		Record.StoppedBy = Quit.GetSignalName();
		Record.GameSeconds = PlayStart < 0.0 ? 0.0 : World->GetTimeSeconds() - PlayStart;
		std::printf("%s: play ends after %.1f s of game time; the road still finishes\n",
					TCHAR_TO_UTF8(*Record.StoppedBy), Record.GameSeconds);
		std::fflush(stdout);
	}
	if (Options.MemoryReportEverySeconds > 0.0 && NextMemoryReport <= Record.GameSeconds)
	{
		ReportMemory(Record.GameSeconds);
	}

	if (TSharedPtr<FGameAdvertisementConfig, ESPMode::ThreadSafe> Config = Subsystem->GetGameAdvertisementConfig())
	{
		Record.SnippetIntervalMs = Config->snippetIntervalMs;
	}
	Record.bReportTaken = Road->Finish(TickFrame);
	World->SetWorkObserver(nullptr);
	Record.ViewSpans = Timeline.Close(NowMs());
	Record.bLoggedIn = Subsystem->IsLoggedIn();
	Record.bRememberedUser = Road->WasUserRemembered();
	Record.UserEmail = Road->GetEmail();
	Record.RoadEvents = Road->GetEvents();
	Record.PluginShare = Share.GetPluginShare();
	Record.WholeFrame = Share.GetWholeFrame();
	Road->RemoveFromRoot();
	const double EndSeconds = World->GetTimeSeconds();
	Host.Shutdown();
	Monitor.Poll(EndSeconds);

	Record.RequestsStarted = Monitor.GetStarted();
	Record.Failures = Monitor.DescribeFailures();
	CountOnScreenFailures(Host, OnScreenFailures);
	if (OnScreenFailures > 0)
	{
		Record.Failures.Add(FString::Printf(TEXT("%d x \"Request Failed\" (service requests without a usable answer)"),
											OnScreenFailures));
	}
	for (const auto& Pair : Errors.GetCounts())
	{
		Record.Failures.Add(FString::Printf(TEXT("%d x %s"), Pair.Value, *Pair.Key));
	}
	Record.RealSeconds = RealSeconds() - RealStart;
	return Record;
}
