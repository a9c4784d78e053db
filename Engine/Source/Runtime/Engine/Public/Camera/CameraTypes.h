#pragma once

#include "CoreMinimal.h"

/** A point of view: where the camera is, where it looks, and its horizontal field of view in degrees. */
struct FMinimalViewInfo
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 90.f;
};
