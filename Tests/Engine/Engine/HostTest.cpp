/*
 * Exercises the engine host end to end: shutdown flushing HTTP requests, ticks delivering HTTP
 * completions and advancing world time, debug shapes expiring, the engine's on-screen message log
 * and world lookups, and periodic garbage collection. Each test builds an FEngineHost, sometimes
 * with a scene and an FHttpTestServer, and drives it with BeginPlay, the Tick family and Shutdown.
 * The reporting tests share static state on UReportingTestSubsystem (report URL and last delivered
 * status) and on FLifecycleLog. Each of them sets that state before use and resets the URL when
 * done.
 */
#include "EngineHost.h"
#include "EngineTestTypes.h"
#include "HostScene.h"

#include "DrawDebugHelpers.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// True when the shared lifecycle log holds the event at any position. The log outlives the host,
// so this still works after the host is destroyed.
bool HasEvent(const FString& Event)
{
	return FLifecycleLog::Events().Contains(Event);
}
} // namespace

// A report sent from Deinitialize is still on its way when the game instance is gone; the host's shutdown flushes
// it, after every actor has ended play.
TEST(HostTest, ShutdownFlushesTheRequestSentFromDeinitialize)
{
	FHttpTestServer Server;
	// The 300 ms delay keeps the response in flight after the game instance is gone. Only a
	// shutdown that waits for outstanding requests can then record the 200.
	Server.Route("/report",
				 [](const FRecordedHttpRequest&)
				 {
					 FHttpTestResponse Response = FHttpTestResponse::Text(200, "ok");
					 Response.Delay = std::chrono::milliseconds(300);
					 return Response;
				 });
	// The log and the subsystem statics are shared across tests. Clearing them here keeps earlier
	// tests' events and statuses out of the ordering checks below.
	FLifecycleLog::Events().Reset();
	UReportingTestSubsystem::ReportUrl() = FString(UTF8_TO_TCHAR(Server.GetUrl("/report").c_str()));
	UReportingTestSubsystem::DeliveredStatus() = 0;

	{
		// The scope ends the host before the last check, which confirms that the logged delivery
		// survives the host's destruction.
		FEngineHost Host(EWorldType::PIE);
		FHostScene(Host).SpawnActor<ALifecycleTestActor>();
		Host.BeginPlay();
		Host.TickFrames(2);
		Host.Shutdown();
		// Cleared right after shutdown so that no later host's subsystem sends to this test's
		// server.
		UReportingTestSubsystem::ReportUrl().Reset();

		// Exactly one request reaches the server: the report sent from Deinitialize.
		EXPECT_EQ(Server.GetRequestCount(), 1);
		EXPECT_EQ(UReportingTestSubsystem::DeliveredStatus(), 200);
		const TArray<FString>& Events = FLifecycleLog::Events();
		const int32 EndPlay = Events.Find(TEXT("Actor.EndPlay.Leave"));
		const int32 Sent = Events.Find(TEXT("Report.Sent"));
		const int32 Delivered = Events.Find(TEXT("Report.Delivered"));
		// Find returns INDEX_NONE (-1) for an absent event, and -1 would pass the first ordering
		// check. Asserting that EndPlay was found keeps the two EXPECT_LT checks meaningful.
		ASSERT_NE(EndPlay, INDEX_NONE);
		EXPECT_LT(EndPlay, Sent);
		EXPECT_LT(Sent, Delivered);
	}
	EXPECT_TRUE(HasEvent(TEXT("Report.Delivered")));
}

TEST(HostTest, TicksDeliverHttpCompletionsAndAdvanceTime)
{
	FHttpTestServer Server;
	// Answers 204 with no body, which the final check tells apart from the 0 the status starts at.
	Server.Route("/report", [](const FRecordedHttpRequest&) { return FHttpTestResponse::Text(204, ""); });
	UReportingTestSubsystem::ReportUrl() = FString(UTF8_TO_TCHAR(Server.GetUrl("/report").c_str()));
	UReportingTestSubsystem::DeliveredStatus() = 0;

	FEngineHostSettings Settings(EWorldType::Game);
	// Real time steps let the HTTP round trip finish in wall-clock time while TickUntil keeps
	// ticking.
	Settings.TimeStep = EHostTimeStep::Real;
	FEngineHost Host(Settings);
	Host.BeginPlay();

	UReportingTestSubsystem* Subsystem = Host.GetGameInstance()->GetSubsystem<UReportingTestSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	UReportingTestSubsystem::ReportUrl() = FString(UTF8_TO_TCHAR(Server.GetUrl("/report").c_str()));
	Subsystem->SendReport();
	EXPECT_EQ(UReportingTestSubsystem::DeliveredStatus(), 0) << "completions come from a tick, not from the call";
	// Ticks until the predicate holds, returning false if the 10.0 limit runs out first.
	EXPECT_TRUE(Host.TickUntil([] { return UReportingTestSubsystem::DeliveredStatus() != 0; }, 10.0));
	EXPECT_EQ(UReportingTestSubsystem::DeliveredStatus(), 204);
	// World time is above zero only because the ticks above advanced it.
	EXPECT_GT(Host.GetWorld()->GetTimeSeconds(), 0.0);
	UReportingTestSubsystem::ReportUrl().Reset();
}

