#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Engine/HitResult.h"
#include "EngineTypes.generated.h"

/** Why an actor or component leaves play. */
namespace EEndPlayReason
{
enum Type : int
{
	/** The actor or component was destroyed. */
	Destroyed,
	/** The world is being unloaded for a level transition. */
	LevelTransition,
	/** The world is being unloaded because play in editor ended. */
	EndPlayInEditor,
	/** The level of the actor was removed from the world. */
	RemovedFromWorld,
	/** The application is shutting down. */
	Quit,
};
} // namespace EEndPlayReason

/** What a world is for. */
namespace EWorldType
{
enum Type
{
	/** An untyped world. */
	None,
	/** The world of a running game. */
	Game,
	/** A world being edited in the editor. */
	Editor,
	/** A game world played in the editor. */
	PIE,
	/** An editor world of a preview tool. */
	EditorPreview,
	/** A game world of a preview tool. */
	GamePreview,
	/** A minimal game world for remote calls. */
	GameRPC,
	/** A loaded world that is not being used. */
	Inactive,
};
} // namespace EWorldType

/** The channels objects collide on and traces run on. */
UENUM(BlueprintType)
enum ECollisionChannel : int
{
	ECC_WorldStatic UMETA(DisplayName = "WorldStatic"),
	ECC_WorldDynamic UMETA(DisplayName = "WorldDynamic"),
	ECC_Pawn UMETA(DisplayName = "Pawn"),
	ECC_Visibility UMETA(DisplayName = "Visibility"),
	ECC_Camera UMETA(DisplayName = "Camera"),
	ECC_PhysicsBody UMETA(DisplayName = "PhysicsBody"),
	ECC_Vehicle UMETA(DisplayName = "Vehicle"),
	ECC_Destructible UMETA(DisplayName = "Destructible"),
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated UMETA(Hidden),
	ECC_MAX UMETA(Hidden),
};

/** How an object answers a query or a collision on one channel. */
enum ECollisionResponse : int
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

/** Which kinds of collision a primitive takes part in. */
namespace ECollisionEnabled
{
enum Type : int
{
	/** Neither queries (traces) nor physics. */
	NoCollision,
	/** Queries only. */
	QueryOnly,
	/** Physics only: traces pass through. */
	PhysicsOnly,
	/** Queries and physics. */
	QueryAndPhysics,
	/** Probes only. */
	ProbeOnly,
	/** Queries and probes. */
	QueryAndProbe,
};
} // namespace ECollisionEnabled

/** Whether a collision setting lets traces see the object. */
inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type CollisionEnabled)
{
	return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics ||
		   CollisionEnabled == ECollisionEnabled::QueryAndProbe;
}

/** How a transform change treats physics; the stand-in simulates no physics, so all kinds move alike. */
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

/** One response per collision channel. */
struct ENGINE_API FCollisionResponseContainer
{
	/** Every channel answers Block. */
	FCollisionResponseContainer();
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse);

	void SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetAllChannels(ECollisionResponse NewResponse);
	ECollisionResponse GetResponse(ECollisionChannel Channel) const;

	bool operator==(const FCollisionResponseContainer& Other) const;

private:
	static constexpr int32 NumChannels = 32;
	TEnumAsByte<ECollisionResponse> EnumArray[NumChannels];
};
