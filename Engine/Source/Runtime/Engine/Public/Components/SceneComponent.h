#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "SceneComponent.generated.h"

/**
 * A component with a transform relative to its attach parent (or to the world, without one), world-space
 * bounds, and visibility. Its world transform and bounds are kept up to date whenever its own or a parent's
 * transform changes, and when its geometry changes (subclasses call UpdateBounds).
 */
UCLASS(ClassGroup = (Utility), BlueprintType, meta = (BlueprintSpawnableComponent))
class USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	/** World-space bounds of the component's geometry. */
	FBoxSphereBounds Bounds = FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0);

	/** Not drawn in game worlds, whatever the visible flag says. */
	bool bHiddenInGame = false;

	// Attachment

	/** Attaches to InParent, keeping the relative transform. */
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }

	// Relative transform

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;

	/** Moving never sweeps here: OutSweepHitResult, when given, is reset to no hit. */
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
							 ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
							 ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
										FHitResult* OutSweepHitResult = nullptr,
										ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
							  FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// World transform

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						  ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						  ETeleportType Teleport = ETeleportType::None);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						   ETeleportType Teleport = ETeleportType::None);

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	/** The world direction of the component's X axis. */
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;

	/** Recomputes the world transform from the parent's, then the bounds, then the children. */
	virtual void UpdateComponentToWorld();

	// Bounds

	/** The bounds of the component's geometry under LocalToWorld; a point at the origin for a plain scene component. */
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	/** Recomputes Bounds from the current world transform. */
	virtual void UpdateBounds();
	/** The bounds of the geometry in the component's own space: CalcBounds under the identity transform. */
	virtual FBoxSphereBounds CalcLocalBounds() const;
	/** The current bounds of the geometry in the component's own space (no transform applied). */
	FBoxSphereBounds GetLocalBounds() const;

	// Visibility

	/** The visible flag, unless the component is hidden in game. */
	virtual bool IsVisible() const;
	bool GetVisibleFlag() const { return bVisible; }
	/** Sets the flag only, without any further notification. */
	void SetVisibleFlag(bool bInVisible) { bVisible = bInVisible; }
	/** Sets the visible flag (and the children's, when asked) and marks the render state dirty on a change. */
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool NewHidden, bool bPropagateToChildren = false);

protected:
	virtual void OnRegister() override;

private:
	void DetachFromParent();

	UPROPERTY()
	TObjectPtr<USceneComponent> AttachParent;

	UPROPERTY()
	TArray<TObjectPtr<USceneComponent>> AttachChildren;

	FName AttachSocketName;
	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector(1.0, 1.0, 1.0);
	FTransform ComponentToWorld;
	bool bVisible = true;
};
