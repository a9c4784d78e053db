/*
 * Turns a finished showcase result into three forms: a plain-text summary for the terminal, a
 * pretty-printed JSON report and a list of problem sentences. All three only read the same
 * FShowcaseResult, so they can be called in any order. The summary table skips ads that are not in
 * the level and lists them by name instead, while the JSON keeps every ad with its inLevel flag.
 * The problem check is relaxed when faults were injected on purpose, and it stops early when
 * nothing was read back from the service.
 */
#include "ShowcaseReport.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <cmath>

namespace
{
// JSON has no NaN, so a NaN value becomes null and any other value becomes a number; the angles go
// through here because they may be NaN.
TSharedPtr<FJsonValue> Number(double Value)
{
	return std::isnan(Value) ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>())
							 : TSharedPtr<FJsonValue>(MakeShared<FJsonValueNumber>(Value));
}

// Wraps each string as a JSON string value in the same order; an empty input gives an empty array.
TArray<TSharedPtr<FJsonValue>> Strings(const TArray<FString>& Values)
{
	TArray<TSharedPtr<FJsonValue>> Array;
	for (const FString& Value : Values)
	{
		Array.Add(MakeShared<FJsonValueString>(Value));
	}
	return Array;
}

/** Each served item once, in first-served order, with how often it was served when more than once. */
FString DescribeShown(const TArray<FString>& Shown)
{
	TArray<FString> Items;
	TMap<FString, int32> Counts;
	for (const FString& Item : Shown)
	{
		// FindOrAdd starts a new key at 0, so the pre-increment yields 1 only the first time an
		// item is seen; Items thus keeps first-served order, which the map alone would not.
		// Example: {"A","B","A","A"} gives "A x3, B".
		if (++Counts.FindOrAdd(Item) == 1)
		{
			Items.Add(Item);
		}
	}
	FString Text;
	for (const FString& Item : Items)
	{
		// The separator is added only once Text holds something, so an empty Shown list gives an
		// empty string.
		Text += (Text.IsEmpty() ? FString() : FString(TEXT(", "))) + Item;
		if (Counts[Item] > 1)
		{
			Text += FString::Printf(TEXT(" x%d"), Counts[Item]);
		}
	}
	return Text;
}

// NaN prints as "-" so the table column still holds a value; Digits sets the precision through
// %.*f, e.g. Decimal(3.14159, 2) gives "3.14".
FString Decimal(double Value, int32 Digits = 1)
{
	return std::isnan(Value) ? FString(TEXT("-")) : FString::Printf(TEXT("%.*f"), Digits, Value);
}
} // namespace

