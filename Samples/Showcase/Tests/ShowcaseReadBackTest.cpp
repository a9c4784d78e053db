/*
 * Builds a game record for the level's six places and a hand-written service dump, then checks how
 * MakeShowcaseResult joins them. The tests cover per-ad samples taken once each under their views,
 * case-insensitive id matching, the run-wide counters and what FindShowcaseProblems reports with
 * and without faults. They also check that the counters survive into report.json and that an
 * unreadable dump gives no read-back.
 */
#include "ShowcaseReadBack.h"
#include "ShowcaseReport.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Ids gives each level place its placement id by position; the checks rely on Image banner, Decal
// banner and Branded can getting plane-image, decal and bo-3d.
FShowcaseGameRecord MakeGame()
{
	FShowcaseGameRecord Game;
	Game.GameSeconds = 20.0;
	Game.SnippetIntervalMs = 200;
	Game.bLoggedIn = true;
	Game.bReportTaken = true;
	const FShowcaseLevel Level = FShowcaseLevel::Make();
	const TCHAR* const Ids[] = {TEXT("plane-image"), TEXT("plane-html"), TEXT("plane-video"),
								TEXT("decal"),		 TEXT("bo-3d"),		 TEXT("bo-flat")};
	for (int32 Index = 0; Index < Level.AdPlaces.Num(); ++Index)
	{
		FShowcasePlaceRecord& Place = Game.Places[Game.Places.AddDefaulted()];
		Place.Place = Level.AdPlaces[Index];
		Place.bInLevel = true;
		Place.PlacementId = Ids[Index];
	}
	// Views on screen: v-a on the image banner from 0.9 to 1.3 s, v-b on the decal from 4 to 6 s,
	// and v-c on the can from 7 s, left open (-1) and then closed at 9 s.
	Game.ViewSpans = {{TEXT("Image banner"), TEXT("v-a"), 900, 1300},
					  {TEXT("Decal banner"), TEXT("v-b"), 4000, 6000},
					  {TEXT("Branded can"), TEXT("v-c"), 7000, -1}};
	Game.ViewSpans[2].ToMs = 9000;
	return Game;
}

// Three views (one of each tracked kind), two accepted reports, one refused, a sample stored twice in one report,
// one stored again by the second report, one outside its view's time on screen and one under a view never served;
// the accepted reports repeated 2 and 1 samples that the service ignored.
const TCHAR* const Dump = TEXT(R"({
	"logins": [{"succeeded": true}, {"succeeded": false}],
	"serves": [
		{"kind": "ad", "placement_id": "PLANE-IMAGE", "item_id": "ad-volt-png", "shown": "volt.png", "view_id": "v-A"},
		{"kind": "ad", "placement_id": "decal", "item_id": "ad-nova-decal", "shown": "nova.webp", "view_id": "v-b"},
		{"kind": "branded_object", "placement_id": "bo-3d", "item_id": "obj-can", "shown": "can.obj", "view_id": "v-c"},
		{"kind": "ad", "placement_id": "somewhere-else", "item_id": "x", "shown": "x.png", "view_id": "v-x"}
	],
	"offer_claims": [{"ad_offer_id": "offer-volt"}],
	"engagement_reports": [
		{"signature_valid": true, "repeated_samples": 2, "records": [
			{"kind": "ad", "view_id": "v-a", "samples": [
				{"time_in_milliseconds": 1000, "angle_view": "10.0", "screen_coverage_percentage": "2.0"},
				{"time_in_milliseconds": 1200, "angle_view": "20.0", "screen_coverage_percentage": "4.0"}]},
			{"kind": "ad", "view_id": "v-b", "samples": [
				{"time_in_milliseconds": 5000, "angle_view": "5.0", "screen_coverage_percentage": "1.5"}]},
			{"kind": "ad", "view_id": "V-B", "samples": [
				{"time_in_milliseconds": 5000, "angle_view": "5.0", "screen_coverage_percentage": "1.5"}]},
			{"kind": "branded_object", "view_id": "v-c", "samples": [
				{"time_in_milliseconds": 8000, "angle_view": null, "screen_coverage_percentage": "7.5"}]},
			{"kind": "ad", "view_id": "v-z", "samples": [
				{"time_in_milliseconds": 100, "angle_view": "1.0", "screen_coverage_percentage": "1.0"}]}]},
		{"signature_valid": true, "repeated_samples": 1, "records": [
			{"kind": "ad", "view_id": "V-A", "samples": [
				{"time_in_milliseconds": 1200, "angle_view": "20.0", "screen_coverage_percentage": "4.0"},
				{"time_in_milliseconds": 1400, "angle_view": "30.0", "screen_coverage_percentage": "6.0"}]}]},
		{"signature_valid": false, "repeated_samples": 4, "records": [
			{"kind": "ad", "view_id": "v-a", "samples": [
				{"time_in_milliseconds": 9999, "angle_view": "1.0", "screen_coverage_percentage": "99.0"}]}]}
	],
	"requests": [
		{"method": "POST", "path": "/graphql", "operation": "Login", "status": 200, "fault": "", "outcome": "ok"},
		{"method": "POST", "path": "/graphql", "operation": "BatchServeAd", "status": 503, "fault": "status", "outcome": "fault"},
		{"method": "GET", "path": "/media/volt.png", "operation": "", "status": 200, "fault": "cut", "outcome": "fault"}
	]
})");

