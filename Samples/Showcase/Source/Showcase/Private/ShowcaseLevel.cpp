/*
 * Builds the one fixed showcase room: its floor bounds, five box walls given as center and half
 * extent, and six ad places of the four kinds. FindPlace looks a place up by name, and LexToString
 * gives each kind the label that reports print.
 */
#include "ShowcaseLevel.h"

const TCHAR* LexToString(EShowcaseAdKind Kind)
{
	// Every enumerator returns inside the switch; only a value outside them reaches the "unknown"
	// fallback.
	switch (Kind)
	{
		case EShowcaseAdKind::PlaneBanner:
			return TEXT("plane banner");
		case EShowcaseAdKind::DecalBanner:
			return TEXT("decal banner");
		case EShowcaseAdKind::BrandedObject:
			return TEXT("branded 3D object");
		case EShowcaseAdKind::BrandedFlatObject:
			return TEXT("branded flat object");
	}
	return TEXT("unknown");
}

FShowcaseLevel FShowcaseLevel::Make()
{
	FShowcaseLevel Level;
	Level.Min = FVector2D(0.0, -400.0);
	Level.Max = FVector2D(1000.0, 400.0);

	// The room's four walls, 3 m high, and a partition in the middle that hides the far half at times.
	const double Height = 150.0;
	// A wall is a center and a half extent. This one spans X -10 to 1010, Y -420 to -400 (just
	// beyond the floor's Min Y) and Z 0 to 300.
	Level.Walls.Add({FVector(500.0, -410.0, Height), FVector(510.0, 10.0, Height)});
	Level.Walls.Add({FVector(500.0, 410.0, Height), FVector(510.0, 10.0, Height)});
	Level.Walls.Add({FVector(-10.0, 0.0, Height), FVector(10.0, 400.0, Height)});
	Level.Walls.Add({FVector(1010.0, 0.0, Height), FVector(10.0, 400.0, Height)});
	// The partition spans X 510 to 530 and Y -90 to 90, so the room stays open on both sides of
	// it.
	Level.Walls.Add({FVector(520.0, 0.0, Height), FVector(10.0, 90.0, Height)});

	// Banners face the entrance (yaw 180 looks toward -X) or the far wall (yaw 0), on stands at eye height.
	Level.AdPlaces.Add({EShowcaseAdKind::PlaneBanner, TEXT("Image banner"), TEXT("PlaneImage"),
						FVector(300.0, -170.0, 160.0), 180.f, false});
	Level.AdPlaces.Add({EShowcaseAdKind::PlaneBanner, TEXT("HTML banner"), TEXT("PlaneHtml"),
						FVector(300.0, 170.0, 160.0), 180.f, true, false});
	Level.AdPlaces.Add({EShowcaseAdKind::PlaneBanner, TEXT("Video banner"), TEXT("PlaneVideo"),
						FVector(700.0, 0.0, 160.0), 0.f, false, false});
	Level.AdPlaces.Add(
		{EShowcaseAdKind::DecalBanner, TEXT("Decal banner"), TEXT("Decal"), FVector(995.0, 0.0, 160.0), 180.f, true});
	Level.AdPlaces.Add({EShowcaseAdKind::BrandedObject, TEXT("Branded can"), TEXT("Branded3D"),
						FVector(800.0, -250.0, 50.0), 0.f, false});
	Level.AdPlaces.Add({EShowcaseAdKind::BrandedFlatObject, TEXT("Branded poster"), TEXT("BrandedFlat"),
						FVector(800.0, 250.0, 150.0), 180.f, true, false});
	return Level;
}

const FShowcaseAdPlace* FShowcaseLevel::FindPlace(const FString& Name) const
{
	// Returns the first place whose name matches, without case as FString's == compares, or
	// nullptr; the pointer is into AdPlaces and holds only while that array is unchanged.
	return AdPlaces.FindByPredicate([&Name](const FShowcaseAdPlace& Place) { return Place.Name == Name; });
}
