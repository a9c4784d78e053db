/*
 * Finds the owner's procedural mesh at BeginPlay, then reads the advertisement configuration to
 * start a looping timer that calls CalculateVisibility (empty here) once per snippet interval. If
 * the configuration has not arrived yet, the start is deferred to a single callback. The geometry
 * helpers supply the inputs for measurement: bounds corners, one face's corners, sample points
 * clustered from the mesh vertices, and camera line traces for occlusion. Measurement state is
 * cleared by ResetMeasurement, the angle is set by MeasureFacingAngle, and RecordCoverage stores
 * the coverage and saves tracking data once it reaches the configured threshold.
 */
#include "Components/VisibilityComponentBase.h"

#include "AdVisibilityMeasurement.h"
#include "CollisionQueryParams.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ProceduralMeshComponent.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "VantAPISubsystem.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace
{
/** The number of cluster centres SamplePointsOnMesh works with: one per bounds corner. */
constexpr int32 NumCentres = 8;

/** Corners of a component's own space, in the same order, in world space. */
TArray<FVector> TransformCorners(TArray<FVector> Corners, const FTransform& Transform)
{
	// Corners is taken by value, so the caller's array keeps its local positions.
	for (FVector& Corner : Corners)
	{
		Corner = Transform.TransformPosition(Corner);
	}
	return Corners;
}

FBox LocalBoundsBox(const UProceduralMeshComponent& Mesh)
{
	const FBoxSphereBounds Local = Mesh.GetLocalBounds();
	// This box is in the component's own space; callers transform its corners afterwards.
	return FBox(Local.Origin - Local.BoxExtent, Local.Origin + Local.BoxExtent);
}

/** The index of the entry of Candidates nearest to Point; the first of equally near ones wins. */
template <typename TPositionOf, typename TElement>
int32 NearestIndex(const FVector& Point, const TArray<TElement>& Candidates, TPositionOf PositionOf)
{
	// With no candidates this returns 0. The strict comparison keeps the first of equal distances:
	// for squared distances 4, 1, 1 the result is 1.
	float Best = std::numeric_limits<float>::max();
	int32 BestIndex = 0;
	for (int32 Index = 0; Index < Candidates.Num(); ++Index)
	{
		const float Distance = static_cast<float>(FVector::DistSquared(Point, PositionOf(Candidates[Index])));
		if (Distance < Best)
		{
			Best = Distance;
			BestIndex = Index;
		}
	}
	return BestIndex;
}
} // namespace

UVisibilityComponentBase::UVisibilityComponentBase(const FObjectInitializer&) : UActorComponent()
{
	PrimaryComponentTick.bCanEverTick = false;
}

void UVisibilityComponentBase::BeginPlay()
{
	UActorComponent::BeginPlay();
	if (AActor* Owner = GetOwner())
	{
		// This takes the first procedural mesh on the owner. If there is none, the mesh helpers
		// receive null and return empty arrays.
		ProceduralMesh = Owner->FindComponentByClass<UProceduralMeshComponent>();
	}
	if (ProceduralMesh == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("Procedural Mesh Component not found on the owner!"));
	}
}

void UVisibilityComponentBase::TickComponent(float DeltaTime, ELevelTick TickType,
											 FActorComponentTickFunction* ThisTickFunction)
{
	UActorComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void UVisibilityComponentBase::StartTrackingVisibility(const FString& InViewId)
{
	UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this);
	if (Subsystem == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("VantAPISubsystem not found!"));
		return;
	}
	const TSharedPtr<FGameAdvertisementConfig> Config = Subsystem->GetGameAdvertisementConfig();
	if (!Config.IsValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("Game Advertisement Config not found!"));
		// Measured from the moment the configuration arrives, unless tracking was stopped or restarted meanwhile.
		ViewIdAwaitingConfig = InViewId;
		if (!bAwaitingConfig)
		{
			bAwaitingConfig = true;
			Subsystem->WhenAdvertisementConfigArrives(
				[WeakThis = TWeakObjectPtr<UVisibilityComponentBase>(this)]
				{
					UVisibilityComponentBase* Component = WeakThis.Get();
					if (Component != nullptr && Component->bAwaitingConfig)
					{
						Component->bAwaitingConfig = false;
						Component->StartTrackingVisibility(Component->ViewIdAwaitingConfig);
					}
				});
		}
		return;
	}
	// The configuration is now available, so any pending callback must do nothing when it fires.
	bAwaitingConfig = false;
	if (!Config->isEnabled)
	{
		UE_LOG(LogTemp, Warning, TEXT("Game Advertisement is not enabled!"));
		return;
	}

	// Milliseconds to seconds: 500 ms gives 0.5 s.
	const float Period = static_cast<float>(Config->snippetIntervalMs) * 0.001f;
	// An ad that restarts its tracking often (a page logging to its console) must still be sampled: restarting the
	// same timer would push its first tick back each time.
	const bool bSameTimerRuns = IsTrackingVisibility() && InViewId == ViewId && Period == VisibilityTimer;

	ScreenCoverageThreshold = static_cast<float>(Config->screenCoverageThreshold);
	RightAngleTolerance = static_cast<float>(Config->angleViewThreshold);
	VisibilityTimer = Period;
	ViewId = InViewId;
	// Otherwise SetTimer on the same handle replaces a running timer.
	if (!bSameTimerRuns)
	{
		SetVisibilityTimer(VisibilityTimer);
	}
}

