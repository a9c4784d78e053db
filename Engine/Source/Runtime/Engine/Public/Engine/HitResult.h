#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

/** What a trace found: where it hit, how far along, and which component of which actor. */
struct ENGINE_API FHitResult
{
	/** The triangle hit, for traces against meshes; INDEX_NONE otherwise. */
	int32 FaceIndex = INDEX_NONE;
	/** Fraction of the trace from TraceStart to TraceEnd at the hit; 1 without a hit. */
	float Time = 1.f;
	/** Distance from TraceStart to Location. */
	float Distance = 0.f;
	/** Where the trace hit, in world space. */
	FVector Location = FVector::ZeroVector;
	/** Where the trace touched the surface; equal to Location for line traces. */
	FVector ImpactPoint = FVector::ZeroVector;
	/** Surface normal at the hit, in world space. */
	FVector Normal = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	float PenetrationDepth = 0.f;
	/** Extra data about the hit part of the component (a mesh section); INDEX_NONE otherwise. */
	int32 Item = INDEX_NONE;
	/** The hit blocks the trace. */
	bool bBlockingHit = false;
	/** The trace started inside the component it hit. */
	bool bStartPenetrating = false;
	/** The actor of the hit component. */
	TWeakObjectPtr<AActor> HitObjectHandle;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	FHitResult() = default;
	explicit FHitResult(float InTime);
	FHitResult(const FVector& Start, const FVector& End);

	/** Back to no hit; keeps TraceStart and TraceEnd when asked. */
	void Reset(float InTime = 1.f, bool bPreserveTraceData = true);

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;

	/** A blocking hit that did not start inside the component. */
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};
