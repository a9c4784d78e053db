#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Templates/SubclassOf.h"

class APlayerController;
class UEngine;
class UGameInstance;
class ULocalPlayer;
class UWorld;

/** How FEngineHost::Tick measures a frame. */
enum class EHostTimeStep : uint8
{
	/** Every frame lasts FixedDeltaSeconds: runs are repeatable. */
	Fixed,
	/** A frame lasts the real time since the previous one (at most MaxRealDeltaSeconds). */
	Real,
};

struct FEngineHostSettings
{
	explicit FEngineHostSettings(EWorldType::Type InWorldType = EWorldType::Game) : WorldType(InWorldType) {}

	/** Editor, Game or PIE. */
	EWorldType::Type WorldType = EWorldType::Game;
	EHostTimeStep TimeStep = EHostTimeStep::Fixed;
	float FixedDeltaSeconds = 1.f / 60.f;
	float MaxRealDeltaSeconds = 0.25f;
	/**
	 * World seconds between garbage collections, as the engine collects on a timer, so that textures and material
	 * instances nothing references do not pile up over a long game; 0 collects only when asked.
	 */
	float GarbageCollectionIntervalSeconds = 60.f;
	/** The game viewport's size in pixels. */
	FIntPoint ViewportSize = FIntPoint(1920, 1080);
	/** The project folder (FPaths::SetProjectDir); empty leaves it as it is. */
	FString ProjectDir;
	/** The class of the game instance; null for UGameInstance. */
	TSubclassOf<UGameInstance> GameInstanceClass;
	/**
	 * Play in the editor with this many clients in one process: each client after the first gets a play-in-editor
	 * world, game instance and local player of its own. Only PIE hosts have more than one.
	 */
	int32 ClientCount = 1;
};

/**
 * Runs the engine stand-in for tests, the sample game and benchmarks, on the calling thread (the game thread).
 *
 * Construction makes GEngine with its game viewport, and a world of the chosen type. Game and play-in-editor
 * worlds also get a game instance, initialized (its subsystems made) before any actor exists, and one local
 * player with a player controller and camera manager. Editor worlds have neither, as in the editor. Actors
 * spawned before BeginPlay are the level's; BeginPlay starts play. Each tick advances the world (actors,
 * components, timers) and then delivers the completed HTTP requests; a world work observer
 * (UWorld::SetWorkObserver) also hears how long that delivery took.
 *
 * Shutdown follows the engine's order: every actor ends play (EndPlayInEditor in a play-in-editor world, Quit
 * otherwise), then each game instance deinitializes its subsystems, then the worlds are destroyed and collected,
 * and last the HTTP requests still pending are flushed for the time the engine ini allows ([HTTP]
 * FlushTimeLimit), so that a request sent from Deinitialize goes out, while the subsystem that sent it is gone.
 * The destructor shuts down when that has not been done. One host at a time.
 */
class ENGINEHOST_API FEngineHost
{
public:
	explicit FEngineHost(const FEngineHostSettings& InSettings = FEngineHostSettings());
	/** A host with default settings and a world of that type. */
	explicit FEngineHost(EWorldType::Type WorldType);
	~FEngineHost();
	FEngineHost(const FEngineHost&) = delete;
	FEngineHost& operator=(const FEngineHost&) = delete;

	const FEngineHostSettings& GetSettings() const { return Settings; }
	UEngine* GetEngine() const { return Engine; }
	/** The first client's world. */
	UWorld* GetWorld() const { return World; }
	/** The first client's game instance; null in editor worlds. */
	UGameInstance* GetGameInstance() const { return GameInstance; }
	int32 GetClientCount() const { return Clients.Num(); }
	UWorld* GetClientWorld(int32 Client) const { return Clients[Client].World; }
	UGameInstance* GetClientGameInstance(int32 Client) const { return Clients[Client].GameInstance; }
	ULocalPlayer* GetLocalPlayer() const { return LocalPlayer; }
	APlayerController* GetPlayerController() const;

	/** Starts play in game and play-in-editor worlds; editor worlds never play. */
	void BeginPlay();

	/** One frame with the host's time step; returns its length. */
	float Tick();
	/** One frame of the given length. */
	void Tick(float DeltaSeconds);
	void TickFrames(int32 FrameCount);
	/** Frames (of the host's time step) until at least Seconds of world time have passed. */
	void TickSeconds(double Seconds);
	/**
	 * Frames until Condition holds or TimeoutSeconds of real time have passed; returns whether it holds. Between
	 * fixed-step frames the thread yields briefly, so that background work (HTTP) can progress.
	 */
	bool TickUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds);

	/** Collects garbage now (the host roots the engine, the world and the game instance). */
	void CollectGarbage();

	void Shutdown();
	/**
	 * Ends the host as if the process had died here: no actor ends play and no subsystem deinitializes; the game
	 * instances and worlds are collected, and answers still on their way reach nothing of them.
	 */
	void Abandon();
	bool IsShutDown() const { return bShutDown; }

private:
	struct FClient
	{
		UWorld* World = nullptr;
		UGameInstance* GameInstance = nullptr;
		ULocalPlayer* LocalPlayer = nullptr;
	};

	FClient CreateClient();
	void CreatePlayer(FClient& Client);
	/** Drops the game instances and worlds from the root and collects them. */
	void CollectClients(bool bShutGameInstancesDown);

	FEngineHostSettings Settings;
	UEngine* Engine = nullptr;
	UWorld* World = nullptr;
	UGameInstance* GameInstance = nullptr;
	ULocalPlayer* LocalPlayer = nullptr;
	TArray<FClient> Clients;
	double LastRealTime = 0.0;
	float SecondsSinceGarbageCollection = 0.f;
	bool bShutDown = false;
};
