#pragma once

#include "CoreMinimal.h"
#include "PluginFrameShare.h"
#include "QuitRequest.h"
#include "ShowcaseLevel.h"
#include "ShowcaseOptions.h"
#include "ShowcaseRoad.h"

/** One ad place as the game ran it. */
struct FShowcasePlaceRecord
{
	FShowcaseAdPlace Place;
	bool bInLevel = false;
	/** Why the place is not in the level. */
	FString LeftOutBecause;
	FString PlacementId;
};

/** What the game itself saw of a run; the service's side is read back afterwards. */
struct FShowcaseGameRecord
{
	TArray<FShowcasePlaceRecord> Places;
	TArray<FShowcaseViewSpan> ViewSpans;
	TArray<FVector2D> WalkPath;
	TArray<FString> RoadEvents;
	bool bLoggedIn = false;
	bool bRememberedUser = false;
	FString UserEmail;
	bool bReportTaken = false;
	int32 Interactions = 0;
	int32 SnippetIntervalMs = 0;
	int32 RequestsStarted = 0;
	/** Requests without a usable answer, and the module's own failure messages, each with its count. */
	TArray<FString> Failures;
	FFrameTimeFigures PluginShare;
	FFrameTimeFigures WholeFrame;
	/** The game time played: the options' unless a signal ended play early. */
	double GameSeconds = 0.0;
	/** The signal that ended play early; empty when play ran its time. */
	FString StoppedBy;
	/** Game time spent loading (logging in, the first serves) before play began. */
	double LoadingSeconds = 0.0;
	double RealSeconds = 0.0;
};

/**
 * Plays the showcase's level for the options' game time, or until Quit is requested, and returns what the game saw.
 */
FShowcaseGameRecord RunShowcaseGame(const FShowcaseOptions& Options, const FShowcaseRoadSettings& RoadSettings,
									const FQuitRequest& Quit);
