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
#include "UObject/UObjectGlobals.h"

#include <chrono>
#include <thread>

namespace
{
double RealSeconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RunsGame(EWorldType::Type WorldType)
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}
} // namespace

FEngineHost::FEngineHost(const FEngineHostSettings& InSettings) : Settings(InSettings)
{
	checkf(GEngine == nullptr, TEXT("Only one engine host can run at a time"));
	checkf(Settings.WorldType == EWorldType::Game || Settings.WorldType == EWorldType::PIE ||
			   Settings.WorldType == EWorldType::Editor,
		   TEXT("The host runs editor, game and play-in-editor worlds"));
	if (!Settings.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Settings.ProjectDir);
	}

	Engine = NewObject<UEngine>(GetTransientPackage(), FName(TEXT("HostEngine")));
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->GameViewport = NewObject<UGameViewportClient>(Engine);
	Engine->GameViewport->SetViewportSize(Settings.ViewportSize);

	World = UWorld::CreateWorld(Settings.WorldType, true);
	World->AddToRoot();
	Engine->GameViewport->SetWorld(World);

	if (RunsGame(Settings.WorldType))
	{
		UClass* GameInstanceClass =
			Settings.GameInstanceClass.Get() ? Settings.GameInstanceClass.Get() : UGameInstance::StaticClass();
		GameInstance = NewObject<UGameInstance>(Engine, GameInstanceClass);
		GameInstance->AddToRoot();
		GameInstance->SetWorld(World);
		World->SetGameInstance(GameInstance);
		// The engine initializes the game instance (and its subsystems) before the level's actors initialize.
		GameInstance->Init();
		CreatePlayer();
	}
	LastRealTime = RealSeconds();
}

FEngineHost::FEngineHost(EWorldType::Type WorldType) : FEngineHost(FEngineHostSettings(WorldType)) {}

FEngineHost::~FEngineHost()
{
	Shutdown();
	Engine->RemoveFromRoot();
	Engine->MarkAsGarbage();
	if (GEngine == Engine)
	{
		GEngine = nullptr;
	}
	::CollectGarbage();
}

void FEngineHost::CreatePlayer()
{
	LocalPlayer = NewObject<ULocalPlayer>(Engine);
	LocalPlayer->ViewportClient = Engine->GameViewport;
	GameInstance->AddLocalPlayer(LocalPlayer);
	APlayerController* Controller = World->SpawnActor<APlayerController>();
	Controller->SetPlayer(LocalPlayer);
}

APlayerController* FEngineHost::GetPlayerController() const
{
	return LocalPlayer && World ? LocalPlayer->GetPlayerController(World) : nullptr;
}

void FEngineHost::BeginPlay()
{
	check(!bShutDown);
	World->BeginPlay();
}

float FEngineHost::Tick()
{
	float DeltaSeconds = Settings.FixedDeltaSeconds;
	const double Now = RealSeconds();
	if (Settings.TimeStep == EHostTimeStep::Real)
	{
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
	World->Tick(RunsGame(Settings.WorldType) ? LEVELTICK_All : LEVELTICK_ViewportsOnly, DeltaSeconds);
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
	const double EndTime = World->GetTimeSeconds() + Seconds;
	// A tolerance below one fixed step absorbs the rounding of the accumulated frame lengths.
	const double Tolerance = 1e-6;
	while (World->GetTimeSeconds() + Tolerance < EndTime)
	{
		if (Settings.TimeStep == EHostTimeStep::Real)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		Tick();
	}
}

bool FEngineHost::TickUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds)
{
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
	const TArray<TObjectPtr<AActor>> Actors = World->GetActors();
	for (AActor* Actor : Actors)
	{
		if (IsValid(Actor))
		{
			Actor->RouteEndPlay(Reason);
		}
	}

	if (GameInstance)
	{
		GameInstance->Shutdown();
		GameInstance->RemoveFromRoot();
		GameInstance->MarkAsGarbage();
	}
	Engine->GameViewport->SetWorld(nullptr);
	World->RemoveFromRoot();
	World->DestroyWorld(true);
	::CollectGarbage();
	World = nullptr;
	GameInstance = nullptr;
	LocalPlayer = nullptr;

	FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Shutdown);
}
