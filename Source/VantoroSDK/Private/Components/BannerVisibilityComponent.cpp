#include "Components/BannerVisibilityComponent.h"

#include "AdVisibilityMeasurement.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ProceduralMeshComponent.h"

using namespace VantAdVisibility;

UBannerVisibilityComponent::UBannerVisibilityComponent(const FObjectInitializer& ObjectInitializer)
	: UVisibilityComponentBase(ObjectInitializer)
{
	RightAngleTolerance = 15.0f;
	ViewportPercentage = 0.f;
	bIsVisible = false;
	bIsOccluded = false;
	bIsRightAngle = false;
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = false;
}

void UBannerVisibilityComponent::BeginPlay()
{
	UVisibilityComponentBase::BeginPlay();
}

void UBannerVisibilityComponent::TickComponent(float DeltaTime, ELevelTick TickType,
											   FActorComponentTickFunction* ThisTickFunction)
{
	UVisibilityComponentBase::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void UBannerVisibilityComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	UVisibilityComponentBase::EndPlay(EndPlayReason);
	HandOver(this, AdEngagementInput);
	StopTrackingVisibility();
}

void UBannerVisibilityComponent::StopTrackingVisibility()
{
	UVisibilityComponentBase::StopTrackingVisibility();
	HandOver(this, AdEngagementInput);
}

void UBannerVisibilityComponent::CalculateVisibility()
{
	ScreenCoveragePercentage = 0.f;
	ViewingAngle = 0.f;
	bIsVisible = false;
	bIsOccluded = false;
	bIsRightAngle = false;

	UE_LOG(LogTemp, Warning, TEXT("Calculating Banner Visibility"));
	if (ProceduralMesh == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("Procedural Mesh Component not found!"));
		return;
	}
	APlayerController* PlayerController = GetMeasuringPlayerController(GetWorld());
	if (PlayerController == nullptr)
	{
		return;
	}
	bIsVisible = ProceduralMesh->IsVisible();
	if (!bIsVisible)
	{
		return;
	}
	// The camera tests of IsCameraBehindPlane, IsCameraTurnedAway and CalculateViewingAngle, on one look-up.
	FCameraView View;
	if (!GetCameraView(PlayerController, View))
	{
		return;
	}
	const FVector Front = ProceduralMesh->GetForwardVector();
	const bool bBehind = IsCameraBehind(ProceduralMesh->GetComponentLocation(), Front, View);
	const bool bTurnedAway = VantAdVisibility::IsCameraTurnedAway(Front, View);
	if (bBehind || bTurnedAway)
	{
		return;
	}

	ViewingAngle = VantAdVisibility::ViewingAngle(Front, View);
	ScreenCoveragePercentage = CalculateTrackingData();
	DrawMeasurement(GetWorld(), ProceduralMesh->GetComponentLocation(), ScreenCoveragePercentage, ViewingAngle);
	if (ScreenCoveragePercentage >= ScreenCoverageThreshold)
	{
		SaveAdTrackingData();
	}
}

float UBannerVisibilityComponent::CalculateViewingAngle(UProceduralMeshComponent* PlaneActor,
														APlayerController* PlayerController)
{
	FCameraView View;
	if (PlaneActor == nullptr || !GetCameraView(PlayerController, View))
	{
		return 0.f;
	}
	return VantAdVisibility::ViewingAngle(PlaneActor->GetForwardVector(), View);
}

bool UBannerVisibilityComponent::IsCameraBehindPlane(UProceduralMeshComponent* PlaneActor,
													 APlayerController* PlayerController)
{
	FCameraView View;
	if (PlaneActor == nullptr || !GetCameraView(PlayerController, View))
	{
		return true;
	}
	return IsCameraBehind(PlaneActor->GetComponentLocation(), PlaneActor->GetForwardVector(), View);
}

bool UBannerVisibilityComponent::IsCameraTurnedAway(UProceduralMeshComponent* PlaneActor,
													APlayerController* PlayerController)
{
	FCameraView View;
	if (PlaneActor == nullptr || !GetCameraView(PlayerController, View))
	{
		return true;
	}
	return VantAdVisibility::IsCameraTurnedAway(PlaneActor->GetForwardVector(), View);
}

float UBannerVisibilityComponent::CalculateTrackingData()
{
	if (ProceduralMesh == nullptr)
	{
		return 0.f;
	}
	APlayerController* PlayerController = UGameplayStatics::GetPlayerController(GetWorld(), 0);
	if (PlayerController == nullptr)
	{
		return 0.f;
	}
	FOcclusionQuery Query;
	const bool bCanSee = MakeOcclusionQuery(PlayerController, Query);
	bool bCornerOccluded = false;
	for (const FVector& Corner : GetPlaneCornersFromProceduralMesh(ProceduralMesh))
	{
		if (!bCanSee || IsOccludedFrom(Query, Corner, GetOwner()))
		{
			bCornerOccluded = true;
			break;
		}
		DrawCornerBox(GetWorld(), Corner);
	}
	if (!bIsVisible || bCornerOccluded)
	{
		return 0.f;
	}
	return ProjectedBoundsCoverage(PlayerController, ProceduralMesh->Bounds);
}

void UBannerVisibilityComponent::SaveAdTrackingData()
{
	if (AdEngagementInput.viewId.IsEmpty())
	{
		AdEngagementInput.viewId = ViewId;
	}
	AdEngagementInput.data.Add(MakeSample(ViewingAngle, ScreenCoveragePercentage, GetPlayTimeMilliseconds()));
}

bool UBannerVisibilityComponent::IsPointInViewport(const FVector2D& Point, const FVector2D& ViewportSize) const
{
	return Point.X >= 0.0 && Point.X <= ViewportSize.X && Point.Y >= 0.0 && Point.Y <= ViewportSize.Y;
}
