/*
 * Measures a branded 3D object through its procedural mesh's bounding box. Each
 * CalculateVisibility needs one cached sample point with a clear line from the camera, then
 * projects the box's eight corners, wraps them in a convex hull, clips it to the viewport and
 * divides its area by the viewport's. Coverage at or above ScreenCoverageThreshold adds a sample
 * to BrandedObjectEngagementInput, which HandOverEngagement passes to the API subsystem.
 */
#include "Components/BrandedObjectVisibilityComponent.h"

#include "Camera/PlayerCameraManager.h"
#include "CollisionQueryParams.h"
#include "Components/TrackingDebugDraw.h"
#include "DrawDebugHelpers.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ProceduralMeshComponent.h"
#include "ScreenCoverage.h"
#include "VantAPISubsystem.h"

namespace
{
/** Screen points this close on both axes count as one. */
const double HullTolerance = static_cast<double>(0.001f);

bool IsNear(const FVector2D& A, const FVector2D& B)
{
	return FMath::Abs(A.X - B.X) <= HullTolerance && FMath::Abs(A.Y - B.Y) <= HullTolerance;
}
} // namespace

UBrandedObjectVisibilityComponent::UBrandedObjectVisibilityComponent(const FObjectInitializer& ObjectInitializer)
	: UVisibilityComponentBase(ObjectInitializer)
{
}

void UBrandedObjectVisibilityComponent::StartTrackingVisibility(const FString& InViewId)
{
	UVisibilityComponentBase::StartTrackingVisibility(InViewId);
	SamplePoints = SamplePointsOnMesh(GetProceduralMesh(), 4);
	// The placement may show another model than at the last start: its box is measured afresh.
	BoxCorners = GetBoxCornersFromProceduralMesh(GetProceduralMesh());
}

void UBrandedObjectVisibilityComponent::StopTrackingVisibility()
{
	UVisibilityComponentBase::StopTrackingVisibility();
	HandOverEngagement();
}

void UBrandedObjectVisibilityComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	UVisibilityComponentBase::EndPlay(EndPlayReason);
	HandOverEngagement();
	StopTrackingVisibility();
}

void UBrandedObjectVisibilityComponent::HandOverEngagement()
{
	// Same rules as VantAdVisibility::HandOver for the branded-object record: nothing sent when
	// empty, samples kept when no subsystem exists.
	if (BrandedObjectEngagementInput.data.Num() == 0)
	{
		return;
	}
	UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this);
	if (Subsystem == nullptr)
	{
		return;
	}
	Subsystem->AddBOEngagementInput(BrandedObjectEngagementInput);
	BrandedObjectEngagementInput = FTrackBrandedObjectEngagementInput();
}

