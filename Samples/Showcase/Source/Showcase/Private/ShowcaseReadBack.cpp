/*
 * Turns the game's record into a result and, given the service's JSON dump, adds what the service
 * stored. FromGame copies the game's figures and makes one ad per place. MakeShowcaseResult then
 * links served views to those ads by placement id and files each signed report's samples under
 * their ads, counting duplicates, unknown views and samples outside the game's view spans. It then
 * derives per-ad means and, last, counts claims, logins and failed requests. The helpers read JSON
 * fields and give NaN, nullptr or an empty string where a field is missing.
 */
#include "ShowcaseReadBack.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <cmath>
#include <limits>

namespace
{
/** Sample times may sit up to a frame and a bit outside the span the game recorded at the end of its frames. */
const int64 SpanToleranceMs = 50;

// Ads come out in the order of Game.Places, so an ad's index is also its place's; the figures read
// back later keep their defaults here.
FShowcaseResult FromGame(const FShowcaseGameRecord& Game)
{
	FShowcaseResult Result;
	Result.GameSeconds = Game.GameSeconds;
	Result.StoppedBy = Game.StoppedBy;
	Result.LoadingSeconds = Game.LoadingSeconds;
	Result.RealSeconds = Game.RealSeconds;
	Result.UserEmail = Game.UserEmail;
	Result.bRememberedUser = Game.bRememberedUser;
	Result.bLoggedIn = Game.bLoggedIn;
	Result.WalkPath = Game.WalkPath;
	Result.SnippetIntervalMs = Game.SnippetIntervalMs;
	Result.FailedRequests = Game.Failures;
	Result.RequestsStarted = Game.RequestsStarted;
	Result.Interactions = Game.Interactions;
	Result.bReportTaken = Game.bReportTaken;
	Result.RoadEvents = Game.RoadEvents;
	Result.FrameFigures.Frames = Game.PluginShare.Frames;
	Result.FrameFigures.PluginMedianMs = Game.PluginShare.MedianMs;
	Result.FrameFigures.PluginP99Ms = Game.PluginShare.P99Ms;
	Result.FrameFigures.PluginMaxMs = Game.PluginShare.MaxMs;
	Result.FrameFigures.FrameMedianMs = Game.WholeFrame.MedianMs;
	Result.FrameFigures.FrameP99Ms = Game.WholeFrame.P99Ms;
	for (const FShowcasePlaceRecord& Place : Game.Places)
	{
		FShowcaseAdResult& Ad = Result.Ads[Result.Ads.AddDefaulted()];
		Ad.Name = Place.Place.Name;
		Ad.Kind = Place.Place.Kind;
		Ad.Location = Place.Place.Location;
		Ad.bInLevel = Place.bInLevel;
		Ad.bTracked = Place.Place.bTracked;
		Ad.PlacementId = Place.PlacementId;
		// NaN until samples with an angle are read, so an ad without any shows no mean angle
		// rather than zero.
		Ad.MeanAngle = std::numeric_limits<double>::quiet_NaN();
		if (!Place.bInLevel)
		{
			// Lists each place left out of the level as "name (kind): reason", with the kind from
			// LexToString.
			Result.LeftOut.Add(FString::Printf(TEXT("%s (%s): %s"), *Place.Place.Name, LexToString(Place.Place.Kind),
											   *Place.LeftOutBecause));
		}
	}
	return Result;
}

// Missing and null fields give NaN and numbers pass as they are; strings go through Atod, so
// "12.5" reads 12.5 and text that is no number reads 0.
double ReadDecimal(const TSharedPtr<FJsonValue>& Value)
{
	if (!Value.IsValid() || Value->IsNull())
	{
		return std::numeric_limits<double>::quiet_NaN();
	}
	FString Text;
	double Number = 0.0;
	if (Value->TryGetNumber(Number))
	{
		return Number;
	}
	return Value->TryGetString(Text) ? FCString::Atod(*Text) : std::numeric_limits<double>::quiet_NaN();
}

// nullptr when the object is invalid or the field is absent or no array, so each caller tests it
// before looping.
const TArray<TSharedPtr<FJsonValue>>* Array(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
{
	const TArray<TSharedPtr<FJsonValue>>* Found = nullptr;
	return Object.IsValid() && Object->TryGetArrayField(Name, Found) ? Found : nullptr;
}

FString String(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
{
	FString Value;
	if (Object.IsValid())
	{
		Object->TryGetStringField(Name, Value);
	}
	return Value;
}
} // namespace

FShowcaseResult MakeShowcaseResultWithoutReadBack(const FShowcaseGameRecord& Game, const FString& Why)
{
	FShowcaseResult Result = FromGame(Game);
	Result.ReadBackProblem = Why;
	return Result;
}

FShowcaseResult MakeShowcaseResult(const FShowcaseGameRecord& Game, const FString& DumpJson)
{
	FShowcaseResult Result = FromGame(Game);
	TSharedPtr<FJsonObject> Dump;
	// A dump that does not parse, or parses to something other than an object, leaves the game's
	// figures alone with the problem noted.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(DumpJson), Dump) || !Dump.IsValid())
	{
		Result.ReadBackProblem = TEXT("the service's dump is no JSON object");
		return Result;
	}
	Result.bReadBack = true;

	// Views by id (without case, as the service keeps them), each with the ad place it was served for.
	TMap<FString, int32> ViewToAd;
	if (const TArray<TSharedPtr<FJsonValue>>* Serves = Array(Dump, TEXT("serves")))
	{
		for (const TSharedPtr<FJsonValue>& Value : *Serves)
		{
			// A serve whose placement id matches no ad is skipped; two serves of one view leave
			// the later ad in ViewToAd.
			const TSharedPtr<FJsonObject> Serve = Value->AsObject();
			const FString Placement = String(Serve, TEXT("placement_id"));
			const int32 AdIndex =
				Result.Ads.IndexOfByPredicate([&Placement](const FShowcaseAdResult& Ad)
											  { return Ad.PlacementId.Equals(Placement, ESearchCase::IgnoreCase); });
			if (AdIndex == INDEX_NONE)
			{
				continue;
			}
			FShowcaseAdResult& Ad = Result.Ads[AdIndex];
			const FString View = String(Serve, TEXT("view_id"));
			Ad.ViewIds.Add(View);
			Ad.Shown.Add(
				FString::Printf(TEXT("%s (%s)"), *String(Serve, TEXT("item_id")), *String(Serve, TEXT("shown"))));
			ViewToAd.Add(View.ToLower(), AdIndex);
		}
	}

	// The spans in which the game showed each view.
	TMap<FString, TArray<const FShowcaseViewSpan*>> SpansByView;
	for (const FShowcaseViewSpan& Span : Game.ViewSpans)
	{
		// Points into Game.ViewSpans, which lives for the whole call; a view shown in several
		// spans keeps them all.
		SpansByView.FindOrAdd(Span.ViewId.ToLower()).Add(&Span);
	}

	TMap<FString, TSet<int64>> SampleTimesByView;
	if (const TArray<TSharedPtr<FJsonValue>>* Reports = Array(Dump, TEXT("engagement_reports")))
	{
		for (const TSharedPtr<FJsonValue>& ReportValue : *Reports)
		{
			const TSharedPtr<FJsonObject> Report = ReportValue->AsObject();
			bool bValid = false;
			// A report without signature_valid counts as refused, and its samples are not read.
			Report->TryGetBoolField(TEXT("signature_valid"), bValid);
			++(bValid ? Result.ReportsAccepted : Result.ReportsRefused);
			if (!bValid)
			{
				continue;
			}
			double Repeated = 0.0;
			Report->TryGetNumberField(TEXT("repeated_samples"), Repeated);
			Result.ReceivedAgainSamples += static_cast<int32>(Repeated);
			const TArray<TSharedPtr<FJsonValue>>* Records = Array(Report, TEXT("records"));
			for (int32 RecordIndex = 0; Records && RecordIndex < Records->Num(); ++RecordIndex)
			{
				const TSharedPtr<FJsonObject> Record = (*Records)[RecordIndex]->AsObject();
				const FString View = String(Record, TEXT("view_id")).ToLower();
				// The service flags records under views it never served; such samples count as under unknown views.
				bool bKnownView = true;
				// A record without the flag counts as known, but its view must still be one the
				// dump served.
				Record->TryGetBoolField(TEXT("known_view"), bKnownView);
				const int32* AdIndex = bKnownView ? ViewToAd.Find(View) : nullptr;
				const TArray<TSharedPtr<FJsonValue>>* Samples = Array(Record, TEXT("samples"));
				for (int32 SampleIndex = 0; Samples && SampleIndex < Samples->Num(); ++SampleIndex)
				{
					const TSharedPtr<FJsonObject> SampleObject = (*Samples)[SampleIndex]->AsObject();
					FShowcaseSample Sample;
					double Time = 0.0;
					SampleObject->TryGetNumberField(TEXT("time_in_milliseconds"), Time);
					// Times are truncated to whole milliseconds; a missing time reads 0.
					Sample.TimeMs = static_cast<int64>(Time);
					Sample.Coverage = ReadDecimal(SampleObject->TryGetField(TEXT("screen_coverage_percentage")));
					Sample.Angle = ReadDecimal(SampleObject->TryGetField(TEXT("angle_view")));

					bool bAlreadyIn = false;
					// The duplicate check comes before the view check, so a repeated sample under
					// an unknown view counts as stored twice, not as unknown.
					SampleTimesByView.FindOrAdd(View).Add(Sample.TimeMs, &bAlreadyIn);
					if (bAlreadyIn)
					{
						++Result.StoredTwiceSamples;
						continue;
					}
					if (!AdIndex)
					{
						++Result.UnknownViewSamples;
						continue;
					}
					const TArray<const FShowcaseViewSpan*>* Spans = SpansByView.Find(View);
					// A span from 1000 to 2000 ms takes samples from 950 to 2050 ms. A view the
					// game never showed has no spans, so all its samples are misplaced; misplaced
					// samples still go to their ad.
					const bool bInSpan = Spans && Spans->ContainsByPredicate(
													  [&Sample](const FShowcaseViewSpan* Span) {
														  return Sample.TimeMs >= Span->FromMs - SpanToleranceMs &&
																 Sample.TimeMs <= Span->ToMs + SpanToleranceMs;
													  });
					Result.MisplacedSamples += bInSpan ? 0 : 1;
					Result.Ads[*AdIndex].Samples.Add(Sample);
				}
			}
		}
	}

	for (FShowcaseAdResult& Ad : Result.Ads)
	{
		double CoverageSum = 0.0;
		double AngleSum = 0.0;
		int32 Angles = 0;
		for (const FShowcaseSample& Sample : Ad.Samples)
		{
			CoverageSum += Sample.Coverage;
			Ad.PeakCoverage = FMath::Max(Ad.PeakCoverage, Sample.Coverage);
			if (!std::isnan(Sample.Angle))
			{
				AngleSum += Sample.Angle;
				++Angles;
			}
		}
		// An ad without samples gets a mean coverage of 0, and its peak keeps its starting value.
		Ad.MeanCoverage = Ad.Samples.IsEmpty() ? 0.0 : CoverageSum / Ad.Samples.Num();
		Ad.MeanAngle = Angles > 0 ? AngleSum / Angles : std::numeric_limits<double>::quiet_NaN();
		// Each sample stands for one snippet interval: 40 samples at 250 ms give 10 seconds in
		// view.
		Ad.SecondsInView = Ad.Samples.Num() * Game.SnippetIntervalMs / 1000.0;
	}

	if (const TArray<TSharedPtr<FJsonValue>>* Claims = Array(Dump, TEXT("offer_claims")))
	{
		for (const TSharedPtr<FJsonValue>& Claim : *Claims)
		{
			Result.OfferClaims.Add(String(Claim->AsObject(), TEXT("ad_offer_id")));
		}
		// The count covers every claim, including any without an offer id.
		Result.OffersClaimed = Claims->Num();
	}
	if (const TArray<TSharedPtr<FJsonValue>>* Logins = Array(Dump, TEXT("logins")))
	{
		for (const TSharedPtr<FJsonValue>& Login : *Logins)
		{
			bool bSucceeded = false;
			// A login without the succeeded field counts as refused.
			Login->AsObject()->TryGetBoolField(TEXT("succeeded"), bSucceeded);
			++(bSucceeded ? Result.LoginsSucceeded : Result.LoginsRefused);
		}
	}
	TMap<FString, int32> Faults;
	if (const TArray<TSharedPtr<FJsonValue>>* Requests = Array(Dump, TEXT("requests")))
	{
		for (const TSharedPtr<FJsonValue>& Value : *Requests)
		{
			const TSharedPtr<FJsonObject> Request = Value->AsObject();
			const FString Fault = String(Request, TEXT("fault"));
			const FString Outcome = String(Request, TEXT("outcome"));
			double Status = 0.0;
			Request->TryGetNumberField(TEXT("status"), Status);
			// A request is left out only with no fault, a status under 400 (a missing status reads
			// 0) and an outcome that is empty or "ok".
			if (Fault.IsEmpty() && Status < 400.0 && (Outcome.IsEmpty() || Outcome == TEXT("ok")))
			{
				continue;
			}
			FString What = String(Request, TEXT("operation"));
			What = What.IsEmpty() ? String(Request, TEXT("path")) : What;
			const FString Why = !Fault.IsEmpty() ? TEXT("fault ") + Fault
												 : FString::Printf(TEXT("%d %s"), static_cast<int32>(Status), *Outcome);
			// A fault wins over status and outcome. Two requests of operation Q with status 500
			// and outcome "error" share the key "Q: 500 error" and come out as "2 x Q: 500 error".
			++Faults.FindOrAdd(FString::Printf(TEXT("%s: %s"), *What, *Why));
		}
	}
	for (const auto& Pair : Faults)
	{
		Result.ServiceFaults.Add(FString::Printf(TEXT("%d x %s"), Pair.Value, *Pair.Key));
	}
	return Result;
}
