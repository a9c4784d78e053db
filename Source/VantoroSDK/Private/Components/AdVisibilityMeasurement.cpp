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
#include "VantAPISubsystem.h"

#include <limits>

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
	if (ToSurface.SizeSquared() > 1e-8)
	{
		ToSurface.Normalize();
	}
	return static_cast<float>(FVector::DotProduct(Front, ToSurface)) > 0.f;
}

bool IsCameraTurnedAway(const FVector& Front, const FCameraView& View)
{
	return static_cast<float>(FVector::DotProduct(View.Forward, Front)) > 0.f;
}

float ViewingAngle(const FVector& Front, const FCameraView& View)
{
	const float Cosine = FMath::Clamp(-static_cast<float>(FVector::DotProduct(View.Forward, Front)), -1.f, 1.f);
	return std::acos(Cosine) * 57.295776f;
}

APlayerController* GetMeasuringPlayerController(const UWorld* World)
{
	if (GEngine == nullptr || GEngine->GameViewport == nullptr || World == nullptr)
	{
		return nullptr;
	}
	FVector2D ViewportSize;
	GEngine->GameViewport->GetViewportSize(ViewportSize);
	if (!(ViewportSize.X > 0.0) || !(ViewportSize.Y > 0.0))
	{
		return nullptr;
	}
	const ULocalPlayer* LocalPlayer = World->GetFirstLocalPlayerFromController();
	return LocalPlayer != nullptr ? LocalPlayer->GetPlayerController(World) : nullptr;
}

float ProjectedBoundsCoverage(APlayerController* PlayerController, const FBoxSphereBounds& Bounds)
{
	int32 Width = 0;
	int32 Height = 0;
	PlayerController->GetViewportSize(Width, Height);
	if (Width <= 0 || Height <= 0)
	{
		return 0.f;
	}

	double MinX = std::numeric_limits<double>::max();
	double MinY = std::numeric_limits<double>::max();
	double MaxX = std::numeric_limits<double>::lowest();
	double MaxY = std::numeric_limits<double>::lowest();
	bool bAnyProjected = false;
	const FVector Min = Bounds.Origin - Bounds.BoxExtent;
	const FVector Max = Bounds.Origin + Bounds.BoxExtent;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
		FVector2D Screen;
		if (UGameplayStatics::ProjectWorldToScreen(PlayerController, Point, Screen, false))
		{
			bAnyProjected = true;
			MinX = FMath::Min(MinX, Screen.X);
			MinY = FMath::Min(MinY, Screen.Y);
			MaxX = FMath::Max(MaxX, Screen.X);
			MaxY = FMath::Max(MaxY, Screen.Y);
		}
	}
	if (!bAnyProjected)
	{
		return 0.f;
	}

	// Only the part of the rectangle inside the viewport is on screen.
	const double VisibleWidth = FMath::Max(0.0, FMath::Min(MaxX, double(Width)) - FMath::Max(MinX, 0.0));
	const double VisibleHeight = FMath::Max(0.0, FMath::Min(MaxY, double(Height)) - FMath::Max(MinY, 0.0));
	return static_cast<float>(VisibleWidth * VisibleHeight) / static_cast<float>(Width * Height) * 100.f;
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
	Sample.angleView = FString::SanitizeFloat(Angle, 1);
	Sample.screenCoveragePercentage = FString::SanitizeFloat(Coverage, 1);
	Sample.timeInMilliseconds = TimeInMilliseconds;
	return Sample;
}

void AddSample(FTrackAdEngagementInput& Record, const FString& ViewId, float Angle, float Coverage,
			   int32 TimeInMilliseconds)
{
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
	if (Record.data.Num() == 0)
	{
		return;
	}
	UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(WorldContext);
	if (Subsystem == nullptr)
	{
		return;
	}
	Subsystem->AddAdEngagementInput(Record);
	// Every sample reaches the subsystem once; the next view id is taken at the next sample.
	Record = FTrackAdEngagementInput();
}
} // namespace VantAdVisibility
