/*
 * Runs a minimal engine on the calling thread. The constructor roots a UEngine, makes it GEngine
 * with a game viewport, and builds one or more clients. Each client gets a world, and game and PIE
 * worlds also get a game instance, local player and player controller; the first-client accessors
 * and the viewport point at client 0. Tick advances every client's world, then HTTP completions
 * (timed for the first world's work observer), then the core ticker, and collects garbage on an
 * interval of ticked seconds. Shutdown and Abandon each act only once, and both end in
 * CollectClients; after that, Tick fails its check.
 */
#include "EngineHost.h"

#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Engine/WorldWorkObserver.h"
#include "GameFramework/PlayerController.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectGlobals.h"

#include <chrono>
#include <thread>

namespace
{
double RealSeconds()
{
	// A steady clock never goes backward; only differences between readings are used.
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RunsGame(EWorldType::Type WorldType)
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}
} // namespace

FEngineHost::FEngineHost(const FEngineHostSettings& InSettings) : Settings(InSettings)
{
	// GEngine is process-global, so a second host would replace the first one's engine.
	checkf(GEngine == nullptr, TEXT("Only one engine host can run at a time"));
	checkf(Settings.WorldType == EWorldType::Game || Settings.WorldType == EWorldType::PIE ||
			   Settings.WorldType == EWorldType::Editor,
		   TEXT("The host runs editor, game and play-in-editor worlds"));
	if (!Settings.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Settings.ProjectDir);
	}

	// The engine is rooted so that garbage collection keeps it until the destructor unroots it.
	Engine = NewObject<UEngine>(GetTransientPackage(), FName(TEXT("HostEngine")));
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->GameViewport = NewObject<UGameViewportClient>(Engine);
	Engine->GameViewport->SetViewportSize(Settings.ViewportSize);

	checkf(Settings.ClientCount >= 1 && (Settings.ClientCount == 1 || Settings.WorldType == EWorldType::PIE),
		   TEXT("Only play in the editor runs several clients in one process"));

	for (int32 Client = 0; Client < Settings.ClientCount; ++Client)
	{
		Clients.Add(CreateClient());
	}
	// The first client is the one returned by GetWorld, GetGameInstance and GetLocalPlayer.
	World = Clients[0].World;
	GameInstance = Clients[0].GameInstance;
	LocalPlayer = Clients[0].LocalPlayer;
	Engine->GameViewport->SetWorld(World);
	// Starting the clock here means the first Real-step Tick measures from construction and is
	// capped by MaxRealDeltaSeconds.
	LastRealTime = RealSeconds();
}

FEngineHost::FClient FEngineHost::CreateClient()
{
	FClient Client;
	Client.World = UWorld::CreateWorld(Settings.WorldType, true);
	Client.World->AddToRoot();
	if (RunsGame(Settings.WorldType))
	{
		UClass* GameInstanceClass =
			Settings.GameInstanceClass.Get() ? Settings.GameInstanceClass.Get() : UGameInstance::StaticClass();
		Client.GameInstance = NewObject<UGameInstance>(Engine, GameInstanceClass);
		Client.GameInstance->AddToRoot();
		Client.GameInstance->SetWorld(Client.World);
		// The world and the game instance are linked before Init, so subsystems see their world
		// while they initialize.
		Client.World->SetGameInstance(Client.GameInstance);
		// The engine initializes the game instance (and its subsystems) before the level's actors initialize.
		Client.GameInstance->Init();
		CreatePlayer(Client);
	}
	return Client;
}

FEngineHost::FEngineHost(EWorldType::Type WorldType) : FEngineHost(FEngineHostSettings(WorldType)) {}

FEngineHost::~FEngineHost()
{
	Shutdown();
	Engine->RemoveFromRoot();
	Engine->MarkAsGarbage();
	// GEngine is cleared only if it still points at this host's engine.
	if (GEngine == Engine)
	{
		GEngine = nullptr;
	}
	::CollectGarbage();
}

void FEngineHost::CreatePlayer(FClient& Client)
{
	Client.LocalPlayer = NewObject<ULocalPlayer>(Engine);
	Client.LocalPlayer->ViewportClient = Engine->GameViewport;
	Client.GameInstance->AddLocalPlayer(Client.LocalPlayer);
	APlayerController* Controller = Client.World->SpawnActor<APlayerController>();
	Controller->SetPlayer(Client.LocalPlayer);
}

APlayerController* FEngineHost::GetPlayerController() const
{
	// After shutdown, or in an editor world, the pointers are null and so is the result.
	return LocalPlayer && World ? LocalPlayer->GetPlayerController(World) : nullptr;
}

void FEngineHost::BeginPlay()
{
	check(!bShutDown);
	for (const FClient& Client : Clients)
	{
		Client.World->BeginPlay();
	}
}

float FEngineHost::Tick()
{
	float DeltaSeconds = Settings.FixedDeltaSeconds;
	const double Now = RealSeconds();
	if (Settings.TimeStep == EHostTimeStep::Real)
	{
		// For example, 0.5 s of real time since the last frame with a maximum of 0.25 gives 0.25.
		// In Fixed mode the frame is always FixedDeltaSeconds.
		DeltaSeconds =
			static_cast<float>(FMath::Min(Now - LastRealTime, static_cast<double>(Settings.MaxRealDeltaSeconds)));
	}
	LastRealTime = Now;
	Tick(DeltaSeconds);
	return DeltaSeconds;
}

