/*
 * Measures a banner drawn by a procedural mesh. Each CalculateVisibility checks for a controller,
 * mesh visibility and a usable facing angle, then records the on-screen coverage of the plane's
 * corners, which is 0 once any corner is occluded. SaveAdTrackingData appends samples to
 * AdEngagementInput, and stopping tracking or ending play hands that record to the API subsystem.
 */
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
	InitSurfaceDefaults();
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
	// Handing over first leaves StopTrackingVisibility's own handover an empty record, unless no
	// subsystem was found.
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
	// Reset comes first so every early return below leaves the values ResetMeasurement set.
	ResetMeasurement();

	UE_LOG(LogTemp, Warning, TEXT("Calculating Banner Visibility"));
	UProceduralMeshComponent* const Mesh = GetProceduralMesh();
	if (Mesh == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("Procedural Mesh Component not found!"));
		return;
	}
	APlayerController* PlayerController = GetMeasuringPlayerController(GetWorld());
	if (PlayerController == nullptr)
	{
		return;
	}
	// bIsVisible is stored here and read again by CalculateTrackingData.
	bIsVisible = Mesh->IsVisible();
	if (!bIsVisible)
	{
		return;
	}
	// A false result from MeasureFacingAngle ends the measurement without recording coverage.
	if (!MeasureFacingAngle(PlayerController, Mesh->GetComponentLocation(), Mesh->GetForwardVector()))
	{
		return;
	}
	RecordCoverage(CalculateTrackingData(), Mesh->GetComponentLocation());
}

float UBannerVisibilityComponent::CalculateViewingAngle(UProceduralMeshComponent* PlaneActor,
														APlayerController* PlayerController)
{
	return PlaneActor != nullptr ? ViewingAngleFrom(PlayerController, PlaneActor->GetForwardVector()) : 0.f;
}

bool UBannerVisibilityComponent::IsCameraBehindPlane(UProceduralMeshComponent* PlaneActor,
													 APlayerController* PlayerController)
{
	return PlaneActor == nullptr ||
		   IsCameraBehindFrom(PlayerController, PlaneActor->GetComponentLocation(), PlaneActor->GetForwardVector());
}

bool UBannerVisibilityComponent::IsCameraTurnedAway(UProceduralMeshComponent* PlaneActor,
													APlayerController* PlayerController)
{
	return PlaneActor == nullptr || IsCameraTurnedAwayFrom(PlayerController, PlaneActor->GetForwardVector());
}

float UBannerVisibilityComponent::CalculateTrackingData()
{
	if (GetProceduralMesh() == nullptr)
	{
		return 0.f;
	}
	// Player 0 is looked up on its own here, apart from the controller CalculateVisibility picked.
	APlayerController* PlayerController = UGameplayStatics::GetPlayerController(GetWorld(), 0);
	if (PlayerController == nullptr)
	{
		return 0.f;
	}
	FOcclusionQuery Query;
	// One query serves all corners; when it cannot be made, the first corner counts as occluded.
	const bool bCanSee = MakeOcclusionQuery(PlayerController, Query);
	bool bCornerOccluded = false;
	const TArray<FVector> FaceCorners = GetPlaneCornersFromProceduralMesh(GetProceduralMesh());
	// The loop stops at the first occluded corner, so corner boxes are drawn only for the corners
	// seen before it.
	for (const FVector& Corner : FaceCorners)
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
	// With no corners the loop is skipped and FaceCoverage returns 0, since it needs exactly four.
	return FaceCoverage(PlayerController, FaceCorners);
}

void UBannerVisibilityComponent::SaveAdTrackingData()
{
	// A fresh record has an empty id, so this also runs then; the handover does nothing on an
	// empty record and AddSample then takes ViewId.
	if (AdEngagementInput.viewId != ViewId)
	{
		// The ad changed without a stop: what was sampled so far belongs to the view shown then.
		HandOver(this, AdEngagementInput);
	}
	AddSample(AdEngagementInput, ViewId, ViewingAngle, ScreenCoveragePercentage, GetPlayTimeMilliseconds());
}