void UVisibilityComponentBase::StopTrackingVisibility()
{
	// Without this, a configuration arriving later would start tracking again.
	bAwaitingConfig = false;
	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		return;
	}
	FTimerManager& TimerManager = World->GetTimerManager();
	if (TimerManager.TimerExists(VisibilityTimerHandle))
	{
		TimerManager.ClearTimer(VisibilityTimerHandle);
	}
	// Once invalidated, IsTrackingVisibility reports false.
	VisibilityTimerHandle.Invalidate();
}

void UVisibilityComponentBase::SetVisibilityTimer(float Duration)
{
	// A zero or negative period sets no timer and leaves any running one as it is.
	if (Duration <= 0.f)
	{
		return;
	}
	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		return;
	}
	VisibilityTimer = Duration;
	// The timer loops, and the negative first delay makes the first call come one full period
	// after the start.
	World->GetTimerManager().SetTimer(VisibilityTimerHandle, this, &UVisibilityComponentBase::CalculateVisibility,
									  Duration, true, -1.f);
}

bool UVisibilityComponentBase::IsTrackingVisibility() const
{
	const UWorld* World = GetWorld();
	return World != nullptr && World->GetTimerManager().IsTimerActive(VisibilityTimerHandle);
}

void UVisibilityComponentBase::CalculateVisibility() {}

void UVisibilityComponentBase::SaveAdTrackingData() {}

int32 UVisibilityComponentBase::GetPlayTimeMilliseconds() const
{
	const UWorld* World = GetWorld();
	// Truncated world time: 12.3456 s gives 12345 ms. With no world the result is 0.
	return World != nullptr ? static_cast<int32>(World->GetTimeSeconds() * 1000.0) : 0;
}

TArray<FVector> UVisibilityComponentBase::GetBoxCorners(const FBox& Box) const
{
	const FVector& Min = Box.Min;
	const FVector& Max = Box.Max;
	// Index bit 0 selects Max.X, bit 1 Max.Y and bit 2 Max.Z, which is the corner order ProjectBox
	// expects.
	return {FVector(Min.X, Min.Y, Min.Z), FVector(Max.X, Min.Y, Min.Z), FVector(Min.X, Max.Y, Min.Z),
			FVector(Max.X, Max.Y, Min.Z), FVector(Min.X, Min.Y, Max.Z), FVector(Max.X, Min.Y, Max.Z),
			FVector(Min.X, Max.Y, Max.Z), FVector(Max.X, Max.Y, Max.Z)};
}

TArray<FVector> UVisibilityComponentBase::GetBoxCornersFromProceduralMesh(UProceduralMeshComponent* Mesh) const
{
	if (Mesh == nullptr)
	{
		return {};
	}
	// Each corner is transformed, so a rotated mesh yields an oriented box, not a world
	// axis-aligned one.
	return TransformCorners(GetBoxCorners(LocalBoundsBox(*Mesh)), Mesh->GetComponentTransform());
}

