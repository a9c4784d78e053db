#pragma once

#include "CoreMinimal.h"

/** How a branded object's model or picture is sized into its target box. */
namespace VantoroBrandedFit
{
enum class EMeshFit : uint8
{
	Fitted,
	/** The model has no extent above 1e-4 on any axis. */
	ZeroSize,
	/** The scale, or the transform made from it, is no finite number above 0. */
	InvalidScale,
};

/** The mesh component's relative scale and location that fit the model into the box. */
struct FMeshFit
{
	FVector Scale = FVector::OneVector;
	FVector Location = FVector::ZeroVector;
	float UniformScale = 0.0f;
};

/**
 * One uniform scale that makes the model (its local bounds' centre and half-size) fit inside the box (its local
 * bounds), centred on the box in X and Y and standing on its floor, under the actor's scale. An axis along which
 * the model is at most 1e-4 thick sets no limit. Quotients are single precision, as the engine's float math.
 */
VANTOROSDK_API EMeshFit FitMeshInBox(const FVector& BoxOrigin, const FVector& BoxExtent, const FVector& ActorScale,
									 const FVector& MeshOrigin, const FVector& MeshExtent, FMeshFit& OutFit);

enum class EBillboardFit : uint8
{
	Fitted,
	/** The box's scaled half-size is not above 0 in X or Y: nothing is sized. */
	InvalidBox,
	/** The texture reports no size: the billboard takes the box's whole half-size. */
	InvalidTexture,
};

/** The largest width and height of the texture's aspect inside the box's scaled half-size in X and Y. */
VANTOROSDK_API EBillboardFit FitBillboardInBox(const FVector& BoxExtent, const FVector& BoxWorldScale,
											   float TextureWidth, float TextureHeight, float& OutWidth,
											   float& OutHeight);
} // namespace VantoroBrandedFit