// check stops the test when no ad has the name.
const FShowcaseAdResult& Ad(const FShowcaseResult& Result, const TCHAR* Name)
{
	const FShowcaseAdResult* Found =
		Result.Ads.FindByPredicate([Name](const FShowcaseAdResult& Each) { return Each.Name == Name; });
	check(Found);
	return *Found;
}
} // namespace

TEST(ShowcaseReadBackTest, FiguresComeFromTheServiceOncePerSampleUnderTheirViews)
{
	const FShowcaseResult Result = MakeShowcaseResult(MakeGame(), Dump);
	ASSERT_TRUE(Result.bReadBack);

	const FShowcaseAdResult& Image = Ad(Result, TEXT("Image banner"));
	// The dump served "v-A" under "PLANE-IMAGE", and it still reaches the image banner with the
	// view id spelled as served, so ids are matched without regard to case. The "somewhere-else"
	// serve matches no place.
	EXPECT_EQ(Image.ViewIds, TArray<FString>({TEXT("v-A")}));
	EXPECT_EQ(Image.Shown, TArray<FString>({TEXT("ad-volt-png (volt.png)")}));
	// Samples at 1000 and 1200 ms from the first report and 1400 from the second; the second's
	// 1200 is a duplicate and the refused report's 9999 is left out. Coverage (2+4+6)/3 = 4 with a
	// peak of 6, angle (10+20+30)/3 = 20, and 3 × 0.2 s = 0.6 s.
	ASSERT_EQ(Image.Samples.Num(), 3);
	EXPECT_DOUBLE_EQ(Image.MeanCoverage, 4.0);
	EXPECT_DOUBLE_EQ(Image.PeakCoverage, 6.0);
	EXPECT_DOUBLE_EQ(Image.MeanAngle, 20.0);
	EXPECT_DOUBLE_EQ(Image.SecondsInView, 0.6);

	const FShowcaseAdResult& Can = Ad(Result, TEXT("Branded can"));
	ASSERT_EQ(Can.Samples.Num(), 1);
	EXPECT_DOUBLE_EQ(Can.MeanCoverage, 7.5);
	// The can's only sample has a null angle, so its mean angle is NaN.
	EXPECT_TRUE(std::isnan(Can.MeanAngle));
	// The v-b and V-B records carry the same 5000 ms sample, which is kept once.
	EXPECT_EQ(Ad(Result, TEXT("Decal banner")).Samples.Num(), 1);
	EXPECT_TRUE(Ad(Result, TEXT("HTML banner")).ViewIds.IsEmpty());

	// The refused report is the one without a valid signature.
	EXPECT_EQ(Result.ReportsAccepted, 2);
	EXPECT_EQ(Result.ReportsRefused, 1);
	// Stored twice: the decal sample twice within one report, and the image's 1200 ms sample
	// across two reports.
	EXPECT_EQ(Result.StoredTwiceSamples, 2);
	// Received again: 2 + 1 repeated samples from the accepted reports; the refused report's 4 do
	// not count.
	EXPECT_EQ(Result.ReceivedAgainSamples, 3);
	// Misplaced: only 1400 ms, after v-a's span ended at 1300. The v-z sample counts as under an
	// unknown view, not as misplaced.
	EXPECT_EQ(Result.MisplacedSamples, 1);
	EXPECT_EQ(Result.UnknownViewSamples, 1);
	EXPECT_EQ(Result.OfferClaims, TArray<FString>({TEXT("offer-volt")}));
	EXPECT_EQ(Result.LoginsSucceeded, 1);
	EXPECT_EQ(Result.LoginsRefused, 1);
	// The two service faults are the requests whose outcome is "fault".
	EXPECT_EQ(Result.ServiceFaults.Num(), 2);

	// The run's check reads these back from report.json.
	TSharedPtr<FJsonObject> Report;
	// Both counters must come out under engagementReports in the report's JSON.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(MakeShowcaseReportJson(Result)), Report));
	const TSharedPtr<FJsonObject> Reports = Report->GetObjectField(TEXT("engagementReports"));
	EXPECT_EQ(Reports->GetIntegerField(TEXT("storedTwiceSamples")), 2);
	EXPECT_EQ(Reports->GetIntegerField(TEXT("receivedAgainSamples")), 3);
}

