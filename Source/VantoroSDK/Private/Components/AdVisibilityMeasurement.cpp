/*
 * Shared measurement steps for the banner and decal components. GetCameraView reads the camera
 * position and look direction, the surface tests compare these with a surface's front by dot
 * products, and each ...From wrapper fetches the camera first and falls back when there is none.
 * FaceCoverage turns four world corners into a viewport percentage via VantScreenCoverage. Samples
 * collect in a record through AddSample and leave it only through HandOver, which empties it.
 */
#include "AdVisibilityMeasurement.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/TrackingDebugDraw.h"
#include "DrawDebugHelpers.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ScreenCoverage.h"
#include "VantAPISubsystem.h"

namespace VantAdVisibility
{
bool GetCameraView(APlayerController* PlayerController, FCameraView& OutView)
{
	if (PlayerController == nullptr)
	{
		return false;
	}
	const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(PlayerController, 0);
	if (Camera == nullptr)
	{
		return false;
	}
	OutView.Location = Camera->GetCameraLocation();
	OutView.Forward = Camera->GetCameraRotation().Vector();
	return true;
}

bool IsCameraBehind(const FVector& Location, const FVector& Front, const FCameraView& View)
{
	FVector ToSurface = Location - View.Location;
	// A camera exactly at Location skips normalizing; the dot is then 0 and the camera does not
	// count as behind.
	if (ToSurface.SizeSquared() > 1e-8)
	{
		ToSurface.Normalize();
	}
	// Front (1,0,0) with the surface at the origin and the camera at -100 on X gives ToSurface
	// (1,0,0) and a dot of 1: the camera sees the back.
	return static_cast<float>(FVector::DotProduct(Front, ToSurface)) > 0.f;
}

bool IsCameraTurnedAway(const FVector& Front, const FCameraView& View)
{
	return static_cast<float>(FVector::DotProduct(View.Forward, Front)) > 0.f;
}

float ViewingAngle(const FVector& Front, const FCameraView& View)
{
	// Negating the look direction makes a head-on view cosine 1, or 0 degrees; a dot of -0.5 gives
	// cosine 0.5, or 60 degrees. The clamp keeps acos defined when rounding pushes the dot past
	// ±1.
	const float Cosine = FMath::Clamp(-static_cast<float>(FVector::DotProduct(View.Forward, Front)), -1.f, 1.f);
	return std::acos(Cosine) * 57.295776f;
}

APlayerController* GetMeasuringPlayerController(const UWorld* World)
{
	if (GEngine == nullptr || GEngine->GameViewport == nullptr || World == nullptr)
	{
		return nullptr;
	}
	FVector2D ViewportSize(0.0, 0.0);
	GEngine->GameViewport->GetViewportSize(ViewportSize);
	// Negated comparisons reject a NaN size as well as a zero or negative one.
	if (!(ViewportSize.X > 0.0) || !(ViewportSize.Y > 0.0))
	{
		return nullptr;
	}
	const ULocalPlayer* LocalPlayer = World->GetFirstLocalPlayerFromController();
	return LocalPlayer != nullptr ? LocalPlayer->GetPlayerController(World) : nullptr;
}

float FaceCoverage(APlayerController* PlayerController, const TArray<FVector>& FaceCorners)
{
	FCameraView Camera;
	if (!GetCameraView(PlayerController, Camera))
	{
		return 0.f;
	}
	int32 Width = 0;
	int32 Height = 0;
	// VantScreenCoverage::FaceCoverage returns 0 when either dimension is not positive.
	PlayerController->GetViewportSize(Width, Height);
	VantScreenCoverage::FScreenView View;
	View.PlayerController = PlayerController;
	View.CameraLocation = Camera.Location;
	View.CameraForward = Camera.Forward;
	View.Width = Width;
	View.Height = Height;
	return VantScreenCoverage::FaceCoverage(FaceCorners, View);
}

void DrawCornerBox(const UWorld* World, const FVector& Corner)
{
	if (IsTrackingDebugDrawEnabled())
	{
		DrawDebugBox(World, Corner, FVector(10.0, 10.0, 10.0), FColor::Green, false, TrackingDebugLifeTime, 1, 0.f);
	}
}

void DrawMeasurement(const UWorld* World, const FVector& Location, float Coverage, float Angle)
{
	// Formatting costs as much as a trace; nobody reads the texts unless they are drawn.
	if (!IsTrackingDebugDrawEnabled())
	{
		return;
	}
	DrawTrackingDebugString(World, Location, FString::Printf(TEXT("Viewport Percentage: %f"), Coverage));
	DrawTrackingDebugString(World, Location + FVector(0.0, 0.0, 20.0), FString::Printf(TEXT("Angle: %f"), Angle));
}

FTrackAdEngagementDataInput MakeSample(float Angle, float Coverage, int32 TimeInMilliseconds)
{
	FTrackAdEngagementDataInput Sample;
	// At least one decimal is written, so an angle of 45 becomes "45.0".
	Sample.angleView = FString::SanitizeFloat(Angle, 1);
	Sample.screenCoveragePercentage = FString::SanitizeFloat(Coverage, 1);
	Sample.timeInMilliseconds = TimeInMilliseconds;
	return Sample;
}

void AddSample(FTrackAdEngagementInput& Record, const FString& ViewId, float Angle, float Coverage,
			   int32 TimeInMilliseconds)
{
	// Only an empty id is filled, so a record keeps its first sample's view id; callers hand it
	// over before sampling another view.
	if (Record.viewId.IsEmpty())
	{
		Record.viewId = ViewId;
	}
	Record.data.Add(MakeSample(Angle, Coverage, TimeInMilliseconds));
}

float ViewingAngleFrom(APlayerController* PlayerController, const FVector& Front)
{
	FCameraView View;
	return GetCameraView(PlayerController, View) ? ViewingAngle(Front, View) : 0.f;
}

bool IsCameraBehindFrom(APlayerController* PlayerController, const FVector& Location, const FVector& Front)
{
	FCameraView View;
	return !GetCameraView(PlayerController, View) || IsCameraBehind(Location, Front, View);
}

bool IsCameraTurnedAwayFrom(APlayerController* PlayerController, const FVector& Front)
{
	FCameraView View;
	return !GetCameraView(PlayerController, View) || IsCameraTurnedAway(Front, View);
}

void HandOver(const UObject* WorldContext, FTrackAdEngagementInput& Record)
{
	// An empty record stays as it is, view id included.
	if (Record.data.Num() == 0)
	{
		return;
	}
	UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(WorldContext);
	// Without a subsystem the samples stay in Record until a later handover succeeds.
	if (Subsystem == nullptr)
	{
		return;
	}
	Subsystem->AddAdEngagementInput(Record);
	// Every sample reaches the subsystem once; the next view id is taken at the next sample.
	Record = FTrackAdEngagementInput();
}
} // namespace VantAdVisibility
