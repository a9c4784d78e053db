#include "Components/DecalVisibilityComponent.h"

#include "AdVisibilityMeasurement.h"
#include "Components/BoxComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

using namespace VantAdVisibility;

UDecalVisibilityComponent::UDecalVisibilityComponent(const FObjectInitializer& ObjectInitializer)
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

void UDecalVisibilityComponent::BeginPlay()
{
	UVisibilityComponentBase::BeginPlay();
	AActor* Owner = GetOwner();
	BoundsComponent = Owner != nullptr ? Owner->FindComponentByClass<UBoxComponent>() : nullptr;
}

void UDecalVisibilityComponent::TickComponent(float DeltaTime, ELevelTick TickType,
											  FActorComponentTickFunction* ThisTickFunction)
{
	UVisibilityComponentBase::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void UDecalVisibilityComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	UVisibilityComponentBase::EndPlay(EndPlayReason);
	HandOver(this, AdEngagementInput);
	StopTrackingVisibility();
}

void UDecalVisibilityComponent::StopTrackingVisibility()
{
	UVisibilityComponentBase::StopTrackingVisibility();
	HandOver(this, AdEngagementInput);
}

void UDecalVisibilityComponent::CalculateVisibility()
{
	ScreenCoveragePercentage = 0.f;
	ViewingAngle = 0.f;
	bIsVisible = false;
	bIsOccluded = false;
	bIsRightAngle = false;

	APlayerController* PlayerController = GetMeasuringPlayerController(GetWorld());
	if (PlayerController == nullptr)
	{
		return;
	}
	// The camera tests of IsCameraBehindPlane, IsCameraTurnedAway and CalculateViewingAngle, on one look-up.
	FCameraView View;
	if (BoundsComponent == nullptr || !GetCameraView(PlayerController, View))
	{
		return;
	}
	const FVector Front = GetFrontDirection();
	const bool bBehind = IsCameraBehind(BoundsComponent->GetComponentLocation(), Front, View);
	const bool bTurnedAway = VantAdVisibility::IsCameraTurnedAway(Front, View);
	if (bBehind || bTurnedAway)
	{
		return;
	}

	ViewingAngle = VantAdVisibility::ViewingAngle(Front, View);
	ScreenCoveragePercentage = CalculateTrackingData();
	DrawMeasurement(GetWorld(), BoundsComponent->GetComponentLocation(), ScreenCoveragePercentage, ViewingAngle);
	if (ScreenCoveragePercentage >= ScreenCoverageThreshold)
	{
		SaveAdTrackingData();
	}
}

FVector UDecalVisibilityComponent::GetFrontDirection() const
{
	const AActor* Owner = GetOwner();
	const USceneComponent* Root = Owner != nullptr ? Owner->GetRootComponent() : nullptr;
	return Root != nullptr ? Root->GetForwardVector() : FVector::ForwardVector;
}

float UDecalVisibilityComponent::CalculateViewingAngle(APlayerController* PlayerController)
{
	FCameraView View;
	if (BoundsComponent == nullptr || !GetCameraView(PlayerController, View))
	{
		return 0.f;
	}
	return VantAdVisibility::ViewingAngle(GetFrontDirection(), View);
}

bool UDecalVisibilityComponent::IsCameraBehindPlane(APlayerController* PlayerController)
{
	FCameraView View;
	if (BoundsComponent == nullptr || !GetCameraView(PlayerController, View))
	{
		return true;
	}
	return IsCameraBehind(BoundsComponent->GetComponentLocation(), GetFrontDirection(), View);
}

bool UDecalVisibilityComponent::IsCameraTurnedAway(APlayerController* PlayerController)
{
	FCameraView View;
	if (BoundsComponent == nullptr || !GetCameraView(PlayerController, View))
	{
		return true;
	}
	return VantAdVisibility::IsCameraTurnedAway(GetFrontDirection(), View);
}

float UDecalVisibilityComponent::CalculateTrackingData()
{
	bIsVisible = true;
	if (BoundsComponent == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("BoundsComponent is null"));
		return 0.f;
	}
	APlayerController* PlayerController = UGameplayStatics::GetPlayerController(GetWorld(), 0);
	if (PlayerController == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("PlayerController is null"));
		return 0.f;
	}
	const AActor* Owner = GetOwner();
	bIsVisible = Owner != nullptr && !Owner->IsHidden();

	FOcclusionQuery Query;
	const bool bCanSee = MakeOcclusionQuery(PlayerController, Query);
	bool bCornerOccluded = false;
	for (const FVector& Corner : GetFrontFaceCorners(BoundsComponent, GetOwner()))
	{
		DrawCornerBox(GetWorld(), Corner);
		if (!bCanSee || IsOccludedFrom(Query, Corner, GetOwner()))
		{
			bCornerOccluded = true;
			break;
		}
	}
	if (!bIsVisible || bCornerOccluded)
	{
		return 0.f;
	}
	return ProjectedBoundsCoverage(PlayerController, BoundsComponent->Bounds);
}

TArray<FVector> UDecalVisibilityComponent::GetFrontFaceCorners(UBoxComponent* Box, AActor*) const
{
	if (Box == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("GetForwardFacingBoxCorners: BoxComponent is null."));
		return {};
	}
	const FVector Extent = Box->GetUnscaledBoxExtent();
	const FTransform& ToWorld = Box->GetComponentTransform();
	return {ToWorld.TransformPosition(FVector(-Extent.X, Extent.Y, Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, -Extent.Y, Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, Extent.Y, -Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, -Extent.Y, -Extent.Z))};
}

void UDecalVisibilityComponent::SaveAdTrackingData()
{
	if (AdEngagementInput.viewId.IsEmpty())
	{
		AdEngagementInput.viewId = ViewId;
	}
	AdEngagementInput.data.Add(MakeSample(ViewingAngle, ScreenCoveragePercentage, GetPlayTimeMilliseconds()));
}

bool UDecalVisibilityComponent::IsPointInViewport(const FVector2D& Point, const FVector2D& ViewportSize) const
{
	return Point.X >= 0.0 && Point.X <= ViewportSize.X && Point.Y >= 0.0 && Point.Y <= ViewportSize.Y;
}