FString MakeShowcaseSummary(const FShowcaseResult& Result)
{
	FString Text;
	// Each call appends one line plus a newline to Text, which is captured by reference so that
	// all lines accumulate there.
	const auto Line = [&Text](const FString& Part) { Text += Part + TEXT("\n"); };
	Line(TEXT(""));
	Line(TEXT("==== VantoroSDK showcase: summary ===="));
	// The last two %s are joined into one phrase, for example "the local ad service at " followed
	// by the endpoint.
	Line(FString::Printf(TEXT("Played %.1f s of game time after %.1f s of loading, in %.1f s of real time (%s), "
							  "against %s%s."),
						 Result.GameSeconds, Result.LoadingSeconds, Result.RealSeconds,
						 Result.bRealtime ? TEXT("wall clock") : TEXT("fast fixed steps"),
						 Result.bLocalService ? TEXT("the local ad service at ") : TEXT("the service at "),
						 *Result.Endpoint));
	if (!Result.StoppedBy.IsEmpty())
	{
		Line(FString::Printf(TEXT("Play was ended early by %s."), *Result.StoppedBy));
	}
	if (Result.Faults > 0.0)
	{
		// Faults is a share from 0 to 1, so 0.25 prints as "25 %"; %.0f rounds to whole percent.
		Line(FString::Printf(TEXT("The local service failed %.0f %% of its requests on purpose."),
							 Result.Faults * 100.0));
	}
	Line(FString::Printf(TEXT("User: %s, %s, %s."), Result.UserEmail.IsEmpty() ? TEXT("(none)") : *Result.UserEmail,
						 Result.bRememberedUser ? TEXT("remembered from the last run")
												: TEXT("logged in for the first time"),
						 Result.bLoggedIn ? TEXT("logged in") : TEXT("NOT logged in")));
	if (!Result.SaveGamePath.IsEmpty())
	{
		Line(FString::Printf(TEXT("Remembered password in %s: %s."), *Result.SaveGamePath,
							 Result.bPasswordSealed ? TEXT("sealed") : TEXT("READABLE")));
	}
	// An interval of zero or less is read as "no configuration received".
	Line(Result.SnippetIntervalMs > 0
			 ? FString::Printf(TEXT("Advertisement configuration received: a measurement every %d ms."),
							   Result.SnippetIntervalMs)
			 : FString(TEXT("Advertisement configuration NOT received: the plug-in measures nothing without it.")));
	if (!Result.bReadBack)
	{
		Line(FString::Printf(TEXT("Nothing read back from the service: %s."), *Result.ReadBackProblem));
	}
	Line(TEXT(""));
	// The header widths match the row format below: "in view" is %8s here and %7.1f plus "s"
	// there, and each percentage column is %9s here and %8s plus "%" there, so the columns line
	// up.
	Line(FString::Printf(TEXT("%-15s %-20s %-14s %7s %8s %9s %9s %8s  %s"), TEXT("ad"), TEXT("kind"), TEXT("placement"),
						 TEXT("samples"), TEXT("in view"), TEXT("coverage"), TEXT("peak"), TEXT("angle"),
						 TEXT("shown")));
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		// Ads outside the level are left out of the table; the LeftOut lines below name them
		// instead.
		if (!Ad.bInLevel)
		{
			continue;
		}
		// Coverage values print with two decimals and the angle with one; NaN shows as "-". The
		// last column uses DescribeShown, e.g. "A x3, B".
		Line(FString::Printf(TEXT("%-15s %-20s %-14s %7d %7.1fs %8s%% %8s%% %8s  %s"), *Ad.Name, LexToString(Ad.Kind),
							 *Ad.PlacementId, Ad.Samples.Num(), Ad.SecondsInView, *Decimal(Ad.MeanCoverage, 2),
							 *Decimal(Ad.PeakCoverage, 2), *Decimal(Ad.MeanAngle), *DescribeShown(Ad.Shown)));
	}
	for (const FString& LeftOut : Result.LeftOut)
	{
		Line(TEXT("Not in the level: ") + LeftOut);
	}
	Line(TEXT(""));
	Line(FString::Printf(
		TEXT("Engagement reports: %d accepted with a valid signature, %d refused; the game's buffer %s."),
		Result.ReportsAccepted, Result.ReportsRefused,
		Result.bReportTaken ? TEXT("was taken") : TEXT("was NOT taken")));
	Line(FString::Printf(TEXT("Samples stored twice: %d; received again, which the service ignored: %d; outside "
							  "their view's time on screen: %d; under unknown views: %d."),
						 Result.StoredTwiceSamples, Result.ReceivedAgainSamples, Result.MisplacedSamples,
						 Result.UnknownViewSamples));
	// The colon and the joined offer ids appear only when OfferClaims is non-empty; otherwise the
	// count is followed straight by the parenthesis.
	Line(FString::Printf(TEXT("Offers claimed: %d%s%s (after %d interactions)."), Result.OffersClaimed,
						 Result.OfferClaims.IsEmpty() ? TEXT("") : TEXT(": "),
						 *FString::Join(Result.OfferClaims, TEXT(", ")), Result.Interactions));
	Line(FString::Printf(TEXT("Logins at the service: %d succeeded, %d refused."), Result.LoginsSucceeded,
						 Result.LoginsRefused));
	// With failures, the line ends after the colon and each failure follows on its own indented
	// line.
	Line(FString::Printf(TEXT("Requests the game started: %d. Failed as the game saw them: %s"), Result.RequestsStarted,
						 Result.FailedRequests.IsEmpty() ? TEXT("none.") : TEXT("")));
	for (const FString& Failure : Result.FailedRequests)
	{
		Line(TEXT("  ") + Failure);
	}
	// The service's own fault list is printed only when the service was read back.
	if (Result.bReadBack)
	{
		Line(FString::Printf(TEXT("Failed or refused as the service logged them: %s"),
							 Result.ServiceFaults.IsEmpty() ? TEXT("none.") : TEXT("")));
		for (const FString& Fault : Result.ServiceFaults)
		{
			Line(TEXT("  ") + Fault);
		}
	}
	const FShowcaseFrameFigures& Frames = Result.FrameFigures;
	// Plug-in figures are its share of each frame's real time; the whole-frame figures give the
	// scale to compare them against.
	Line(FString::Printf(TEXT("Plug-in's share of a frame over %d frames: median %.3f ms, 99th percentile %.3f ms, "
							  "most %.3f ms (whole frame: median %.3f ms, 99th percentile %.3f ms)."),
						 Frames.Frames, Frames.PluginMedianMs, Frames.PluginP99Ms, Frames.PluginMaxMs,
						 Frames.FrameMedianMs, Frames.FrameP99Ms));
	return Text;
}

