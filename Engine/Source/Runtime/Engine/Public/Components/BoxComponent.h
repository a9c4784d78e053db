#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "BoxComponent.generated.h"

/**
 * A box of half-size BoxExtent (before the component's scale) centred on the component. Like the engine's
 * shape components it is hidden in game and, by default, only overlaps: queries on, object type WorldDynamic,
 * every channel answered with Overlap, so it blocks no trace (the visibility channel included).
 */
UCLASS(ClassGroup = "Collision", meta = (BlueprintSpawnableComponent))
class UBoxComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UBoxComponent();

	/** Sets the half-size and refreshes the bounds. The stand-in has no overlap events, so bUpdateOverlaps does
	 * nothing. */
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
	/** Sets the half-size in a constructor. */
	void InitBoxExtent(const FVector& InBoxExtent);

	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	/** The half-size with the component's world scale applied. */
	FVector GetScaledBoxExtent() const;

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	virtual bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
									const FCollisionQueryParams& Params) override;

private:
	FVector BoxExtent = FVector(32.0, 32.0, 32.0);
};
