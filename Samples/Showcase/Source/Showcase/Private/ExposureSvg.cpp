/*
 * Builds one SVG picture of a run: a top-down map of the level showing its walls, the walked path
 * and each ad coloured by its time in view, followed by a chart of each ad's screen coverage over
 * the world's clock. Level coordinates pass through one uniform scale into the map area. Chart
 * positions pass through ChartX and ChartY, which span from the earlier of the end of loading and
 * the first sample, up to the end of play. Text taken from the level or the result is escaped
 * before it enters the markup, and most coordinates are printed through Number with one decimal.
 */
#include "ExposureSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
const double Width = 960.0;
const double MapTop = 60.0;
const double MapHeight = 560.0;
// With the values here the chart begins 70 units below the map, at y = 60 + 560 + 70 = 690.
const double ChartTop = MapTop + MapHeight + 70.0;
const double ChartHeight = 260.0;
const double Margin = 60.0;

/** One colour per ad, distinct on white. */
const char* const Palette[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// The text is converted to UTF-8 first and escaped byte by byte. Multi-byte sequences pass through
// unchanged because none of their bytes equals one of the four replaced characters. Single quotes
// are left alone, because every attribute written in this file is in double quotes.
std::string Escape(const FString& Text)
{
	std::string Out;
	for (const char Char : std::string(TCHAR_TO_UTF8(*Text)))
	{
		switch (Char)
		{
			case '&':
				Out += "&amp;";
				break;
			case '<':
				Out += "&lt;";
				break;
			case '>':
				Out += "&gt;";
				break;
			case '"':
				Out += "&quot;";
				break;
			default:
				Out += Char;
		}
	}
	return Out;
}

// Values are formatted with one decimal, so 12.345 becomes "12.3". snprintf truncates a longer
// value rather than writing past the buffer.
std::string Number(double Value)
{
	char Buffer[32];
	std::snprintf(Buffer, sizeof(Buffer), "%.1f", Value);
	return Buffer;
}

/** Grey for no exposure, through yellow to deep green for the most exposed ad of the run. */
std::string ExposureColour(double Share)
{
	// A zero or negative share, including the case where no ad was in view at all, gives grey
	// rather than the yellow end of the ramp.
	if (Share <= 0.0)
	{
		return "#b0b0b0";
	}
	// Worked values: a share of 0.5 gives red 120, green 170, blue 20. A share of 1 gives 0, 140,
	// 0. A share just above zero gives nearly 240, 200, 40.
	const double T = FMath::Clamp(Share, 0.0, 1.0);
	const int Red = static_cast<int>(std::lround(240.0 * (1.0 - T)));
	const int Green = static_cast<int>(std::lround(200.0 - 60.0 * T));
	const int Blue = static_cast<int>(std::lround(40.0 * (1.0 - T)));
	// Every channel stays between 0 and 240, so two hex digits each plus the '#' and the
	// terminator fit in 8 bytes.
	char Buffer[8];
	std::snprintf(Buffer, sizeof(Buffer), "#%02x%02x%02x", Red, Green, Blue);
	return Buffer;
}
} // namespace

