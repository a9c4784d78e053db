#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;

/** Options of a trace: complex or simple collision, and the actors it passes through. */
struct ENGINE_API FCollisionQueryParams
{
	/** Names the trace in diagnostics. */
	FName TraceTag;
	/** Trace against the exact geometry (mesh triangles) rather than simple shapes. */
	bool bTraceComplex = false;

	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
								   const AActor* InIgnoreActor = nullptr);

	/** The trace passes through every component of this actor; null is ignored. */
	void AddIgnoredActor(const AActor* InIgnoreActor);
	/** The unique ids of the ignored actors. */
	const TArray<uint32>& GetIgnoredActors() const { return IgnoreActors; }

	static FCollisionQueryParams DefaultQueryParam;

private:
	TArray<uint32> IgnoreActors;
};

/** The trace's own response to each object type; by default it blocks on all of them. */
struct ENGINE_API FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block);
	FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer);

	static FCollisionResponseParams DefaultResponseParam;
};
