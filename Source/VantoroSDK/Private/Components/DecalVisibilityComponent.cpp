/*
 * Measures a decal ad through the first box component on its owner: the box's local -X face gives
 * four corners, and the owner root's forward vector gives the front. Each CalculateVisibility
 * needs a controller, the box and a usable facing angle, then records the face's screen coverage,
 * which is 0 once any corner is occluded or the owner is hidden. Samples collect in
 * AdEngagementInput and go to the API subsystem on stop, end of play or a change of view id.
 */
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
	InitSurfaceDefaults();
}

void UDecalVisibilityComponent::BeginPlay()
{
	UVisibilityComponentBase::BeginPlay();
	AActor* Owner = GetOwner();
	// Looked up once at play start; while it is null no measurement records anything.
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
	ResetMeasurement();

	APlayerController* PlayerController = GetMeasuringPlayerController(GetWorld());
	if (PlayerController == nullptr)
	{
		return;
	}
	if (BoundsComponent == nullptr ||
		!MeasureFacingAngle(PlayerController, BoundsComponent->GetComponentLocation(), GetFrontDirection()))
	{
		return;
	}
	RecordCoverage(CalculateTrackingData(), BoundsComponent->GetComponentLocation());
}

FVector UDecalVisibilityComponent::GetFrontDirection() const
{
	const AActor* Owner = GetOwner();
	const USceneComponent* Root = Owner != nullptr ? Owner->GetRootComponent() : nullptr;
	// Without an owner root the world X axis serves as the front.
	return Root != nullptr ? Root->GetForwardVector() : FVector::ForwardVector;
}

float UDecalVisibilityComponent::CalculateViewingAngle(APlayerController* PlayerController)
{
	return BoundsComponent != nullptr ? ViewingAngleFrom(PlayerController, GetFrontDirection()) : 0.f;
}

bool UDecalVisibilityComponent::IsCameraBehindPlane(APlayerController* PlayerController)
{
	return BoundsComponent == nullptr ||
		   IsCameraBehindFrom(PlayerController, BoundsComponent->GetComponentLocation(), GetFrontDirection());
}

bool UDecalVisibilityComponent::IsCameraTurnedAway(APlayerController* PlayerController)
{
	return BoundsComponent == nullptr || IsCameraTurnedAwayFrom(PlayerController, GetFrontDirection());
}

float UDecalVisibilityComponent::CalculateTrackingData()
{
	// Set before the checks so early returns leave the decal counted as visible; the owner's
	// hidden flag decides it below.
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
	const TArray<FVector> FaceCorners = GetFrontFaceCorners(BoundsComponent, GetOwner());
	for (const FVector& Corner : FaceCorners)
	{
		// Corners are drawn before being tested, so the occluded corner that stops the loop is
		// drawn too.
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
	return FaceCoverage(PlayerController, FaceCorners);
}

TArray<FVector> UDecalVisibilityComponent::GetFrontFaceCorners(UBoxComponent* Box, AActor*) const
{
	if (Box == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("GetForwardFacingBoxCorners: BoxComponent is null."));
		return {};
	}
	// The extent is in the box's local space; the component transform then applies scale, rotation
	// and location.
	const FVector Extent = Box->GetUnscaledBoxExtent();
	const FTransform& ToWorld = Box->GetComponentTransform();
	// Corners come in the order (+Y,+Z), (-Y,+Z), (+Y,-Z), (-Y,-Z); FaceCoverage reads them as 0,
	// 1, 3, 2 to walk the rectangle's outline.
	return {ToWorld.TransformPosition(FVector(-Extent.X, Extent.Y, Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, -Extent.Y, Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, Extent.Y, -Extent.Z)),
			ToWorld.TransformPosition(FVector(-Extent.X, -Extent.Y, -Extent.Z))};
}

void UDecalVisibilityComponent::SaveAdTrackingData()
{
	// A fresh record has an empty id, so this runs then too and hands over nothing.
	if (AdEngagementInput.viewId != ViewId)
	{
		// The ad changed without a stop: what was sampled so far belongs to the view shown then.
		HandOver(this, AdEngagementInput);
	}
	AddSample(AdEngagementInput, ViewId, ViewingAngle, ScreenCoveragePercentage, GetPlayTimeMilliseconds());
}
