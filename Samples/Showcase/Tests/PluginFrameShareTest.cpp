/*
 * Feeds FPluginFrameShare 101 frames of tagged world work, then checks three things: only the
 * plug-in's work counts toward its share, its percentiles take the nearest rank, and its maximum
 * is exact past the buckets. It also checks the whole-frame figures and that a share with no
 * frames reports zero.
 */
#include "PluginFrameShare.h"

#include "Engine/DataTable.h"
#include "UObject/UObjectGlobals.h"
#include "VantoroSaveGame.h"

#include <gtest/gtest.h>

TEST(PluginFrameShareTest, CountsOnlyThePluginsWorkAndTakesNearestRankPercentiles)
{
	FPluginFrameShare Share;
	UVantoroSaveGame* PluginObject = NewObject<UVantoroSaveGame>();
	UDataTable* EngineObject = NewObject<UDataTable>();
	// Each of frames 1 to 100 gets a plug-in component tick of Frame × 0.00001 s (0.01 to 1 ms),
	// an engine actor tick of 1 s and an ownerless component tick of 1 s; neither 1 s tick may
	// count. Every frame is 2 s whole.
	for (int32 Frame = 1; Frame <= 100; ++Frame)
	{
		Share.OnWorldWork(EWorldWork::ComponentTick, PluginObject, Frame * 0.00001);
		Share.OnWorldWork(EWorldWork::ActorTick, EngineObject, 1.0);
		Share.OnWorldWork(EWorldWork::ComponentTick, nullptr, 1.0);
		Share.EndFrame(2.0);
	}
	// Timers and HTTP completions with no object do count for the plug-in: 0.5 + 0.25 s make this
	// frame's 750 ms maximum.
	Share.OnWorldWork(EWorldWork::Timers, nullptr, 0.5);
	Share.OnWorldWork(EWorldWork::HttpCompletions, nullptr, 0.25);
	Share.EndFrame(2.0);

	const FFrameTimeFigures Plugin = Share.GetPluginShare();
	EXPECT_EQ(Plugin.Frames, 101);
	// Frames of 0.01 to 1 ms, and one of 750 ms beyond the buckets.
	EXPECT_NEAR(Plugin.MedianMs, 0.51, 0.0011);
	EXPECT_NEAR(Plugin.P99Ms, 1.0, 0.0011);
	EXPECT_DOUBLE_EQ(Plugin.MaxMs, 750.0);
	// Every EndFrame passed 2 s, so the whole-frame median is 2000 ms.
	EXPECT_DOUBLE_EQ(Share.GetWholeFrame().MedianMs, 2000.0);
	EXPECT_DOUBLE_EQ(FPluginFrameShare().GetPluginShare().P99Ms, 0.0);
}
