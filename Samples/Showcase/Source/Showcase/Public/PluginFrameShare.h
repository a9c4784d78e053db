#pragma once

#include "CoreMinimal.h"
#include "Engine/WorldWorkObserver.h"

class UClass;

/** Median and 99th percentile of a set of frame times, in milliseconds. */
struct FFrameTimeFigures
{
	int32 Frames = 0;
	double MedianMs = 0.0;
	double P99Ms = 0.0;
	double MaxMs = 0.0;
};

/**
 * Measures the real time the plug-in takes in each frame, apart from the stand-in's own frame work: the ticks of
 * the plug-in's actors and components (and of the components its actors own), the timers (only the plug-in sets
 * any in the showcase) and the delivery of HTTP completions (only the plug-in sends requests).
 */
class FPluginFrameShare : public IWorldWorkObserver
{
public:
	virtual void OnWorldWork(EWorldWork Kind, const UObject* Object, double Seconds) override;

	/** Closes the frame that has run since the last call; FrameSeconds is its whole real time. */
	void EndFrame(double FrameSeconds);

	FFrameTimeFigures GetPluginShare() const { return Figures(PluginFrameSeconds); }
	FFrameTimeFigures GetWholeFrame() const { return Figures(WholeFrameSeconds); }

private:
	bool IsPluginWork(const UObject* Object);
	static FFrameTimeFigures Figures(TArray<double> Seconds);

	TMap<const UClass*, bool> PluginClasses;
	double CurrentPluginSeconds = 0.0;
	TArray<double> PluginFrameSeconds;
	TArray<double> WholeFrameSeconds;
};
