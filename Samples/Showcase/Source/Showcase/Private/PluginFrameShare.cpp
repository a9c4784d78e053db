#include "PluginFrameShare.h"

#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cmath>

namespace
{
const TCHAR* const PluginPackage = TEXT("/Script/VantoroSDK");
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
	PluginFrameSeconds.Add(CurrentPluginSeconds);
	WholeFrameSeconds.Add(FrameSeconds);
	CurrentPluginSeconds = 0.0;
}

bool FPluginFrameShare::IsPluginWork(const UObject* Object)
{
	if (!Object)
	{
		return false;
	}
	// A component counts for the plug-in when its class is the plug-in's or its owner is one of the plug-in's
	// actors (the banner's widget component draws the plug-in's pages).
	const UClass* Class = Object->GetClass();
	if (const UActorComponent* Component = Cast<UActorComponent>(Object))
	{
		if (IsPluginWork(Component->GetOwner()))
		{
			return true;
		}
	}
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

FFrameTimeFigures FPluginFrameShare::Figures(TArray<double> Seconds)
{
	FFrameTimeFigures Result;
	Result.Frames = Seconds.Num();
	if (Seconds.IsEmpty())
	{
		return Result;
	}
	std::sort(Seconds.GetData(), Seconds.GetData() + Seconds.Num());
	// Nearest rank: the smallest value that at least the given share of the frames does not exceed.
	const auto Rank = [&Seconds](double Share)
	{
		const int32 Index = static_cast<int32>(std::ceil(Share * Seconds.Num())) - 1;
		return Seconds[FMath::Clamp(Index, 0, Seconds.Num() - 1)] * 1000.0;
	};
	Result.MedianMs = Rank(0.5);
	Result.P99Ms = Rank(0.99);
	Result.MaxMs = Seconds.Last() * 1000.0;
	return Result;
}
