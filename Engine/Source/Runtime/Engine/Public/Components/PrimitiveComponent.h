#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionQueryParams.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

/**
 * A scene component with geometry: it can be drawn with materials and take part in collision queries. A plain
 * primitive blocks every channel with queries and physics enabled, as an object of type WorldStatic.
 */
UCLASS(Abstract)
class UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	// Materials: the primitive itself has no material slots; mesh-like subclasses hold them.

	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	virtual int32 GetNumMaterials() const;

	// Collision

	virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	virtual ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	/** Collision of any kind is on. */
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	/** Traces can see the component. */
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(CollisionEnabled); }

	virtual void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }

	virtual void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	virtual void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return CollisionResponses; }

	/**
	 * The first point where the segment Start-End meets the component's geometry, in world space. The plain
	 * primitive has no geometry and never hits; shapes and meshes override this.
	 */
	virtual bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
									const FCollisionQueryParams& Params);

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer CollisionResponses;
};
