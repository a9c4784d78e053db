#pragma once

#include "CoreMinimal.h"

/** The kinds of ad place the showcase's level holds. */
enum class EShowcaseAdKind : uint8
{
	PlaneBanner,
	DecalBanner,
	BrandedObject,
	BrandedFlatObject,
};

const TCHAR* LexToString(EShowcaseAdKind Kind);

/** One ad place of the level: which actor, where, facing where, and which data-table row describes it. */
struct FShowcaseAdPlace
{
	EShowcaseAdKind Kind = EShowcaseAdKind::PlaneBanner;
	/** The actor's label, and the name the summary uses. */
	FString Name;
	/** The row of the level's data table (ad surfaces for banners, branded placements for the others). */
	FName RowName;
	FVector Location;
	/** The way the ad faces (a banner's front, a decal's projection turned around). */
	float Yaw = 0.f;
	/** Served one by one (the actor's own ServeAd) besides the batch. */
	bool bServedSingly = false;
	/**
	 * Whether the plug-in measures what this place shows: not videos, not HTML pages on plane banners, not the
	 * flat branded object, which has no mesh to measure.
	 */
	bool bTracked = true;
};

/** A wall of the level seen from above: a box around Center with HalfExtent, standing on the floor. */
struct FShowcaseWall
{
	FVector Center;
	FVector HalfExtent;
};

/**
 * The showcase's level: a room with a partition, three plane banners on stands (for an image, an HTML page and a
 * video), a decal on the far wall, a branded 3D object and a branded flat object.
 */
struct FShowcaseLevel
{
	TArray<FShowcaseWall> Walls;
	TArray<FShowcaseAdPlace> AdPlaces;
	/** The floor's extent seen from above, for the map. */
	FVector2D Min;
	FVector2D Max;

	static FShowcaseLevel Make();

	const FShowcaseAdPlace* FindPlace(const FString& Name) const;
};