TArray<FVector> UVisibilityComponentBase::GetPlaneCornersFromBox(const FBox& Box) const
{
	const FVector& Min = Box.Min;
	const FVector& Max = Box.Max;
	// This is the face at Min.X. The corners come as (Ymin,Zmin), (Ymin,Zmax), then (Ymax,Zmin),
	// (Ymax,Zmax): one edge, then the opposite edge in the same direction, as FaceCoverage
	// requires.
	return {FVector(Min.X, Min.Y, Min.Z), FVector(Min.X, Min.Y, Max.Z), FVector(Min.X, Max.Y, Min.Z),
			FVector(Min.X, Max.Y, Max.Z)};
}

TArray<FVector> UVisibilityComponentBase::GetPlaneCornersFromProceduralMesh(UProceduralMeshComponent* Mesh) const
{
	if (Mesh == nullptr)
	{
		return {};
	}
	return TransformCorners(GetPlaneCornersFromBox(LocalBoundsBox(*Mesh)), Mesh->GetComponentTransform());
}

bool UVisibilityComponentBase::IsPointOcludedByNonTransparentObject(const FVector& Point,
																	APlayerController* PlayerController) const
{
	FOcclusionQuery Query;
	// When no query can be built (no controller, camera manager or world), the point counts as
	// occluded.
	return !MakeOcclusionQuery(PlayerController, Query) || IsOccludedFrom(Query, Point, GetOwner());
}

bool UVisibilityComponentBase::MakeOcclusionQuery(APlayerController* PlayerController, FOcclusionQuery& OutQuery) const
{
	if (PlayerController == nullptr)
	{
		return false;
	}
	// This uses the camera manager of player index 0 in the controller's world, not necessarily
	// this controller's own.
	return MakeOcclusionQuery(UGameplayStatics::GetPlayerCameraManager(PlayerController, 0), OutQuery);
}

bool UVisibilityComponentBase::MakeOcclusionQuery(const APlayerCameraManager* Camera, FOcclusionQuery& OutQuery) const
{
	OutQuery.World = GetWorld();
	if (Camera == nullptr || OutQuery.World == nullptr)
	{
		return false;
	}
	OutQuery.CameraLocation = Camera->GetCameraLocation();
	// The trace tests complex collision and ignores the owner actor.
	OutQuery.Params = FCollisionQueryParams(NAME_None, true, GetOwner());
	return true;
}

bool UVisibilityComponentBase::IsOccludedFrom(const FOcclusionQuery& Query, const FVector& Point, const AActor* Owner)
{
	FHitResult Hit;
	// With no blocking hit along the segment from the camera to the point, the point is visible.
	if (!Query.World->LineTraceSingleByChannel(Hit, Query.CameraLocation, Point, ECC_Visibility, Query.Params))
	{
		return false;
	}
	const AActor* HitActor = Hit.GetActor();
	// A blocking hit on no actor, or on any actor other than Owner, occludes.
	return Hit.bBlockingHit && (HitActor == nullptr || HitActor != Owner);
}

