#pragma once

#include "CoreMinimal.h"
#include "ShowcaseLevel.h"

/** One exposure sample as the service stored it. */
struct FShowcaseSample
{
	int64 TimeMs = 0;
	double Coverage = 0.0;
	/** Banners only; NaN for branded objects. */
	double Angle = 0.0;
};

/** One ad place's outcome, as read back from the service. */
struct FShowcaseAdResult
{
	FString Name;
	EShowcaseAdKind Kind = EShowcaseAdKind::PlaneBanner;
	FString PlacementId;
	FVector Location;
	/** Whether the level holds the place: a kind whose actor class the plug-in lacks is left out. */
	bool bInLevel = false;
	/** Whether the plug-in measures what this place shows. */
	bool bTracked = true;
	/** What the service served for it, one entry per serve ("image ad-1 (PNG)", "video ad-3", ...). */
	TArray<FString> Shown;
	/** The views served for it, in serve order. */
	TArray<FString> ViewIds;
	TArray<FShowcaseSample> Samples;
	/** Samples times the advertisement configuration's interval. */
	double SecondsInView = 0.0;
	double MeanCoverage = 0.0;
	double PeakCoverage = 0.0;
	/** NaN when no sample carries an angle. */
	double MeanAngle = 0.0;
};

/** Frame time figures in milliseconds. */
struct FShowcaseFrameFigures
{
	int32 Frames = 0;
	double PluginMedianMs = 0.0;
	double PluginP99Ms = 0.0;
	double PluginMaxMs = 0.0;
	double FrameMedianMs = 0.0;
	double FrameP99Ms = 0.0;
};

/** Everything the showcase reports about one run. */
struct FShowcaseResult
{
	double GameSeconds = 0.0;
	/** The signal that ended play early; empty when play ran its time. */
	FString StoppedBy;
	double LoadingSeconds = 0.0;
	double RealSeconds = 0.0;
	bool bRealtime = false;
	FString Endpoint;
	bool bLocalService = false;
	double Faults = 0.0;

	FString UserEmail;
	bool bRememberedUser = false;
	bool bLoggedIn = false;

	TArray<FShowcaseAdResult> Ads;
	/** Ad kinds the level could not hold, with the reason. */
	TArray<FString> LeftOut;

	int32 OffersClaimed = 0;
	TArray<FString> OfferClaims;

	/** Engagement reports the service accepted with a valid signature, and those it refused. */
	int32 ReportsAccepted = 0;
	int32 ReportsRefused = 0;
	/** Samples that the service stored more than once for one view and time, by one report or by several. */
	int32 StoredTwiceSamples = 0;
	/**
	 * Samples the service received again and ignored, as it counted them per report: a report whose answer was lost
	 * is sent again, which only a fault run provokes; otherwise the game sent records twice.
	 */
	int32 ReceivedAgainSamples = 0;
	/** Samples whose time lies outside every stretch in which the game showed their view. */
	int32 MisplacedSamples = 0;
	/** Samples under a view the service never served. */
	int32 UnknownViewSamples = 0;
	/** Whether the figures were read back from the service (only the local service can be). */
	bool bReadBack = false;
	FString ReadBackProblem;
	int32 LoginsSucceeded = 0;
	int32 LoginsRefused = 0;
	/** The game's own side: requests started, interactions, whether the report left its buffer. */
	int32 RequestsStarted = 0;
	int32 Interactions = 0;
	bool bReportTaken = false;
	TArray<FString> RoadEvents;

	/** Requests the game saw fail, by kind ("Request Failed", log lines), and what the service said it broke. */
	TArray<FString> FailedRequests;
	TArray<FString> ServiceFaults;

	/** The player's positions seen from above, for the map. */
	TArray<FVector2D> WalkPath;
	int32 SnippetIntervalMs = 0;

	FShowcaseFrameFigures FrameFigures;
	FString SaveGamePath;
	/** Whether the remembered password is absent from the save file in every form checked. */
	bool bPasswordSealed = false;
};