FString MakeShowcaseReportJson(const FShowcaseResult& Result)
{
	// Builds a tree of shared JSON objects: scalar fields at the root, then nested "user", "ads",
	// "engagementReports", "offers", "requests" and "frameTimes" objects and a "road" array.
	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetNumberField(TEXT("gameSeconds"), Result.GameSeconds);
	Root->SetStringField(TEXT("stoppedBy"), Result.StoppedBy);
	Root->SetNumberField(TEXT("loadingSeconds"), Result.LoadingSeconds);
	Root->SetNumberField(TEXT("realSeconds"), Result.RealSeconds);
	Root->SetBoolField(TEXT("realtime"), Result.bRealtime);
	Root->SetStringField(TEXT("endpoint"), Result.Endpoint);
	Root->SetBoolField(TEXT("localService"), Result.bLocalService);
	Root->SetNumberField(TEXT("faults"), Result.Faults);
	Root->SetBoolField(TEXT("readBack"), Result.bReadBack);
	Root->SetNumberField(TEXT("snippetIntervalMs"), Result.SnippetIntervalMs);
	Root->SetStringField(TEXT("readBackProblem"), Result.ReadBackProblem);

	const TSharedRef<FJsonObject> User = MakeShared<FJsonObject>();
	User->SetStringField(TEXT("email"), Result.UserEmail);
	User->SetBoolField(TEXT("remembered"), Result.bRememberedUser);
	User->SetBoolField(TEXT("loggedIn"), Result.bLoggedIn);
	User->SetStringField(TEXT("saveGame"), Result.SaveGamePath);
	User->SetBoolField(TEXT("passwordSealed"), Result.bPasswordSealed);
	Root->SetObjectField(TEXT("user"), User);

	TArray<TSharedPtr<FJsonValue>> Ads;
	// Unlike the summary, every ad is written here, whether in the level or not.
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("name"), Ad.Name);
		Object->SetStringField(TEXT("kind"), LexToString(Ad.Kind));
		Object->SetStringField(TEXT("placementId"), Ad.PlacementId);
		Object->SetBoolField(TEXT("inLevel"), Ad.bInLevel);
		Object->SetBoolField(TEXT("tracked"), Ad.bTracked);
		Object->SetArrayField(TEXT("shown"), Strings(Ad.Shown));
		Object->SetArrayField(TEXT("viewIds"), Strings(Ad.ViewIds));
		// Only the count goes here; the full series follows under "coverageOverTime".
		Object->SetNumberField(TEXT("samples"), Ad.Samples.Num());
		Object->SetNumberField(TEXT("secondsInView"), Ad.SecondsInView);
		Object->SetNumberField(TEXT("meanCoverage"), Ad.MeanCoverage);
		Object->SetNumberField(TEXT("peakCoverage"), Ad.PeakCoverage);
		Object->SetField(TEXT("meanAngle"), Number(Ad.MeanAngle));
		TArray<TSharedPtr<FJsonValue>> Series;
		for (const FShowcaseSample& Sample : Ad.Samples)
		{
			// Each point is a three-element array [timeMs, coverage, angle]; the angle may be null
			// through Number, and TimeMs is cast because JSON numbers are doubles.
			TArray<TSharedPtr<FJsonValue>> Point = {MakeShared<FJsonValueNumber>(static_cast<double>(Sample.TimeMs)),
													MakeShared<FJsonValueNumber>(Sample.Coverage),
													Number(Sample.Angle)};
			Series.Add(MakeShared<FJsonValueArray>(Point));
		}
		Object->SetArrayField(TEXT("coverageOverTime"), Series);
		Ads.Add(MakeShared<FJsonValueObject>(Object));
	}
	Root->SetArrayField(TEXT("ads"), Ads);
	Root->SetArrayField(TEXT("leftOut"), Strings(Result.LeftOut));

	const TSharedRef<FJsonObject> Report = MakeShared<FJsonObject>();
	Report->SetNumberField(TEXT("accepted"), Result.ReportsAccepted);
	Report->SetNumberField(TEXT("refused"), Result.ReportsRefused);
	Report->SetBoolField(TEXT("takenFromTheGamesBuffer"), Result.bReportTaken);
	Report->SetNumberField(TEXT("storedTwiceSamples"), Result.StoredTwiceSamples);
	Report->SetNumberField(TEXT("receivedAgainSamples"), Result.ReceivedAgainSamples);
	Report->SetNumberField(TEXT("misplacedSamples"), Result.MisplacedSamples);
	Report->SetNumberField(TEXT("unknownViewSamples"), Result.UnknownViewSamples);
	Root->SetObjectField(TEXT("engagementReports"), Report);

	const TSharedRef<FJsonObject> Offers = MakeShared<FJsonObject>();
	Offers->SetNumberField(TEXT("claimed"), Result.OffersClaimed);
	Offers->SetArrayField(TEXT("offerIds"), Strings(Result.OfferClaims));
	Offers->SetNumberField(TEXT("interactions"), Result.Interactions);
	Root->SetObjectField(TEXT("offers"), Offers);

	const TSharedRef<FJsonObject> Requests = MakeShared<FJsonObject>();
	Requests->SetNumberField(TEXT("started"), Result.RequestsStarted);
	Requests->SetArrayField(TEXT("failedAsTheGameSaw"), Strings(Result.FailedRequests));
	Requests->SetArrayField(TEXT("failedAsTheServiceLogged"), Strings(Result.ServiceFaults));
	Requests->SetNumberField(TEXT("loginsSucceeded"), Result.LoginsSucceeded);
	Requests->SetNumberField(TEXT("loginsRefused"), Result.LoginsRefused);
	Root->SetObjectField(TEXT("requests"), Requests);

	const TSharedRef<FJsonObject> Frames = MakeShared<FJsonObject>();
	Frames->SetNumberField(TEXT("frames"), Result.FrameFigures.Frames);
	Frames->SetNumberField(TEXT("pluginMedianMs"), Result.FrameFigures.PluginMedianMs);
	Frames->SetNumberField(TEXT("pluginP99Ms"), Result.FrameFigures.PluginP99Ms);
	Frames->SetNumberField(TEXT("pluginMaxMs"), Result.FrameFigures.PluginMaxMs);
	Frames->SetNumberField(TEXT("frameMedianMs"), Result.FrameFigures.FrameMedianMs);
	Frames->SetNumberField(TEXT("frameP99Ms"), Result.FrameFigures.FrameP99Ms);
	Root->SetObjectField(TEXT("frameTimes"), Frames);
	Root->SetArrayField(TEXT("road"), Strings(Result.RoadEvents));

	FString Json;
	// The pretty policy writes indented output straight into Json, which Serialize fills before it
	// is returned.
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Json);
	FJsonSerializer::Serialize(Root, Writer);
	return Json;
}

