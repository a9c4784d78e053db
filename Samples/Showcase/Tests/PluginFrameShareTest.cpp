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
	for (int32 Frame = 1; Frame <= 100; ++Frame)
	{
		Share.OnWorldWork(EWorldWork::ComponentTick, PluginObject, Frame * 0.001);
		Share.OnWorldWork(EWorldWork::ActorTick, EngineObject, 1.0);
		Share.OnWorldWork(EWorldWork::ComponentTick, nullptr, 1.0);
		Share.EndFrame(2.0);
	}
	Share.OnWorldWork(EWorldWork::Timers, nullptr, 0.5);
	Share.OnWorldWork(EWorldWork::HttpCompletions, nullptr, 0.25);
	Share.EndFrame(2.0);

	const FFrameTimeFigures Plugin = Share.GetPluginShare();
	EXPECT_EQ(Plugin.Frames, 101);
	EXPECT_DOUBLE_EQ(Plugin.MedianMs, 51.0);
	EXPECT_DOUBLE_EQ(Plugin.P99Ms, 100.0);
	EXPECT_DOUBLE_EQ(Plugin.MaxMs, 750.0);
	EXPECT_DOUBLE_EQ(Share.GetWholeFrame().MedianMs, 2000.0);
}