TEST(ShowcaseReadBackTest, ProblemsNameWhatBrokeAndFaultRunsStillNeedEveryMeasuredAdSampledOnce)
{
	FShowcaseResult Broken = MakeShowcaseResult(MakeGame(), Dump);
	const TArray<FString> Problems = FindShowcaseProblems(Broken);
	const FString All = FString::Join(Problems, TEXT("\n"));
	EXPECT_TRUE(All.Contains(TEXT("stored more than once")));
	EXPECT_TRUE(All.Contains(TEXT("3 samples reached the service again")));
	EXPECT_TRUE(All.Contains(TEXT("outside their view")));
	EXPECT_TRUE(All.Contains(TEXT("HTML banner was never served")));
	EXPECT_TRUE(All.Contains(TEXT("1 refused")));

	// With faults on, a sample stored twice is still a problem, while resent samples, never-served
	// ads and the never-served HTML banner's lack of samples are not.
	Broken.Faults = 0.3;
	const FString FaultRun = FString::Join(FindShowcaseProblems(Broken), TEXT("\n"));
	EXPECT_TRUE(FaultRun.Contains(TEXT("2 samples were stored more than once")));
	EXPECT_FALSE(FaultRun.Contains(TEXT("reached the service again"))) << "a report whose answer was lost is resent";
	EXPECT_FALSE(FaultRun.Contains(TEXT("never served"))) << "requests fail on purpose";
	EXPECT_FALSE(FaultRun.Contains(TEXT("has no sample")));

	for (FShowcaseAdResult& Ad : Broken.Ads)
	{
		if (Ad.Name == TEXT("Decal banner"))
		{
			Ad.Samples.Empty();
		}
	}
	// Emptying the samples of the decal banner, whose view was served, makes the fault run name
	// it.
	EXPECT_TRUE(FString::Join(FindShowcaseProblems(Broken), TEXT("\n")).Contains(TEXT("Decal banner has no sample")));

	// A dump that is not JSON gives no read-back, and the reason is filled in.
	const FShowcaseResult Unreadable = MakeShowcaseResult(MakeGame(), TEXT("not json"));
	EXPECT_FALSE(Unreadable.bReadBack);
	EXPECT_FALSE(Unreadable.ReadBackProblem.IsEmpty());
}
