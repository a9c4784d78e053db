/*
 * Checks MakeExposureSvg on a hand-built result: one ad in the level with samples in two
 * stretches, and one left out of the level. It counts that every wall and both ads are drawn, the
 * walk appears once, there is one series line per stretch in view, and names are XML-escaped.
 */
#include "ExposureSvg.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Overlapping matches count too, since each search resumes one character after the last match.
int32 Count(const std::string& Text, const std::string& Part)
{
	int32 Found = 0;
	for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
	{
		++Found;
	}
	return Found;
}
} // namespace

TEST(ExposureSvgTest, MapsEveryAdAndDrawsOneLinePerStretchInView)
{
	const FShowcaseLevel Level = FShowcaseLevel::Make();
	FShowcaseResult Result;
	Result.GameSeconds = 20.0;
	Result.SnippetIntervalMs = 200;
	Result.WalkPath = {FVector2D(60.0, 0.0), FVector2D(170.0, -170.0)};
	FShowcaseAdResult& Seen = Result.Ads[Result.Ads.AddDefaulted()];
	Seen.Name = TEXT("Cans & <Co>");
	Seen.bInLevel = true;
	Seen.Location = FVector(300.0, -170.0, 160.0);
	// Two stretches in view: 1.0 to 1.4 s and 9.0 s.
	Seen.Samples = {{1000, 2.0, 10.0}, {1200, 3.0, 10.0}, {1400, 4.0, 10.0}, {9000, 1.0, 10.0}};
	// Four samples at the 200 ms interval give 0.8 s.
	Seen.SecondsInView = 0.8;
	Seen.PeakCoverage = 4.0;
	// bInLevel stays false by default, so this ad must be marked "not in the level".
	FShowcaseAdResult& Missing = Result.Ads[Result.Ads.AddDefaulted()];
	Missing.Name = TEXT("Not built");
	Missing.Location = FVector(800.0, 250.0, 150.0);

	const std::string Svg = MakeExposureSvg(Level, Result);
	EXPECT_EQ(Svg.rfind("<svg ", 0), 0u);
	EXPECT_NE(Svg.find("</svg>"), std::string::npos);
	EXPECT_EQ(Count(Svg, "class=\"wall\""), Level.Walls.Num());
	EXPECT_EQ(Count(Svg, "class=\"ad\""), 2);
	EXPECT_EQ(Count(Svg, "id=\"walk\""), 1);
	// Samples at 1000, 1200 and 1400 ms are one interval apart and form one stretch; 9000 ms
	// starts a second one.
	EXPECT_EQ(Count(Svg, "class=\"series\""), 2);
	EXPECT_NE(Svg.find("Cans &amp; &lt;Co&gt;"), std::string::npos);
	// The raw name must not appear, only its escaped form.
	EXPECT_EQ(Svg.find("<Co>"), std::string::npos);
	EXPECT_NE(Svg.find("not in the level"), std::string::npos);
}
