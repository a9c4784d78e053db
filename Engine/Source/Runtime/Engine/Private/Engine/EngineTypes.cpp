/*
 * Provides the per-channel collision response tables, hit results and query parameters that the
 * world's line traces use. FCollisionResponseContainer stores one response for each channel and
 * sets every channel to block by default; its accessors assert when the channel is out of range.
 * FHitResult can be reset while keeping its trace endpoints. FCollisionQueryParams records ignored
 * actors by unique ID and skips null and repeated actors. The shared default query and response
 * parameter objects are defined here.
 */
#include "Engine/EngineTypes.h"
#include "CollisionQueryParams.h"
#include "GameFramework/Actor.h"
#include "Components/PrimitiveComponent.h"

// A container built without an argument blocks on every channel.
FCollisionResponseContainer::FCollisionResponseContainer() : FCollisionResponseContainer(ECR_Block) {}

FCollisionResponseContainer::FCollisionResponseContainer(ECollisionResponse DefaultResponse)
{
	SetAllChannels(DefaultResponse);
}

void FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// The channel must lie in [0, NumChannels); a channel outside that range asserts instead of
	// writing past the end of EnumArray.
	checkf(Channel >= 0 && Channel < NumChannels, TEXT("Collision channel %d has no response"),
		   static_cast<int32>(Channel));
	EnumArray[Channel] = NewResponse;
}

void FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	for (TEnumAsByte<ECollisionResponse>& Response : EnumArray)
	{
		Response = NewResponse;
	}
}

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
	checkf(Channel >= 0 && Channel < NumChannels, TEXT("Collision channel %d has no response"),
		   static_cast<int32>(Channel));
	return EnumArray[Channel];
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	for (int32 Index = 0; Index < NumChannels; ++Index)
	{
		// Compares the two containers channel by channel; a difference in any single channel makes
		// them unequal.
		if (EnumArray[Index] != Other.EnumArray[Index].GetValue())
		{
			return false;
		}
	}
	return true;
}

FHitResult::FHitResult(float InTime) : Time(InTime) {}

FHitResult::FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

// The whole result is rebuilt from the float constructor so that every other field returns to its
// default. The endpoints are saved first because that assignment overwrites them.
void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	const FVector SavedTraceStart = TraceStart;
	const FVector SavedTraceEnd = TraceEnd;
	*this = FHitResult(InTime);
	if (bPreserveTraceData)
	{
		TraceStart = SavedTraceStart;
		TraceEnd = SavedTraceEnd;
	}
}

AActor* FHitResult::GetActor() const
{
	return HitObjectHandle.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}

FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		// Stores the actor's unique ID rather than the pointer. AddUnique means an actor added
		// twice is stored only once.
		IgnoreActors.AddUnique(InIgnoreActor->GetUniqueID());
	}
}

FCollisionResponseParams::FCollisionResponseParams(ECollisionResponse DefaultResponse)
	: CollisionResponse(DefaultResponse)
{
}

FCollisionResponseParams::FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
	: CollisionResponse(ResponseContainer)
{
}
