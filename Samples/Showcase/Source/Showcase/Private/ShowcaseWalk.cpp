#include "ShowcaseWalk.h"

#include <cmath>

namespace
{
const double EyeHeight = 170.0;

FShowcasePose Pose(double X, double Y, const FVector& LookAt)
{
	return {FVector(X, Y, EyeHeight), LookAt};
}
} // namespace

FShowcaseWalk::FShowcaseWalk()
{
	// The ads' centres, as the level places them.
	const FVector Image(300.0, -170.0, 160.0);
	const FVector Html(300.0, 170.0, 160.0);
	const FVector Video(700.0, 0.0, 160.0);
	const FVector Decal(995.0, 0.0, 160.0);
	const FVector Crate(800.0, -250.0, 50.0);
	const FVector Poster(800.0, 250.0, 150.0);

	Keys = {
		{0.0, Pose(60.0, 0.0, Image)},
		{2.5, Pose(170.0, -170.0, Image)}, // in front of the image banner, within
										   // reach
		{4.5, Pose(170.0, -170.0, Image)},
		{6.0, Pose(300.0, -330.0, Image)}, // its side
		{7.5, Pose(620.0, -220.0, Video)}, // the video banner from behind
		{9.0, Pose(780.0, -340.0, Crate)},
		{10.5, Pose(900.0, -120.0, Video)},
		{12.0, Pose(880.0, 0.0, Decal)},
		{13.0, Pose(880.0, 0.0, Video)},	// the video banner from the front
		{14.0, Pose(960.0, 320.0, Decal)},	// the decal from the side
		{14.6, Pose(910.0, 330.0, Poster)}, // the poster from behind
		{15.2, Pose(820.0, 340.0, Poster)},
		{16.5, Pose(450.0, 300.0, Html)},  // the HTML banner from behind
		{17.5, Pose(420.0, -60.0, Image)}, // the image banner from behind
		{18.5, Pose(170.0, 170.0, Html)},  // the HTML banner from the front
		{20.0, Pose(60.0, 0.0, Image)},
	};
	InteractSeconds = 3.5;
}

FShowcasePose FShowcaseWalk::PoseAt(double Seconds) const
{
	const double Tour = GetTourSeconds();
	const double InTour = std::fmod(FMath::Max(Seconds, 0.0), Tour);
	for (int32 Index = 1; Index < Keys.Num(); ++Index)
	{
		const FKey& From = Keys[Index - 1];
		const FKey& To = Keys[Index];
		if (InTour <= To.Seconds)
		{
			const double Alpha = (InTour - From.Seconds) / (To.Seconds - From.Seconds);
			return {FMath::Lerp(From.Pose.Location, To.Pose.Location, Alpha),
					FMath::Lerp(From.Pose.LookAt, To.Pose.LookAt, Alpha)};
		}
	}
	return Keys.Last().Pose;
}
