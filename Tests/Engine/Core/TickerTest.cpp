/*
 * Checks FTSTicker scheduling: a delegate fires once its delay has passed, fires again after each
 * further delay while it returns true, and stops after returning false or being removed, even from
 * inside its own callback. A delegate added while another is firing does not run in that same
 * tick.
 */
#include "Containers/Ticker.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TickerTest, FiresAfterItsDelayAgainWhileItAsksAndNeverAfterRemoval)
{
	FTSTicker Ticker;
	std::vector<int> Fired;
	int Repeats = 0;
	Ticker.AddTicker(TEXT("Once"), 1.f, [&Fired](float) { Fired.push_back(1); return false; });
	Ticker.AddTicker(TEXT("Thrice"), 0.5f,
					 [&Fired, &Repeats](float)
					 {
						 Fired.push_back(2);
						 return ++Repeats < 3;
					 });
	FTSTicker::FDelegateHandle Removed;
	Removed = Ticker.AddTicker(TEXT("RemovesItself"), 0.f,
							   [&Fired, &Ticker, &Removed](float)
							   {
								   Fired.push_back(3);
								   Ticker.RemoveTicker(Removed);
								   return true;
							   });
	const FTSTicker::FDelegateHandle Never =
		Ticker.AddTicker(TEXT("Never"), 0.25f, [&Fired](float) { Fired.push_back(4); return true; });
	Ticker.RemoveTicker(Never);

	// After 0.25 s only the zero-delay delegate is due; it removes itself, so it never fires again
	// even though it returned true.
	Ticker.Tick(0.25f);
	EXPECT_EQ(Fired, std::vector<int>({3})) << "a delay of 0 fires in the next tick";
	Ticker.Tick(0.25f);
	EXPECT_EQ(Fired, std::vector<int>({3, 2}));
	// At 1.0 s in total, "Once" and the second "Thrice" firing fall due in the same tick, and they
	// run in the order they were added: 1, then 2.
	Ticker.Tick(0.5f);
	EXPECT_EQ(Fired, std::vector<int>({3, 2, 1, 2}));
	// The third "Thrice" firing makes Repeats 3, so it returns false and the remaining ticks add
	// nothing.
	for (int Tick = 0; Tick < 8; ++Tick)
	{
		Ticker.Tick(0.5f);
	}
	EXPECT_EQ(Fired, std::vector<int>({3, 2, 1, 2, 2}));
}

TEST(TickerTest, ATickerAddedWhileFiringWaitsForTheNextTick)
{
	FTSTicker Ticker;
	int Inner = 0;
	Ticker.AddTicker(TEXT("Outer"), 0.f,
					 [&Ticker, &Inner](float)
					 {
						 Ticker.AddTicker(TEXT("Inner"), 0.f, [&Inner](float) { ++Inner; return false; });
						 return false;
					 });
	Ticker.Tick(0.1f);
	EXPECT_EQ(Inner, 0);
	Ticker.Tick(0.1f);
	EXPECT_EQ(Inner, 1);
}