std::string MakeExposureSvg(const FShowcaseLevel& Level, const FShowcaseResult& Result)
{
	// With the constants above the picture is 690 + 260 + 110 = 1060 units tall. The room below
	// the chart holds the time labels and the legend.
	const double Height = ChartTop + ChartHeight + 110.0;
	std::ostringstream Svg;
	Svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Width << "\" height=\"" << Number(Height)
		<< "\" viewBox=\"0 0 " << Width << " " << Number(Height) << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
	Svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
	Svg << "<text x=\"" << Margin
		<< "\" y=\"30\" font-size=\"18\" font-weight=\"bold\">Exposure: " << Number(Result.GameSeconds)
		<< " s of play after " << Number(Result.LoadingSeconds) << " s of loading</text>\n";

	// The map: X of the level runs to the right, Y downwards, at one scale for both.
	const FVector2D LevelSize = Level.Max - Level.Min;
	// One scale for both axes keeps the level's proportions, and the tighter of the two ratios
	// wins. For example, a level 2000 by 1000 gives min(840 / 2000, 540 / 1000) = 0.42.
	const double Scale = std::min((Width - 2.0 * Margin) / LevelSize.X, (MapHeight - 20.0) / LevelSize.Y);
	// Level.Min maps to the map's top-left corner at (Margin, MapTop). Larger level Y lies further
	// down the picture.
	const auto MapX = [&](double X) { return Margin + (X - Level.Min.X) * Scale; };
	const auto MapY = [&](double Y) { return MapTop + (Y - Level.Min.Y) * Scale; };

	Svg << "<g id=\"map\">\n";
	Svg << "<rect x=\"" << Number(MapX(Level.Min.X)) << "\" y=\"" << Number(MapY(Level.Min.Y)) << "\" width=\""
		<< Number(LevelSize.X * Scale) << "\" height=\"" << Number(LevelSize.Y * Scale)
		<< "\" fill=\"#f4f1ea\" stroke=\"#999\"/>\n";
	// Walls are axis-aligned boxes given by a centre and a half extent, so each is drawn from its
	// minimum corner at twice the half extent.
	for (const FShowcaseWall& Wall : Level.Walls)
	{
		Svg << "<rect class=\"wall\" x=\"" << Number(MapX(Wall.Center.X - Wall.HalfExtent.X)) << "\" y=\""
			<< Number(MapY(Wall.Center.Y - Wall.HalfExtent.Y)) << "\" width=\""
			<< Number(2.0 * Wall.HalfExtent.X * Scale) << "\" height=\"" << Number(2.0 * Wall.HalfExtent.Y * Scale)
			<< "\" fill=\"#555\"/>\n";
	}
	// An empty path writes neither the polyline nor the start marker, which also keeps WalkPath[0]
	// from being read.
	if (!Result.WalkPath.IsEmpty())
	{
		Svg << "<polyline id=\"walk\" fill=\"none\" stroke=\"#4a7bd0\" stroke-width=\"2\" stroke-dasharray=\"6 4\" "
			   "points=\"";
		for (const FVector2D& Point : Result.WalkPath)
		{
			Svg << Number(MapX(Point.X)) << "," << Number(MapY(Point.Y)) << " ";
		}
		Svg << "\"/>\n";
		Svg << "<circle cx=\"" << Number(MapX(Result.WalkPath[0].X)) << "\" cy=\"" << Number(MapY(Result.WalkPath[0].Y))
			<< "\" r=\"6\" fill=\"#4a7bd0\"/>\n";
	}
	// MostSeconds normalises every ad's colour, so the ad longest in view is the deepest green.
	// When no ad was in view, every share passes as 0 and every square is grey.
	double MostSeconds = 0.0;
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		MostSeconds = std::max(MostSeconds, Ad.SecondsInView);
	}
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		const double X = MapX(Ad.Location.X);
		const double Y = MapY(Ad.Location.Y);
		const std::string Fill = ExposureColour(MostSeconds > 0.0 ? Ad.SecondsInView / MostSeconds : 0.0);
		// Each ad's group carries its escaped placement id, so the groups can be told apart in the
		// output.
		Svg << "<g class=\"ad\" data-placement=\"" << Escape(Ad.PlacementId) << "\">";
		// A short line shows which way the ad faces.
		if (const FShowcaseAdPlace* Place = Level.FindPlace(Ad.Name))
		{
			// Yaw is in degrees about the vertical axis. Its cosine and sine give the facing in
			// level X and Y, drawn 26 units long, so a yaw of 90 points straight down the map.
			const double Yaw = FMath::DegreesToRadians(static_cast<double>(Place->Yaw));
			Svg << "<line x1=\"" << Number(X) << "\" y1=\"" << Number(Y) << "\" x2=\""
				<< Number(X + 26.0 * std::cos(Yaw)) << "\" y2=\"" << Number(Y + 26.0 * std::sin(Yaw))
				<< "\" stroke=\"#222\" stroke-width=\"3\"/>";
		}
		// The 22-unit square is centred on the ad. An ad that is not in the level gets a dashed
		// outline and a faded fill.
		Svg << "<rect x=\"" << Number(X - 11.0) << "\" y=\"" << Number(Y - 11.0)
			<< "\" width=\"22\" height=\"22\" rx=\"4\" fill=\"" << Fill << "\" stroke=\"#222\""
			<< (Ad.bInLevel ? "" : " stroke-dasharray=\"3 3\" fill-opacity=\"0.3\"") << "/>";
		Svg << "<text x=\"" << Number(X + 15.0) << "\" y=\"" << Number(Y - 2.0) << "\">" << Escape(Ad.Name)
			<< "</text>";
		// The second label gives the seconds in view, or says that the ad is not in the level at
		// all.
		Svg << "<text x=\"" << Number(X + 15.0) << "\" y=\"" << Number(Y + 13.0) << "\" fill=\"#555\" font-size=\"11\">"
			<< (Ad.bInLevel ? Number(Ad.SecondsInView) + " s in view" : std::string("not in the level"))
			<< "</text></g>\n";
	}
	// The caption sits 8 units below the bottom of the map area, above the chart's heading.
	Svg << "<text x=\"" << Margin << "\" y=\"" << Number(MapTop + MapHeight + 8.0)
		<< "\" font-size=\"11\" fill=\"#555\">Seen from above. Dashed: the walk. Squares: the ads, facing along their "
		   "line, coloured by time in view (grey: none, green: most).</text>\n";
	Svg << "</g>\n";

	// The chart: coverage in percent over game time.
	double PeakCoverage = 1.0;
	// PeakCoverage starts at 1, so the value axis never collapses to zero when no ad has any
	// coverage.
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		PeakCoverage = std::max(PeakCoverage, Ad.PeakCoverage);
	}
	// The peak is rounded up to a multiple of 5: a peak of 12.3 becomes 15, and the floor of 1
	// becomes 5.
	PeakCoverage = std::ceil(PeakCoverage / 5.0) * 5.0;
	const double ChartWidth = Width - 2.0 * Margin;
	// Sample times are the world's clock, which also ran while the game loaded: the chart spans play, and the end
	// of loading when something was measured then.
	const double EndMs = (Result.LoadingSeconds + Result.GameSeconds) * 1000.0;
	// The chart starts at the end of loading, or at an earlier sample when one was taken while the
	// game loaded.
	double StartMs = Result.LoadingSeconds * 1000.0;
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		for (const FShowcaseSample& Sample : Ad.Samples)
		{
			StartMs = std::min(StartMs, static_cast<double>(Sample.TimeMs));
		}
	}
	// The floor of 1 ms keeps ChartX from dividing by zero when play lasted no time and no sample
	// is earlier.
	const double SpanMs = std::max(EndMs - StartMs, 1.0);
	const auto ChartX = [&](double Ms) { return Margin + (Ms - StartMs) / SpanMs * ChartWidth; };
	// Coverage 0 lies on the chart's bottom edge and PeakCoverage on its top edge.
	const auto ChartY = [&](double Coverage) { return ChartTop + ChartHeight - Coverage / PeakCoverage * ChartHeight; };

	Svg << "<g id=\"coverage\">\n";
	Svg << "<text x=\"" << Margin << "\" y=\"" << Number(ChartTop - 20.0)
		<< "\" font-size=\"16\" font-weight=\"bold\">Screen coverage over the world's time</text>\n";
	Svg << "<rect x=\"" << Margin << "\" y=\"" << ChartTop << "\" width=\"" << Number(ChartWidth) << "\" height=\""
		<< ChartHeight << "\" fill=\"none\" stroke=\"#999\"/>\n";
	// StartMs can only be at or before the end of loading, so the grey band appears only when some
	// sample came before loading ended.
	if (Result.LoadingSeconds * 1000.0 > StartMs)
	{
		Svg << "<rect x=\"" << Margin << "\" y=\"" << ChartTop << "\" width=\""
			<< Number(ChartX(Result.LoadingSeconds * 1000.0) - Margin) << "\" height=\"" << ChartHeight
			<< "\" fill=\"#eeeeee\"/><text x=\"" << Number(Margin + 6.0) << "\" y=\"" << Number(ChartTop + 16.0)
			<< "\" font-size=\"11\" fill=\"#777\">loading</text>\n";
	}
	// Five labels run along each axis at quarters of the range. With a peak of 20 the value labels
	// read 0.0, 5.0, 10.0, 15.0 and 20.0 percent.
	for (int Tick = 0; Tick <= 4; ++Tick)
	{
		const double Coverage = PeakCoverage * Tick / 4.0;
		Svg << "<text x=\"" << Number(Margin - 8.0) << "\" y=\"" << Number(ChartY(Coverage) + 4.0)
			<< "\" text-anchor=\"end\" font-size=\"11\">" << Number(Coverage) << " %</text>\n";
		const double Ms = StartMs + SpanMs * Tick / 4.0;
		Svg << "<text x=\"" << Number(ChartX(Ms)) << "\" y=\"" << Number(ChartTop + ChartHeight + 16.0)
			<< "\" text-anchor=\"middle\" font-size=\"11\">" << Number(Ms / 1000.0) << " s</text>\n";
	}
	int32 Colour = 0;
	double LegendX = Margin;
	for (const FShowcaseAdResult& Ad : Result.Ads)
	{
		// Colours cycle through the eight palette entries, so a ninth ad reuses the first colour.
		const char* Stroke = Palette[Colour++ % (sizeof(Palette) / sizeof(Palette[0]))];
		// Samples more than two intervals apart belong to separate stretches in view.
		const double Gap = std::max(2.0 * Result.SnippetIntervalMs, 1.0);
		// Sorting a copy leaves the result's own sample order untouched.
		TArray<FShowcaseSample> Samples = Ad.Samples;
		std::sort(Samples.GetData(), Samples.GetData() + Samples.Num(),
				  [](const FShowcaseSample& A, const FShowcaseSample& B) { return A.TimeMs < B.TimeMs; });
		// Each pass moves Start to End, and End is at least Start + 1, so every pass consumes at
		// least one sample and the loop ends.
		for (int32 Start = 0; Start < Samples.Num();)
		{
			int32 End = Start + 1;
			while (End < Samples.Num() && Samples[End].TimeMs - Samples[End - 1].TimeMs <= Gap)
			{
				++End;
			}
			Svg << "<polyline class=\"series\" fill=\"none\" stroke=\"" << Stroke
				<< "\" stroke-width=\"1.5\" points=\"";
			for (int32 Index = Start; Index < End; ++Index)
			{
				Svg << Number(ChartX(static_cast<double>(Samples[Index].TimeMs))) << ","
					<< Number(ChartY(Samples[Index].Coverage)) << " ";
			}
			Svg << "\"/>\n";
			// A single sample would make a polyline with one point, which draws no line, so a
			// small dot marks it instead.
			if (End - Start == 1)
			{
				Svg << "<circle cx=\"" << Number(ChartX(static_cast<double>(Samples[Start].TimeMs))) << "\" cy=\""
					<< Number(ChartY(Samples[Start].Coverage)) << "\" r=\"2\" fill=\"" << Stroke << "\"/>\n";
			}
			Start = End;
		}
		Svg << "<rect x=\"" << Number(LegendX) << "\" y=\"" << Number(ChartTop + ChartHeight + 34.0)
			<< "\" width=\"14\" height=\"4\" fill=\"" << Stroke << "\"/>";
		Svg << "<text x=\"" << Number(LegendX + 18.0) << "\" y=\"" << Number(ChartTop + ChartHeight + 40.0) << "\">"
			<< Escape(Ad.Name) << "</text>\n";
		// The next legend entry is placed by a rough width estimate: 26 units for the swatch and
		// gap, plus 7.5 units per character of the name.
		LegendX += 26.0 + 7.5 * Ad.Name.Len();
	}
	Svg << "</g>\n</svg>\n";
	return Svg.str();
}
