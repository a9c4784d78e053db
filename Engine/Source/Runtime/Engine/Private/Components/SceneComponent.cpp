/*
 * Places a component in the world through a relative transform and an attachment tree. Each
 * relative setter stores its value and calls UpdateComponentToWorld, which composes the relative
 * transform with the parent's world transform, recomputes bounds and recurses into the children,
 * so a parent's world transform must be current before a child's is derived. World-space setters
 * convert into the parent's space and then call the relative setters. No sweep is performed; sweep
 * results are only reset. Visibility and hidden flags can be pushed down the same tree.
 */
#include "Components/SceneComponent.h"

namespace
{
// Leaves a null pointer alone; otherwise writes a default, no-hit result.
void ResetSweepResult(FHitResult* OutSweepHitResult)
{
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
}
} // namespace

USceneComponent::USceneComponent()
{
	UpdateBounds();
}

// Registration refreshes the world transform so it reflects parent changes made before
// registering.
void USceneComponent::OnRegister()
{
	Super::OnRegister();
	UpdateComponentToWorld();
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	checkf(InParent != this, TEXT("%s cannot be attached to itself"), *GetName());
	// Walks up from the new parent; meeting this component means it would become its own ancestor.
	for (USceneComponent* Ancestor = InParent; Ancestor; Ancestor = Ancestor->GetAttachParent())
	{
		checkf(Ancestor != this, TEXT("Attaching %s to %s would make a cycle"), *GetName(), *InParent->GetName());
	}
	// Detaching first removes this from the old parent's child list, so it never sits under two
	// parents at once.
	DetachFromParent();
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.Add(this);
	}
	UpdateComponentToWorld();
}

void USceneComponent::DetachFromParent()
{
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
		AttachParent = nullptr;
		AttachSocketName = NAME_None;
	}
}

FTransform USceneComponent::GetRelativeTransform() const
{
	// Built from the stored rotator, location and scale; the rotator is converted to a quaternion
	// on each call.
	return FTransform(RelativeRotation.Quaternion(), RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult* OutSweepHitResult, ETeleportType)
{
	ResetSweepResult(OutSweepHitResult);
	RelativeLocation = NewLocation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult* OutSweepHitResult, ETeleportType)
{
	ResetSweepResult(OutSweepHitResult);
	RelativeRotation = NewRotation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool,
													 FHitResult* OutSweepHitResult, ETeleportType)
{
	ResetSweepResult(OutSweepHitResult);
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	RelativeScale3D = NewScale3D;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult* OutSweepHitResult,
										   ETeleportType)
{
	ResetSweepResult(OutSweepHitResult);
	RelativeLocation = NewTransform.GetTranslation();
	// Rotation is stored as a rotator, so the transform's quaternion is converted back to angles
	// here.
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
	UpdateComponentToWorld();
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
									   ETeleportType Teleport)
{
	// The world point is mapped into the parent's space, including the parent's scale; with no
	// parent the world location is the relative one.
	const FVector NewRelativeLocation =
		AttachParent ? AttachParent->GetComponentTransform().InverseTransformPosition(NewLocation) : NewLocation;
	SetRelativeLocation(NewRelativeLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
									   ETeleportType Teleport)
{
	FRotator NewRelativeRotation = NewRotation;
	if (AttachParent)
	{
		const FQuat ParentRotation = AttachParent->GetComponentTransform().GetRotation();
		// Relative equals the inverse of the parent rotation times the wanted rotation, so
		// composing with the parent gives back the requested world rotation.
		NewRelativeRotation = (ParentRotation.Inverse() * NewRotation.Quaternion()).Rotator();
	}
	SetRelativeRotation(NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
										ETeleportType Teleport)
{
	if (!AttachParent)
	{
		SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
		return;
	}
	// Translation, rotation and scale are each converted on their own rather than by inverting the
	// whole parent transform.
	const FTransform& ParentToWorld = AttachParent->GetComponentTransform();
	const FVector ParentScale = ParentToWorld.GetScale3D();
	FTransform Relative;
	Relative.SetTranslation(ParentToWorld.InverseTransformPosition(NewTransform.GetTranslation()));
	Relative.SetRotation(ParentToWorld.GetRotation().Inverse() * NewTransform.GetRotation());
	// A zero parent scale axis gives zero instead of dividing by zero: parent scale (2,0,1) and
	// wanted scale (4,3,1) give relative scale (2,0,1).
	const FVector ParentScaleReciprocal(ParentScale.X != 0.0 ? 1.0 / ParentScale.X : 0.0,
										ParentScale.Y != 0.0 ? 1.0 / ParentScale.Y : 0.0,
										ParentScale.Z != 0.0 ? 1.0 / ParentScale.Z : 0.0);
	Relative.SetScale3D(NewTransform.GetScale3D() * ParentScaleReciprocal);
	SetRelativeTransform(Relative, bSweep, OutSweepHitResult, Teleport);
}

FVector USceneComponent::GetForwardVector() const
{
	return ComponentToWorld.GetRotation().GetForwardVector();
}

FVector USceneComponent::GetRightVector() const
{
	return ComponentToWorld.GetRotation().GetRightVector();
}

FVector USceneComponent::GetUpVector() const
{
	return ComponentToWorld.GetRotation().GetUpVector();
}

void USceneComponent::UpdateComponentToWorld()
{
	const FTransform Relative = GetRelativeTransform();
	// FTransform multiplication applies the left operand first, so the relative transform is
	// applied before the parent's.
	ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
	UpdateBounds();
	// Children update after this component, so each reads its parent's fresh world transform.
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Child->UpdateComponentToWorld();
		}
	}
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// A plain scene component is bounded by a point at its location with zero extent and radius;
	// shapes override this.
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

void USceneComponent::UpdateBounds()
{
	Bounds = CalcBounds(ComponentToWorld);
}

FBoxSphereBounds USceneComponent::CalcLocalBounds() const
{
	// Bounds in the component's own space, with no transform applied.
	return CalcBounds(FTransform::Identity);
}

FBoxSphereBounds USceneComponent::GetLocalBounds() const
{
	return CalcLocalBounds();
}

bool USceneComponent::IsVisible() const
{
	// Visible only when the visible flag is set and the hidden-in-game flag is not.
	return bVisible && !bHiddenInGame;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		MarkRenderStateDirty();
	}
	// Children are visited even when this component's flag did not change, so propagation also
	// fixes children whose flags differ.
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetVisibility(bNewVisibility, true);
			}
		}
	}
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	if (bHiddenInGame != NewHidden)
	{
		bHiddenInGame = NewHidden;
		MarkRenderStateDirty();
	}
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetHiddenInGame(NewHidden, true);
			}
		}
	}
}