void UBrandedObjectVisibilityComponent::CalculateVisibility()
{
	// Cleared first so every early return leaves 0 coverage.
	ScreenCoveragePercentage = 0.f;

	APlayerController* PlayerController = UGameplayStatics::GetPlayerController(this, 0);
	if (PlayerController == nullptr || PlayerController->PlayerCameraManager == nullptr)
	{
		return;
	}
	if (GEngine == nullptr || GEngine->GameViewport == nullptr)
	{
		return;
	}
	FVector2D ViewportSize(0.0, 0.0);
	GEngine->GameViewport->GetViewportSize(ViewportSize);
	const double Width = ViewportSize.X;
	const double Height = ViewportSize.Y;
	if (!(Width > 0.0) || !(Height > 0.0))
	{
		return;
	}

	UProceduralMeshComponent* const Mesh = GetProceduralMesh();
	if (Mesh == nullptr || !Mesh->IsVisible())
	{
		bIsVisible = false;
		return;
	}
	bIsVisible = true;
	// Player 0's camera, as IsCameraTurnedAway and the occlusion test would look it up.
	const APlayerCameraManager* Camera = PlayerController->PlayerCameraManager;
	// An object whose location lies behind the camera keeps bIsVisible true but 0 coverage.
	if (IsBehindCamera(*Mesh, *Camera))
	{
		return;
	}
	// Corners are fetched here when StartTrackingVisibility did not fill them.
	if (BoxCorners.Num() == 0)
	{
		BoxCorners = GetBoxCornersFromProceduralMesh(Mesh);
	}
	if (SamplePoints.Num() == 0)
	{
		UE_LOG(LogTemp, Warning, TEXT("No precomputed mesh sample points"));
		return;
	}

	UWorld* World = GetWorld();
	FOcclusionQuery Query;
	const bool bCanSee = MakeOcclusionQuery(Camera, Query);
	bool bAnyPointSeen = false;
	// Unlike the banner and decal, one clear sample point is enough and ends the loop; when the
	// query cannot be made, no point counts as seen.
	for (const FVector& Point : SamplePoints)
	{
		DrawTrackingDebugSphere(World, Point, 10.f, 8, FColor::Blue, 3, 2.0f);
		if (bCanSee && !IsOccludedFrom(Query, Point, GetOwner()))
		{
			bAnyPointSeen = true;
			break;
		}
	}
	if (!bAnyPointSeen)
	{
		return;
	}

	if (IsTrackingDebugDrawEnabled())
	{
		for (const FVector& Corner : BoxCorners)
		{
			FVector2D Screen(0.0, 0.0);
			if (UGameplayStatics::ProjectWorldToScreen(PlayerController, Corner, Screen, false))
			{
				DrawTrackingDebugSphere(World, Corner, 5.f, 16, FColor::Green, 0, 1.0f);
			}
		}
	}

	// The box's outline on screen: its part in front of the camera, projected, and cut to the viewport.
	VantScreenCoverage::FScreenView View;
	View.PlayerController = PlayerController;
	View.CameraLocation = Camera->GetCameraLocation();
	View.CameraForward = Camera->GetCameraRotation().Vector();
	View.Width = Width;
	View.Height = Height;
	TArray<FVector2D> ScreenPoints;
	// ProjectBox returns true with no points when there are not eight corners; the hull check
	// below then ends the measurement.
	if (!VantScreenCoverage::ProjectBox(BoxCorners, View, ScreenPoints))
	{
		return;
	}
	TArray<FVector2D> Hull = CalculateConvexHull(ScreenPoints);
	if (Hull.Num() < 3)
	{
		return;
	}

	// Example: a clipped hull of 207360 square pixels on a 1920 by 1080 viewport gives 207360 /
	// 2073600 * 100 = 10 percent.
	ScreenCoveragePercentage = CalculatePolygonArea(VantScreenCoverage::ClipToViewport(MoveTemp(Hull), View)) /
							   static_cast<float>(Width * Height) * 100.f;
	if (IsTrackingDebugDrawEnabled())
	{
		DrawDebugString(World, Mesh->GetComponentLocation(),
						FString::Printf(TEXT("Coverage: %f%%"), ScreenCoveragePercentage), nullptr, FColor::White,
						TrackingDebugLifeTime, false, 1.0f);
	}
	if (ScreenCoveragePercentage >= ScreenCoverageThreshold)
	{
		SaveAdTrackingData();
	}
}

void UBrandedObjectVisibilityComponent::SaveAdTrackingData()
{
	// A fresh record has an empty id, so it takes this branch too.
	if (BrandedObjectEngagementInput.viewId != ViewId)
	{
		// The ad changed without a stop: what was sampled so far belongs to the view shown then.
		HandOverEngagement();
		// After a successful handover the record is empty and takes the new id; when no subsystem
		// took the old samples, the record keeps its old id and the new sample joins them.
		if (BrandedObjectEngagementInput.data.Num() == 0)
		{
			BrandedObjectEngagementInput.viewId = ViewId;
		}
	}
	// Branded-object samples carry coverage and time but no viewing angle.
	FTrackBrandedObjectEngagementDataInput Sample;
	Sample.screenCoveragePercentage = FString::SanitizeFloat(ScreenCoveragePercentage, 1);
	Sample.timeInMilliseconds = GetPlayTimeMilliseconds();
	BrandedObjectEngagementInput.data.Add(Sample);
}

bool UBrandedObjectVisibilityComponent::IsCameraTurnedAway(UProceduralMeshComponent* Mesh,
														   APlayerController* PlayerController) const
{
	if (Mesh == nullptr || PlayerController == nullptr)
	{
		return true;
	}
	const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(PlayerController, 0);
	if (Camera == nullptr)
	{
		return true;
	}
	// This is the same location test CalculateVisibility uses, not a comparison of facing
	// directions.
	return IsBehindCamera(*Mesh, *Camera);
}

// True when the mesh's location lies behind the camera: ToCamera points from mesh to camera, so a
// positive dot with the look direction means the camera looks away from it. The mesh's orientation
// plays no part.
bool UBrandedObjectVisibilityComponent::IsBehindCamera(const UProceduralMeshComponent& Mesh,
													   const APlayerCameraManager& Camera)
{
	const FVector ToCamera = Camera.GetCameraLocation() - Mesh.GetComponentLocation();
	return static_cast<float>(FVector::DotProduct(ToCamera, Camera.GetCameraRotation().Vector())) > 0.f;
}

