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
 * the plug-in's actors and components, the timers (only the plug-in sets any in the showcase) and the delivery of
 * HTTP completions (only the plug-in sends requests, and its callbacks decode the answers and make the textures).
 */
class FPluginFrameShare : public IWorldWorkObserver
{
public:
	virtual void OnWorldWork(EWorldWork Kind, const UObject* Object, double Seconds) override;

	/** Closes the frame that has run since the last call; FrameSeconds is its whole real time. */
	void EndFrame(double FrameSeconds);

	/** Median and 99th percentile to the microsecond (the last bucket's frames count as the longest frame). */
	FFrameTimeFigures GetPluginShare() const { return PluginFrames.Figures(); }
	FFrameTimeFigures GetWholeFrame() const { return WholeFrames.Figures(); }

private:
	/**
	 * Frame times counted per microsecond up to a tenth of a second, so that hours of frames take no more memory
	 * than a few; longer frames share the last bucket.
	 */
	struct FHistogram
	{
		TArray<int32> Buckets;
		int32 Frames = 0;
		double MaxSeconds = 0.0;

		void Add(double Seconds);
		FFrameTimeFigures Figures() const;
	};

	bool IsPluginWork(const UObject* Object);

	TMap<const UClass*, bool> PluginClasses;
	double CurrentPluginSeconds = 0.0;
	FHistogram PluginFrames;
	FHistogram WholeFrames;
};