TArray<FString> FindShowcaseProblems(const FShowcaseResult& Result)
{
	// Each entry is one lower-case sentence; an empty result means the run shows no problem.
	TArray<FString> Problems;
	if (!Result.StoppedBy.IsEmpty())
	{
		Problems.Add(FString::Printf(TEXT("play was ended early by %s"), *Result.StoppedBy));
	}
	if (Result.StoredTwiceSamples > 0)
	{
		Problems.Add(FString::Printf(TEXT("%d samples were stored more than once"), Result.StoredTwiceSamples));
	}
	if (Result.MisplacedSamples > 0 || Result.UnknownViewSamples > 0)
	{
		Problems.Add(
			FString::Printf(TEXT("%d samples lie outside their view's time on screen, %d are under unknown views"),
							Result.MisplacedSamples, Result.UnknownViewSamples));
	}
	// The password check applies only when a save-game path was recorded.
	if (!Result.SaveGamePath.IsEmpty() && !Result.bPasswordSealed)
	{
		Problems.Add(TEXT("the remembered password is readable in the save game"));
	}
	// Requests that fail on purpose are asked again, so even then every tracked ad ends up measured.
	const bool bFaultRun = Result.Faults > 0.0;
	// A missing login counts as a problem only when no faults were injected.
	if (!bFaultRun && !Result.bLoggedIn)
	{
		Problems.Add(TEXT("the user is not logged in"));
	}
	// Every check below depends on the service being read back; without that, only the problems
	// found so far are returned.
	if (!Result.bReadBack)
	{
		return Problems;
	}
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		// The else-if means an unserved in-level ad in a clean run is reported once as never
		// served and not also as having no sample. In a fault run, an unserved ad that is tracked
		// and has no samples is reported as having no sample instead.
		if (Ad.bInLevel && Ad.ViewIds.IsEmpty() && !bFaultRun)
		{
			Problems.Add(FString::Printf(TEXT("%s was never served"), *Ad.Name));
		}
		else if (Ad.bInLevel && Ad.bTracked && Ad.Samples.IsEmpty())
		{
			Problems.Add(FString::Printf(TEXT("%s has no sample"), *Ad.Name));
		}
	}
	// In a fault run, refused reports and samples received again are not counted as problems.
	if (bFaultRun)
	{
		return Problems;
	}
	// A clean run needs at least one accepted report and no refused one; for example, 3 accepted
	// and 1 refused is still reported.
	if (Result.ReportsAccepted == 0 || Result.ReportsRefused > 0)
	{
		Problems.Add(FString::Printf(TEXT("engagement reports: %d accepted, %d refused"), Result.ReportsAccepted,
									 Result.ReportsRefused));
	}
	// Every report is answered when nothing fails, so none is sent again and no sample arrives twice.
	if (Result.ReceivedAgainSamples > 0)
	{
		Problems.Add(FString::Printf(TEXT("%d samples reached the service again, though no answer was lost"),
									 Result.ReceivedAgainSamples));
	}
	return Problems;
}