float UBrandedObjectVisibilityComponent::CalculateViewingAngle(UProceduralMeshComponent* Mesh,
															   APlayerController* PlayerController) const
{
	const APlayerCameraManager* Camera =
		PlayerController != nullptr ? UGameplayStatics::GetPlayerCameraManager(PlayerController, 0) : nullptr;
	if (Mesh == nullptr || Camera == nullptr)
	{
		return 0.f;
	}
	// Without negation, 0 degrees means the camera looks the way the mesh's forward points and 180
	// means it looks straight at it.
	const double Cosine = FVector::DotProduct(Camera->GetCameraRotation().Vector(), Mesh->GetForwardVector());
	return static_cast<float>(FMath::RadiansToDegrees(FMath::Acos(Cosine)));
}

bool UBrandedObjectVisibilityComponent::IsOccluded(const FVector& Point) const
{
	UWorld* World = GetWorld();
	APlayerController* PlayerController = World != nullptr ? World->GetFirstPlayerController() : nullptr;
	if (PlayerController == nullptr || PlayerController->PlayerCameraManager == nullptr)
	{
		return true;
	}
	FHitResult Hit;
	// Any blocking hit on the visibility channel between camera and point counts as occlusion.
	return World->LineTraceSingleByChannel(Hit, PlayerController->PlayerCameraManager->GetCameraLocation(), Point,
										   ECC_Visibility);
}

int32 UBrandedObjectVisibilityComponent::Orientation(const FVector2D& P, const FVector2D& Q, const FVector2D& R) const
{
	// Twice the signed area of P, Q, R: P=(0,0), Q=(1,0), R=(1,1) gives 0*0 - 1*1 = -1; values
	// within 1e-8 of zero count as collinear.
	const float Value = static_cast<float>((Q.Y - P.Y) * (R.X - Q.X) - (R.Y - Q.Y) * (Q.X - P.X));
	if (static_cast<double>(FMath::Abs(Value)) <= 1e-8)
	{
		return 0;
	}
	return Value > 0.f ? 1 : -1;
}

TArray<FVector2D> UBrandedObjectVisibilityComponent::CalculateConvexHull(const TArray<FVector2D>& Points) const
{
	const int32 NumPoints = Points.Num();
	if (NumPoints < 3)
	{
		return Points;
	}
	// The hull starts at the point with the smallest X, which always lies on the hull; ties keep
	// the earliest.
	int32 StartIndex = 0;
	for (int32 Index = 1; Index < NumPoints; ++Index)
	{
		if (Points[Index].X < Points[StartIndex].X)
		{
			StartIndex = Index;
		}
	}
	const FVector2D Start = Points[StartIndex];

	TArray<FVector2D> Hull;
	FVector2D Current = Start;
	// Wrapping ends back at the start; the step limit stops it when rounding keeps it from getting there.
	for (int32 Steps = 0;;)
	{
		if (!Hull.Contains(Current))
		{
			Hull.Add(Current);
		}
		// The first candidate must differ from Current, or every orientation against it would be
		// 0.
		FVector2D Candidate = IsNear(Points[0], Current) ? Points[1] : Points[0];
		for (const FVector2D& Point : Points)
		{
			const int32 Turn = Orientation(Current, Candidate, Point);
			// A point with turn -1 lies beyond the candidate and replaces it; a collinear point
			// replaces it only when farther, so the hull keeps outer points and skips those
			// between.
			if (Turn == -1 || (Turn == 0 && static_cast<float>(FVector2D::Distance(Current, Candidate)) <
												static_cast<float>(FVector2D::Distance(Current, Point))))
			{
				Candidate = Point;
			}
		}
		if (IsNear(Candidate, Start) || ++Steps >= NumPoints)
		{
			break;
		}
		Current = Candidate;
	}
	return Hull;
}

float UBrandedObjectVisibilityComponent::CalculatePolygonArea(const TArray<FVector2D>& Polygon) const
{
	const int32 NumPoints = Polygon.Num();
	// Shoelace formula: the square (0,0),(2,0),(2,2),(0,2) sums 0+0+4+4 = 8, giving area 4; the
	// absolute value makes the vertex order irrelevant.
	float Sum = 0.f;
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		const FVector2D& Previous = Polygon[Index == 0 ? NumPoints - 1 : Index - 1];
		const FVector2D& Point = Polygon[Index];
		Sum = static_cast<float>(Sum + (Previous.X * Point.Y - Point.X * Previous.Y));
	}
	return FMath::Abs(Sum * 0.5f);
}
