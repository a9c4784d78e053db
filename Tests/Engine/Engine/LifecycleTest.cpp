/*
 * Checks the order in which the host drives actor, component and game-instance subsystem
 * callbacks, as recorded in the shared FLifecycleLog. Tests take and clear the log between steps
 * with TakeEvents, so each expectation covers a single step. The log is compared as std::string
 * vectors so gtest prints readable diffs. A parameterized suite runs the full spawn-to-shutdown
 * order for Game and PIE worlds with their EndPlay reasons. Other tests cover actors spawned and
 * destroyed mid-play, editor worlds that never play, subsystem creation and release, actor labels,
 * and which world types count as game worlds.
 */
#include "EngineHost.h"
#include "EngineTestTypes.h"
#include "HostScene.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// Copies the log and then empties it, so the next call returns only the events recorded after this
// one.
TArray<FString> TakeEvents()
{
	TArray<FString> Events = FLifecycleLog::Events();
	FLifecycleLog::Events().Reset();
	return Events;
}

// Converted to std::string so that EXPECT_EQ can print both sequences when they differ.
std::vector<std::string> ToStd(const TArray<FString>& Events)
{
	std::vector<std::string> Result;
	for (const FString& Event : Events)
	{
		Result.push_back(TCHAR_TO_UTF8(*Event));
	}
	return Result;
}

// One world type and the EndPlay reason that Shutdown is expected to pass for it.
struct FEndReasonCase
{
	EWorldType::Type WorldType;
	EEndPlayReason::Type ExpectedReason;
};

class LifecycleTest : public testing::TestWithParam<FEndReasonCase>
{
protected:
	// Clears the shared log so that events from earlier tests cannot leak into the first
	// TakeEvents.
	void SetUp() override { FLifecycleLog::Events().Reset(); }
};
} // namespace

// The engine's order from construction to shutdown, including the components' calls inside the actor's and every
// EndPlay before the game instance's subsystems deinitialize.
TEST_P(LifecycleTest, FollowsTheEnginesOrderFromSpawnToShutdown)
{
	FEngineHost Host(GetParam().WorldType);
	FHostScene Scene(Host);
	// Creating the host alone initializes the game instance's subsystem and nothing else.
	EXPECT_EQ(ToStd(TakeEvents()), (std::vector<std::string>{"Subsystem.Initialize"}));

	// Spawned before play, the actor registers its component and initializes, but BeginPlay waits
	// for the host.
	Scene.SpawnActor<ALifecycleTestActor>();
	EXPECT_EQ(ToStd(TakeEvents()),
			  (std::vector<std::string>{"Component.OnRegister", "Actor.PostInitializeComponents"}));

	Host.BeginPlay();
	EXPECT_EQ(ToStd(TakeEvents()),
			  (std::vector<std::string>{"Actor.BeginPlay.Enter", "Component.BeginPlay", "Actor.BeginPlay.Leave"}));

	Host.Tick(0.1f);
	// The actor ticks before its component.
	EXPECT_EQ(ToStd(TakeEvents()), (std::vector<std::string>{"Actor.Tick", "Component.Tick"}));

	Host.Shutdown();
	// Reasons are logged as integers, so the expected strings embed the enum's numeric value. The
	// subsystem deinitializes only after the actor has left EndPlay.
	const std::string Reason = std::to_string(static_cast<int>(GetParam().ExpectedReason));
	EXPECT_EQ(ToStd(TakeEvents()),
			  (std::vector<std::string>{"Actor.EndPlay.Enter(" + Reason + ")", "Component.EndPlay(" + Reason + ")",
										"Actor.EndPlay.Leave", "Subsystem.Deinitialize"}));
}

// Game worlds end with Quit and PIE worlds with EndPlayInEditor.
INSTANTIATE_TEST_SUITE_P(WorldTypes, LifecycleTest,
						 testing::Values(FEndReasonCase{EWorldType::Game, EEndPlayReason::Quit},
										 FEndReasonCase{EWorldType::PIE, EEndPlayReason::EndPlayInEditor}));

TEST(LifecycleTest, ActorsSpawnedOrDestroyedDuringPlayJoinAndLeaveAtOnce)
{
	FLifecycleLog::Events().Reset();
	FEngineHost Host(EWorldType::PIE);
	Host.BeginPlay();
	// Discards the subsystem's Initialize event so the next check sees only the spawn.
	TakeEvents();

	// Spawned into a world already playing, the actor begins play inside SpawnActor, without a
	// BeginPlay call from the host.
	ALifecycleTestActor* Actor = Host.GetWorld()->SpawnActor<ALifecycleTestActor>();
	EXPECT_EQ(ToStd(TakeEvents()),
			  (std::vector<std::string>{"Component.OnRegister", "Actor.PostInitializeComponents",
										"Actor.BeginPlay.Enter", "Component.BeginPlay", "Actor.BeginPlay.Leave"}));

	// Destroy runs EndPlay with the Destroyed reason before Actor.Destroyed. It also unregisters
	// the component and removes the actor from world iteration at once.
	EXPECT_TRUE(Actor->Destroy());
	const std::string Destroyed = std::to_string(static_cast<int>(EEndPlayReason::Destroyed));
	EXPECT_EQ(ToStd(TakeEvents()), (std::vector<std::string>{"Actor.EndPlay.Enter(" + Destroyed + ")",
															 "Component.EndPlay(" + Destroyed + ")",
															 "Actor.EndPlay.Leave", "Actor.Destroyed"}));
	EXPECT_TRUE(Actor->IsActorBeingDestroyed());
	EXPECT_FALSE(Actor->Probe->IsRegistered());
	EXPECT_FALSE(TActorIterator<ALifecycleTestActor>(Host.GetWorld()));

	Host.Tick(0.1f);
	// The destroyed actor and its component no longer tick, so nothing is logged.
	EXPECT_TRUE(TakeEvents().IsEmpty());
}