TArray<FVector> UVisibilityComponentBase::SamplePointsOnMesh(UProceduralMeshComponent* Mesh, int32 NumPoints) const
{
	if (Mesh == nullptr || NumPoints <= 0)
	{
		return {};
	}
	// Only section 0 is sampled. Returns at most 8 points (cluster means, which need not lie on
	// the surface), or fewer when NumPoints is smaller.
	const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
	if (Section == nullptr || Section->ProcVertexBuffer.Num() == 0)
	{
		return {};
	}

	// The work list: every vertex in world space, with its cluster.
	const FTransform& ToWorld = Mesh->GetComponentTransform();
	TArray<FSamplePoint> Points;
	Points.Reserve(Section->ProcVertexBuffer.Num());
	for (const FProcMeshVertex& Vertex : Section->ProcVertexBuffer)
	{
		FSamplePoint Point;
		Point.Position = ToWorld.TransformPosition(Vertex.Position);
		Points.Add(Point);
	}
	const auto PositionOfPoint = [](const FSamplePoint& Point) -> const FVector& { return Point.Position; };

	// Bounds is the component's world axis-aligned box, so the seeds follow world axes.
	const FBox WorldBox(Mesh->Bounds.Origin - Mesh->Bounds.BoxExtent, Mesh->Bounds.Origin + Mesh->Bounds.BoxExtent);
	const TArray<FVector> Corners = GetBoxCorners(WorldBox);
	TArray<FVector> Seeds;
	Seeds.Reserve(NumCentres);
	for (const FVector& Corner : Corners)
	{
		// Seeds may repeat on small meshes, since several corners can share a nearest vertex.
		Seeds.Add(Points[NearestIndex(Corner, Points, PositionOfPoint)].Position);
	}

	// Farthest-point order: each next centre is the seed farthest from those chosen so far.
	TArray<FVector> Centres;
	Centres.Reserve(NumCentres);
	// The first corner's seed always comes first. For seeds at the corners of a unit cube starting
	// at (0,0,0), the next centre is (1,1,1), at distance √3.
	Centres.Add(Seeds[0]);
	for (int32 K = 1; K < NumCentres; ++K)
	{
		FVector Candidate = Seeds[K];
		// If every seed is already at distance 0 from a chosen centre, Candidate stays Seeds[K],
		// so duplicate centres are possible.
		float BestDistance = 0.f;
		for (const FVector& Seed : Seeds)
		{
			float Least = std::numeric_limits<float>::max();
			for (const FVector& Centre : Centres)
			{
				Least = FMath::Min(Least, static_cast<float>(FMath::Sqrt(FVector::DistSquared(Seed, Centre))));
			}
			if (Least > BestDistance)
			{
				Candidate = Seed;
				BestDistance = Least;
			}
		}
		Centres.Add(Candidate);
	}

	const auto PositionOfCentre = [](const FVector& Centre) -> const FVector& { return Centre; };
	// Two Lloyd passes: each point joins its nearest centre (the first on ties), then each centre
	// moves to its cluster's mean.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		FVector Sums[NumCentres];
		std::fill(std::begin(Sums), std::end(Sums), FVector::ZeroVector);
		int32 Counts[NumCentres] = {};
		for (FSamplePoint& Point : Points)
		{
			Point.ClusterIndex = NearestIndex(Point.Position, Centres, PositionOfCentre);
			Sums[Point.ClusterIndex] += Point.Position;
			++Counts[Point.ClusterIndex];
		}
		for (int32 Index = 0; Index < NumCentres; ++Index)
		{
			// A centre that drew no points stays where it was instead of dividing by zero.
			if (Counts[Index] > 0)
			{
				Centres[Index] = Sums[Index] * (1.0 / static_cast<double>(Counts[Index]));
			}
		}
	}

	// Truncation keeps centres in farthest-point order, so NumPoints 2 returns the clusters grown
	// from the two most separated seeds.
	if (NumPoints < Centres.Num())
	{
		Centres.SetNum(NumPoints);
	}
	return Centres;
}

void UVisibilityComponentBase::InitSurfaceDefaults()
{
	// StartTrackingVisibility replaces this with the configured angleViewThreshold.
	RightAngleTolerance = 15.0f;
	ViewportPercentage = 0.f;
	bIsVisible = false;
	bIsOccluded = false;
	bIsRightAngle = false;
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = false;
}

void UVisibilityComponentBase::ResetMeasurement()
{
	ScreenCoveragePercentage = 0.f;
	ViewingAngle = 0.f;
	bIsVisible = false;
	bIsOccluded = false;
	bIsRightAngle = false;
}

bool UVisibilityComponentBase::MeasureFacingAngle(APlayerController* PlayerController, const FVector& Location,
												  const FVector& Front)
{
	// The camera tests of the Blueprint queries, on one look-up.
	VantAdVisibility::FCameraView View;
	// When the camera cannot be found, nothing is measured and ViewingAngle keeps its last value.
	if (!VantAdVisibility::GetCameraView(PlayerController, View))
	{
		return false;
	}
	// An ad seen from behind or facing away counts as unmeasured, and the angle is not updated.
	if (VantAdVisibility::IsCameraBehind(Location, Front, View) || VantAdVisibility::IsCameraTurnedAway(Front, View))
	{
		return false;
	}
	ViewingAngle = VantAdVisibility::ViewingAngle(Front, View);
	return true;
}

void UVisibilityComponentBase::RecordCoverage(float Coverage, const FVector& Location)
{
	ScreenCoveragePercentage = Coverage;
	// The measurement is drawn on every call, whether or not it reaches the threshold.
	VantAdVisibility::DrawMeasurement(GetWorld(), Location, ScreenCoveragePercentage, ViewingAngle);
	// Coverage exactly equal to the threshold also saves.
	if (ScreenCoveragePercentage >= ScreenCoverageThreshold)
	{
		SaveAdTrackingData();
	}
}
