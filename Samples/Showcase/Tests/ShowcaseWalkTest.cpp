#include "ShowcaseLevel.h"
#include "ShowcaseWalk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Whether the segment from A to B crosses the wall's box seen from above (slab test). */
bool Blocks(const FShowcaseWall& Wall, const FVector2D& A, const FVector2D& B)
{
	double Enter = 0.0;
	double Leave = 1.0;
	const double Start[2] = {A.X, A.Y};
	const double Delta[2] = {B.X - A.X, B.Y - A.Y};
	const double Low[2] = {Wall.Center.X - Wall.HalfExtent.X, Wall.Center.Y - Wall.HalfExtent.Y};
	const double High[2] = {Wall.Center.X + Wall.HalfExtent.X, Wall.Center.Y + Wall.HalfExtent.Y};
	for (int Axis = 0; Axis < 2; ++Axis)
	{
		if (std::abs(Delta[Axis]) < 1e-9)
		{
			if (Start[Axis] < Low[Axis] || Start[Axis] > High[Axis])
			{
				return false;
			}
			continue;
		}
		double T0 = (Low[Axis] - Start[Axis]) / Delta[Axis];
		double T1 = (High[Axis] - Start[Axis]) / Delta[Axis];
		if (T0 > T1)
		{
			std::swap(T0, T1);
		}
		Enter = std::max(Enter, T0);
		Leave = std::min(Leave, T1);
	}
	return Enter < Leave;
}

struct FSighting
{
	bool bFront = false;
	bool bSide = false;
	bool bBehind = false;
	bool bHiddenWhileLookedAt = false;
};

/** How the tour sees each ad: from which sides, in view and within a few metres, and whether a wall hid it. */
TMap<FString, FSighting> Sightings(const FShowcaseLevel& Level, const FShowcaseWalk& Walk)
{
	TMap<FString, FSighting> Result;
	for (double Seconds = 0.0; Seconds < Walk.GetTourSeconds(); Seconds += 0.05)
	{
		const FShowcasePose Pose = Walk.PoseAt(Seconds);
		const FVector2D Eye(Pose.Location.X, Pose.Location.Y);
		const FVector2D Look = (FVector2D(Pose.LookAt.X, Pose.LookAt.Y) - Eye).GetSafeNormal();
		for (const FShowcaseAdPlace& Place : Level.AdPlaces)
		{
			const FVector2D Ad(Place.Location.X, Place.Location.Y);
			const FVector2D ToEye = Eye - Ad;
			const double Distance = ToEye.Size();
			// In the middle of a 90 degree view, within 6 m.
			if (Distance > 600.0 ||
				FVector2D::DotProduct(Look, -ToEye / Distance) < std::cos(FMath::DegreesToRadians(35.0)))
			{
				continue;
			}
			FSighting& Sighting = Result.FindOrAdd(Place.Name);
			const bool bHidden =
				Level.Walls.ContainsByPredicate([&](const FShowcaseWall& Wall) { return Blocks(Wall, Eye, Ad); });
			Sighting.bHiddenWhileLookedAt |= bHidden;
			if (bHidden)
			{
				continue;
			}
			const double Yaw = FMath::DegreesToRadians(static_cast<double>(Place.Yaw));
			const double Facing = FVector2D::DotProduct(FVector2D(std::cos(Yaw), std::sin(Yaw)), ToEye / Distance);
			Sighting.bFront |= Facing > std::cos(FMath::DegreesToRadians(45.0));
			Sighting.bSide |= std::abs(Facing) < std::cos(FMath::DegreesToRadians(60.0));
			Sighting.bBehind |= Facing < -std::cos(FMath::DegreesToRadians(45.0));
		}
	}
	return Result;
}
} // namespace

TEST(ShowcaseWalkTest, TheTourSeesEveryAdFromTheFrontTheSideAndBehind)
{
	const FShowcaseLevel Level = FShowcaseLevel::Make();
	const TMap<FString, FSighting> Seen = Sightings(Level, FShowcaseWalk());
	for (const FShowcaseAdPlace& Place : Level.AdPlaces)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Place.Name));
		const FSighting* Sighting = Seen.Find(Place.Name);
		ASSERT_NE(Sighting, nullptr);
		EXPECT_TRUE(Sighting->bFront);
		EXPECT_TRUE(Sighting->bSide);
		// A decal lies on a wall of the room: there is no behind to walk to.
		if (Place.Kind != EShowcaseAdKind::DecalBanner)
		{
			EXPECT_TRUE(Sighting->bBehind);
		}
	}
	EXPECT_TRUE(Seen.FindRef(TEXT("Video banner")).bHiddenWhileLookedAt ||
				Seen.FindRef(TEXT("Decal banner")).bHiddenWhileLookedAt)
		<< "the partition should hide the far ads at times";
}

TEST(ShowcaseWalkTest, ThePlayerStopsWithinReachOfTheOfferBannerWhenInteracting)
{
	const FShowcaseLevel Level = FShowcaseLevel::Make();
	const FShowcaseWalk Walk;
	const FShowcaseAdPlace* Banner = Level.FindPlace(TEXT("Image banner"));
	ASSERT_NE(Banner, nullptr);
	// The interaction trace reaches 200 units from the centre of the view.
	for (const double Offset : {-0.5, 0.0, 0.5})
	{
		const FShowcasePose Pose = Walk.PoseAt(Walk.GetInteractSeconds() + Offset);
		EXPECT_LT(FVector::Dist(Pose.Location, Banner->Location), 190.0);
		const FVector Look = (Pose.LookAt - Pose.Location).GetSafeNormal();
		EXPECT_GT(FVector::DotProduct(Look, (Banner->Location - Pose.Location).GetSafeNormal()), 0.999);
	}
	// Later tours come back to the same pose.
	EXPECT_TRUE(Walk.PoseAt(Walk.GetInteractSeconds() + Walk.GetTourSeconds())
					.Location.Equals(Walk.PoseAt(Walk.GetInteractSeconds()).Location, 1e-6));
}

TEST(ShowcaseWalkTest, TheWalkStaysInsideTheRoomAndOutOfTheWalls)
{
	const FShowcaseLevel Level = FShowcaseLevel::Make();
	const FShowcaseWalk Walk;
	for (double Seconds = 0.0; Seconds < 2.0 * Walk.GetTourSeconds(); Seconds += 0.1)
	{
		const FVector Location = Walk.PoseAt(Seconds).Location;
		EXPECT_TRUE(Location.X > Level.Min.X && Location.X < Level.Max.X && Location.Y > Level.Min.Y &&
					Location.Y < Level.Max.Y)
			<< Seconds;
		for (const FShowcaseWall& Wall : Level.Walls)
		{
			EXPECT_FALSE(std::abs(Location.X - Wall.Center.X) < Wall.HalfExtent.X + 20.0 &&
						 std::abs(Location.Y - Wall.Center.Y) < Wall.HalfExtent.Y + 20.0)
				<< Seconds;
		}
	}
}