TEST(HostTest, DebugShapesLastTheirLifetime)
{
	FEngineHost Host(EWorldType::Game);
	UWorld* World = Host.GetWorld();
	// This box lasts 0.15 s with depth priority 1. The sphere below also lasts 0.15 s, with 8
	// segments and thickness 2.
	DrawDebugBox(World, FVector(1.0, 2.0, 3.0), FVector(10.0, 10.0, 10.0), FColor::Green, false, 0.15f, 1, 0.f);
	DrawDebugSphere(World, FVector::ZeroVector, 10.f, 8, FColor::Blue, false, 0.15f, 3, 2.f);
	// A duration of -1 gives the string no lifetime, so it is kept for one frame only.
	DrawDebugString(World, FVector::ZeroVector, TEXT("Coverage: 12.5%"), nullptr, FColor::White, -1.f, false, 1.f);
	// Persistent, so this is the only record that survives every tick below.
	DrawDebugBox(World, FVector::ZeroVector, FVector(1.0, 1.0, 1.0), FColor::Red, true);
	// A null world has nowhere to record, so this call adds nothing and the count stays at four,
	// not five.
	DrawDebugBox(nullptr, FVector::ZeroVector, FVector(1.0, 1.0, 1.0), FColor::Red);

	// A reference to the world's live array, so the counts below reflect each tick's removals.
	const TArray<FDebugDrawRecord>& Records = World->GetDebugDrawRecords();
	ASSERT_EQ(Records.Num(), 4);
	EXPECT_EQ(Records[0].Kind, EDebugDrawKind::Box);
	EXPECT_EQ(Records[0].Extent, FVector(10.0, 10.0, 10.0));
	EXPECT_EQ(Records[0].DepthPriority, 1);
	EXPECT_EQ(Records[1].Segments, 8);
	EXPECT_EQ(Records[1].Thickness, 2.f);
	EXPECT_TRUE(Records[2].Text.Equals(TEXT("Coverage: 12.5%"), ESearchCase::CaseSensitive));

	Host.Tick(0.1f);
	ASSERT_EQ(Records.Num(), 3) << "a shape without a lifetime lasts one frame";
	// The second tick brings the total to 0.2 s, past the 0.15 s lifetime, so the box and sphere
	// go.
	Host.Tick(0.1f);
	ASSERT_EQ(Records.Num(), 1) << "0.15 seconds have passed";
	EXPECT_TRUE(Records[0].bPersistentLines);
	// Persistent lines ignore elapsed time, so ten more frames leave the count at 1.
	Host.TickFrames(10);
	EXPECT_EQ(Records.Num(), 1);
}

TEST(HostTest, EngineRecordsOnScreenMessagesAndFindsWorlds)
{
	FEngineHost Host(EWorldType::Game);
	ASSERT_EQ(GEngine, Host.GetEngine());
	// Key -1 records an unkeyed message, whose key reads back as INDEX_NONE cast to uint64.
	GEngine->AddOnScreenDebugMessage(-1, 2.f, FColor::Red, TEXT("Request Failed"));
	// The trailing false is stored as bNewerOnTop, which Log[1] checks.
	GEngine->AddOnScreenDebugMessage(uint64(7), 5.f, FColor::White, TEXT("Keyed"), false);
	const TArray<FScreenMessageString>& Log = GEngine->GetOnScreenDebugMessageLog();
	ASSERT_EQ(Log.Num(), 2);
	EXPECT_EQ(Log[0].Key, uint64(INDEX_NONE));
	EXPECT_EQ(Log[0].TimeToDisplay, 2.f);
	EXPECT_EQ(Log[0].DisplayColor, FColor::Red);
	EXPECT_TRUE(Log[0].ScreenMessage.Equals(TEXT("Request Failed"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Log[1].Key, uint64(7));
	EXPECT_FALSE(Log[1].bNewerOnTop);

	AActor* Actor = Host.GetWorld()->SpawnActor<AActor>();
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Actor, EGetWorldErrorMode::ReturnNull), Host.GetWorld());
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Host.GetGameInstance(), EGetWorldErrorMode::ReturnNull),
			  Host.GetWorld());
	EXPECT_EQ(GEngine->GetWorldFromContextObject(nullptr, EGetWorldErrorMode::ReturnNull), nullptr);
	// The engine object has no world, so the lookup yields null here as well.
	EXPECT_EQ(GEngine->GetWorldFromContextObject(GEngine, EGetWorldErrorMode::LogAndReturnNull), nullptr);

	FVector2D ViewportSize;
	// The host's game viewport starts at 1920 x 1080.
	GEngine->GameViewport->GetViewportSize(ViewportSize);
	EXPECT_EQ(ViewportSize, FVector2D(1920.0, 1080.0));
}

// Over a long game the host collects on its own: a texture nothing references goes, one an actor holds stays.
TEST(HostTest, CollectsUnreferencedObjectsOnItsInterval)
{
	FEngineHostSettings Settings(EWorldType::Game);
	// With a 2 s interval, collection happens once total ticked time passes 2 s, which the 1.0 s
	// and 1.5 s steps below straddle.
	Settings.GarbageCollectionIntervalSeconds = 2.f;
	FEngineHost Host(Settings);
	ALifecycleTestActor* Actor = FHostScene(Host).SpawnActor<ALifecycleTestActor>();
	Host.BeginPlay();

	// Only a weak pointer refers to this texture, and a weak pointer does not keep it alive.
	const TWeakObjectPtr<UTexture2D> Unreferenced = UTexture2D::CreateTransient(4, 4, PF_B8G8R8A8);
	UTexture2D* Held = UTexture2D::CreateTransient(4, 4, PF_B8G8R8A8);
	// The actor's HeldObject is the one strong reference keeping this texture alive through
	// collection.
	Actor->HeldObject = Held;
	const TWeakObjectPtr<UTexture2D> HeldWeak = Held;

	Host.TickSeconds(1.0);
	EXPECT_TRUE(Unreferenced.IsValid()) << "collected before the interval";
	// The total is now 2.5 s, past the 2 s interval.
	Host.TickSeconds(1.5);
	EXPECT_FALSE(Unreferenced.IsValid());
	EXPECT_TRUE(HeldWeak.IsValid());
}
