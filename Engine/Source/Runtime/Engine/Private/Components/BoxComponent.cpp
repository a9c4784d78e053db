/*
 * A box-shaped primitive that overlaps every channel by default and answers line traces against
 * its oriented extent. BoxExtent is the half size in local space. Changing it recomputes bounds;
 * SetBoxExtent also marks render state dirty, while InitBoxExtent does not.
 */
#include "Components/BoxComponent.h"

#include <utility>

UBoxComponent::UBoxComponent()
{
	bHiddenInGame = true;
	SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	SetCollisionObjectType(ECC_WorldDynamic);
	SetCollisionResponseToAllChannels(ECR_Overlap);
	UpdateBounds();
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool)
{
	BoxExtent = InBoxExtent;
	UpdateBounds();
	MarkRenderStateDirty();
}

void UBoxComponent::InitBoxExtent(const FVector& InBoxExtent)
{
	BoxExtent = InBoxExtent;
	UpdateBounds();
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
	// Scale applies per axis, so a negative scale axis gives a negative extent on that axis.
	return BoxExtent * GetComponentTransform().GetScale3D();
}

FBoxSphereBounds UBoxComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// The sphere radius is the half-diagonal: extent (1,2,2) gives radius 3.
	return FBoxSphereBounds(FVector::ZeroVector, BoxExtent, BoxExtent.Size()).TransformBy(LocalToWorld);
}

bool UBoxComponent::LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
									   const FCollisionQueryParams&)
{
	// Slab test in the box's own space, where it is axis-aligned; the segment's parameter is the same in both spaces.
	const FTransform& ToWorld = GetComponentTransform();
	const FVector LocalStart = ToWorld.InverseTransformPosition(Start);
	const FVector LocalEnd = ToWorld.InverseTransformPosition(End);
	const double StartAxes[3] = {LocalStart.X, LocalStart.Y, LocalStart.Z};
	const double DeltaAxes[3] = {LocalEnd.X - LocalStart.X, LocalEnd.Y - LocalStart.Y, LocalEnd.Z - LocalStart.Z};
	const double ExtentAxes[3] = {BoxExtent.X, BoxExtent.Y, BoxExtent.Z};

	double EntryTime = 0.0;
	double ExitTime = 1.0;
	int32 EntryAxis = INDEX_NONE;
	double EntrySign = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// A segment parallel to this axis's slab can only hit if its start already lies between
		// the two faces.
		if (FMath::Abs(DeltaAxes[Axis]) < UE_DOUBLE_SMALL_NUMBER)
		{
			if (StartAxes[Axis] < -ExtentAxes[Axis] || StartAxes[Axis] > ExtentAxes[Axis])
			{
				return false;
			}
			continue;
		}
		// Near and Far are the segment parameters at the -extent and +extent planes; for start
		// x=-5, delta 10 and extent 1 they are 0.4 and 0.6.
		double Near = (-ExtentAxes[Axis] - StartAxes[Axis]) / DeltaAxes[Axis];
		double Far = (ExtentAxes[Axis] - StartAxes[Axis]) / DeltaAxes[Axis];
		// Entering through the face that looks back along the segment.
		const double FaceSign = DeltaAxes[Axis] > 0.0 ? -1.0 : 1.0;
		// With a negative delta the +extent plane is crossed first, so swapping keeps Near as the
		// entry.
		if (Near > Far)
		{
			std::swap(Near, Far);
		}
		// The latest entry over all axes is where the segment enters the box, and its axis names
		// the hit face; entry stays at 0 with no axis when the start is inside every slab.
		if (Near > EntryTime)
		{
			EntryTime = Near;
			EntryAxis = Axis;
			EntrySign = FaceSign;
		}
		ExitTime = FMath::Min(ExitTime, Far);
		// The slab intervals do not overlap, or the box lies wholly outside the segment's 0..1
		// range, so there is no hit.
		if (EntryTime > ExitTime)
		{
			return false;
		}
	}

	const FVector Delta = End - Start;
	OutHit.TraceStart = Start;
	OutHit.TraceEnd = End;
	OutHit.Time = static_cast<float>(EntryTime);
	OutHit.Distance = static_cast<float>(Delta.Size() * EntryTime);
	OutHit.Location = Start + Delta * EntryTime;
	OutHit.ImpactPoint = OutHit.Location;
	if (EntryAxis == INDEX_NONE)
	{
		// The segment starts inside the box.
		OutHit.bStartPenetrating = true;
		// Starting inside, the normal points back along the trace.
		OutHit.Normal = -Delta.GetSafeNormal();
	}
	else
	{
		const FVector Scale = ToWorld.GetScale3D();
		const double ScaleAxes[3] = {Scale.X, Scale.Y, Scale.Z};
		double NormalAxes[3] = {0.0, 0.0, 0.0};
		// A negative scale mirrors local space, so the face normal is flipped to stay outward;
		// only rotation is then applied to reach world space.
		NormalAxes[EntryAxis] = ScaleAxes[EntryAxis] < 0.0 ? -EntrySign : EntrySign;
		OutHit.Normal = ToWorld.GetRotation().RotateVector(FVector(NormalAxes[0], NormalAxes[1], NormalAxes[2]));
	}
	OutHit.ImpactNormal = OutHit.Normal;
	return true;
}
