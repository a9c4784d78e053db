#pragma once

#include "CoreMinimal.h"

/** Where the player stands and what they look at. */
struct FShowcasePose
{
	FVector Location;
	FVector LookAt;
};

/**
 * The scripted walk: one tour of the level that passes every ad from the front, from the side and from behind,
 * and stops in front of the image banner, whose ad carries an offer, to interact with it. Longer games repeat the
 * tour. Positions and the point looked at move in straight lines between key poses.
 */
class FShowcaseWalk
{
public:
	FShowcaseWalk();

	/** The pose at a game time, in seconds from the start of play. */
	FShowcasePose PoseAt(double Seconds) const;

	double GetTourSeconds() const { return Keys.Last().Seconds; }
	/** The moment of each tour, in seconds from its start, at which the player interacts with the focused ad. */
	double GetInteractSeconds() const { return InteractSeconds; }

private:
	struct FKey
	{
		double Seconds;
		FShowcasePose Pose;
	};
	TArray<FKey> Keys;
	double InteractSeconds = 0.0;
};