void FEngineHost::Tick(float DeltaSeconds)
{
	checkf(!bShutDown, TEXT("The host was shut down"));
	for (const FClient& Client : Clients)
	{
		// Editor worlds tick viewports only, so their actors do not tick, as in the editor.
		Client.World->Tick(RunsGame(Settings.WorldType) ? LEVELTICK_All : LEVELTICK_ViewportsOnly, DeltaSeconds);
	}
	// Only the first world's observer is told about the HTTP time, even with several clients.
	if (IWorldWorkObserver* Observer = World->GetWorkObserver())
	{
		const double Start = RealSeconds();
		FHttpModule::Get().GetHttpManager().Tick(DeltaSeconds);
		Observer->OnWorldWork(EWorldWork::HttpCompletions, nullptr, RealSeconds() - Start);
	}
	else
	{
		FHttpModule::Get().GetHttpManager().Tick(DeltaSeconds);
	}
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);

	// The interval counts ticked seconds, not real ones. With a fixed 1/60 step and an interval of
	// 60, collection runs about every 3600 frames.
	SecondsSinceGarbageCollection += DeltaSeconds;
	if (Settings.GarbageCollectionIntervalSeconds > 0.f &&
		SecondsSinceGarbageCollection >= Settings.GarbageCollectionIntervalSeconds)
	{
		SecondsSinceGarbageCollection = 0.f;
		::CollectGarbage();
	}
}

void FEngineHost::TickFrames(int32 FrameCount)
{
	for (int32 Frame = 0; Frame < FrameCount; ++Frame)
	{
		Tick();
	}
}

void FEngineHost::TickSeconds(double Seconds)
{
	// This requires the first world's time to advance with each tick. For example,
	// TickSeconds(1.0) with a fixed 1/60 step runs 60 frames.
	const double EndTime = World->GetTimeSeconds() + Seconds;
	// A tolerance below one fixed step absorbs the rounding of the accumulated frame lengths.
	const double Tolerance = 1e-6;
	while (World->GetTimeSeconds() + Tolerance < EndTime)
	{
		if (Settings.TimeStep == EHostTimeStep::Real)
		{
			// In Real mode, the sleep makes each frame measure a nonzero stretch of real time.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		Tick();
	}
}

bool FEngineHost::TickUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds)
{
	// The deadline is in real time in both modes. The condition is tested before each frame, so
	// one that already holds returns true without ticking.
	const double Deadline = RealSeconds() + TimeoutSeconds;
	while (!Condition())
	{
		if (RealSeconds() > Deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		Tick();
	}
	return true;
}

void FEngineHost::CollectGarbage()
{
	::CollectGarbage();
}

void FEngineHost::Shutdown()
{
	if (bShutDown)
	{
		return;
	}
	bShutDown = true;

	const EEndPlayReason::Type Reason =
		Settings.WorldType == EWorldType::PIE ? EEndPlayReason::EndPlayInEditor : EEndPlayReason::Quit;
	for (const FClient& Client : Clients)
	{
		// The actor list is taken as a copy, so actors can leave the world's list while they end
		// play.
		const TArray<TObjectPtr<AActor>> Actors = Client.World->GetActors();
		for (AActor* Actor : Actors)
		{
			// Actors already destroyed or marked as garbage are skipped.
			if (IsValid(Actor))
			{
				Actor->RouteEndPlay(Reason);
			}
		}
	}
	// Game instances deinitialize before the worlds are destroyed, and the HTTP flush comes after
	// both.
	CollectClients(true);
	FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Shutdown);
}

void FEngineHost::Abandon()
{
	if (bShutDown)
	{
		return;
	}
	bShutDown = true;
	// Subsystems that never deinitialized are still held by their collection, and would keep their game instance;
	// nothing of a process that died may go on.
	for (const FClient& Client : Clients)
	{
		TArray<UObject*> Inner;
		// Gathers the objects outered to each game instance, so they are marked as garbage along
		// with it.
		GetObjectsWithOuter(Client.GameInstance, Inner);
		for (UObject* Object : Inner)
		{
			Object->MarkAsGarbage();
		}
	}
	// No game instance Shutdown runs, so Deinitialize never runs.
	CollectClients(false);
}

void FEngineHost::CollectClients(bool bShutGameInstancesDown)
{
	for (const FClient& Client : Clients)
	{
		// Editor clients have no game instance, so only their worlds are released.
		if (Client.GameInstance)
		{
			if (bShutGameInstancesDown)
			{
				Client.GameInstance->Shutdown();
			}
			Client.GameInstance->RemoveFromRoot();
			Client.GameInstance->MarkAsGarbage();
		}
	}
	// The viewport is detached before the worlds it could refer to are destroyed.
	Engine->GameViewport->SetWorld(nullptr);
	for (const FClient& Client : Clients)
	{
		Client.World->RemoveFromRoot();
		Client.World->DestroyWorld(true);
	}
	::CollectGarbage();
	// With the clients and pointers cleared, the client count becomes 0 and the accessors return
	// null.
	Clients.Reset();
	World = nullptr;
	GameInstance = nullptr;
	LocalPlayer = nullptr;
}