TEST(LifecycleTest, EditorWorldsInitializeActorsButNeverPlay)
{
	FLifecycleLog::Events().Reset();
	FEngineHost Host(EWorldType::Editor);
	FHostScene Scene(Host);
	// Editor worlds get no game instance and no player controller, so no subsystem events appear
	// either.
	EXPECT_EQ(Host.GetGameInstance(), nullptr);
	EXPECT_EQ(Host.GetWorld()->GetFirstPlayerController(), nullptr);

	ALifecycleTestActor* Actor = Scene.SpawnActor<ALifecycleTestActor>();
	// BeginPlay and ticks leave an editor world's actors unplayed, and Shutdown logs no EndPlay
	// because play never began.
	Host.BeginPlay();
	Host.TickFrames(3);
	EXPECT_TRUE(Actor->IsActorInitialized());
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	Host.Shutdown();
	EXPECT_EQ(ToStd(TakeEvents()),
			  (std::vector<std::string>{"Component.OnRegister", "Actor.PostInitializeComponents"}));
}

TEST(LifecycleTest, GameInstanceMakesOneInstanceOfEachSubsystemThatAgrees)
{
	FEngineHost Host(EWorldType::Game);
	UGameInstance* GameInstance = Host.GetGameInstance();
	ASSERT_NE(GameInstance, nullptr);

	ULifecycleTestSubsystem* Subsystem = GameInstance->GetSubsystem<ULifecycleTestSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetGameInstance(), GameInstance);
	EXPECT_EQ(Subsystem->GetWorld(), Host.GetWorld());
	// The static form finds the same subsystem through the world's game instance and returns null
	// for a null game instance.
	EXPECT_EQ(UGameInstance::GetSubsystem<ULifecycleTestSubsystem>(Host.GetWorld()->GetGameInstance()), Subsystem);
	EXPECT_EQ(UGameInstance::GetSubsystem<ULifecycleTestSubsystem>(nullptr), nullptr);
	// Neither the refusing nor the abstract test class gets an instance; GetSubsystem returns null
	// for both.
	EXPECT_EQ(GameInstance->GetSubsystem<URefusingTestSubsystem>(), nullptr);
	EXPECT_EQ(GameInstance->GetSubsystem<UAbstractTestSubsystem>(), nullptr);

	TWeakObjectPtr<ULifecycleTestSubsystem> WeakSubsystem(Subsystem);
	Host.Shutdown();
	EXPECT_FALSE(WeakSubsystem.IsValid()) << "a shut-down game instance releases its subsystems";
}

TEST(LifecycleTest, ActorLabelDefaultsToTheClassAndCanBeSet)
{
	FEngineHost Host(EWorldType::Editor);
	ALifecycleTestActor* Actor = FHostScene(Host).SpawnActor<ALifecycleTestActor>();
	// With false, an unset label reads empty. The default call falls back to the class name
	// without its A prefix.
	EXPECT_EQ(Actor->GetActorLabel(false), FString());
	EXPECT_EQ(Actor->GetActorLabel(), FString(TEXT("LifecycleTestActor")));
	EXPECT_FALSE(Actor->GetPackage()->IsDirty());
	// The false argument leaves the package clean, while the later call with the default argument
	// marks it dirty.
	Actor->SetActorLabel(TEXT("Quiet"), false);
	EXPECT_FALSE(Actor->GetPackage()->IsDirty()) << "asked not to mark the actor modified";
	Actor->SetActorLabel(TEXT("BP_PlaneBannerAd_Lobby"));
	EXPECT_TRUE(Actor->GetActorLabel().Equals(TEXT("BP_PlaneBannerAd_Lobby"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Actor->GetPackage()->IsDirty()) << "a label change marks the actor modified";
}

TEST(WorldTypeTest, OnlyGameLikeWorldsRunAGame)
{
	struct FCase
	{
		EWorldType::Type WorldType;
		bool bGameWorld;
	};
	// Only Game, PIE and GamePreview count as game worlds. For the other types BeginPlay leaves
	// the world not begun.
	const FCase Cases[] = {
		{EWorldType::None, false},	   {EWorldType::Game, true},		   {EWorldType::Editor, false},
		{EWorldType::PIE, true},	   {EWorldType::EditorPreview, false}, {EWorldType::GamePreview, true},
		{EWorldType::Inactive, false},
	};
	for (const FCase& Case : Cases)
	{
		UWorld* World = UWorld::CreateWorld(Case.WorldType, false);
		EXPECT_EQ(World->WorldType, Case.WorldType);
		EXPECT_EQ(World->IsGameWorld(), Case.bGameWorld) << "world type " << static_cast<int>(Case.WorldType);
		World->BeginPlay();
		EXPECT_EQ(World->HasBegunPlay(), Case.bGameWorld) << "world type " << static_cast<int>(Case.WorldType);
		// Each case destroys its world before the next case creates its own.
		World->DestroyWorld(false);
	}
}
