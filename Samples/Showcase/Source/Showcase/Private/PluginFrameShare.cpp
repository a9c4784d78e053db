#include "PluginFrameShare.h"

#include "UObject/Class.h"
#include "UObject/Package.h"

#include <cmath>

namespace
{
const TCHAR* const PluginPackage = TEXT("/Script/VantoroSDK");
/** One bucket per microsecond up to 0.1 s. */
const int32 BucketCount = 100000;
} // namespace

void FPluginFrameShare::OnWorldWork(EWorldWork Kind, const UObject* Object, double Seconds)
{
	if (Kind == EWorldWork::Timers || Kind == EWorldWork::HttpCompletions || IsPluginWork(Object))
	{
		CurrentPluginSeconds += Seconds;
	}
}

void FPluginFrameShare::EndFrame(double FrameSeconds)
{
	PluginFrames.Add(CurrentPluginSeconds);
	WholeFrames.Add(FrameSeconds);
	CurrentPluginSeconds = 0.0;
}

bool FPluginFrameShare::IsPluginWork(const UObject* Object)
{
	if (!Object)
	{
		return false;
	}
	// The engine's own components on the plug-in's actors (the widget component that draws a page, the mesh)
	// stand for rendering work a real engine does elsewhere: they count as the stand-in's.
	const UClass* Class = Object->GetClass();
	if (const bool* Known = PluginClasses.Find(Class))
	{
		return *Known;
	}
	bool bPlugin = false;
	for (const UClass* Each = Class; Each && !bPlugin; Each = Each->GetSuperClass())
	{
		bPlugin = Each->GetPackage() && Each->GetPackage()->GetName() == PluginPackage;
	}
	PluginClasses.Add(Class, bPlugin);
	return bPlugin;
}

void FPluginFrameShare::FHistogram::Add(double Seconds)
{
	if (Buckets.IsEmpty())
	{
		Buckets.SetNumZeroed(BucketCount);
	}
	const int64 Microseconds = static_cast<int64>(Seconds * 1e6);
	++Buckets[static_cast<int32>(FMath::Clamp<int64>(Microseconds, 0, BucketCount - 1))];
	++Frames;
	MaxSeconds = FMath::Max(MaxSeconds, Seconds);
}

FFrameTimeFigures FPluginFrameShare::FHistogram::Figures() const
{
	FFrameTimeFigures Result;
	Result.Frames = Frames;
	if (Frames == 0)
	{
		return Result;
	}
	// Nearest rank: the smallest time that at least the given share of the frames does not exceed.
	const auto Rank = [this](double Share)
	{
		const int64 Wanted = FMath::Max<int64>(1, static_cast<int64>(std::ceil(Share * Frames)));
		int64 Seen = 0;
		for (int32 Index = 0; Index < Buckets.Num(); ++Index)
		{
			Seen += Buckets[Index];
			if (Seen >= Wanted)
			{
				return Index == Buckets.Num() - 1 ? MaxSeconds * 1000.0 : Index / 1000.0;
			}
		}
		return MaxSeconds * 1000.0;
	};
	Result.MedianMs = Rank(0.5);
	Result.P99Ms = Rank(0.99);
	Result.MaxMs = MaxSeconds * 1000.0;
	return Result;
}
