#pragma once

#include "CoreMinimal.h"

struct FOBJData;

namespace VantoroOBJ
{
/** The arrays of one procedural mesh section built from a model. */
struct FOBJMeshBuffers
{
	TArray<FVector> Vertices;
	TArray<int32> Triangles;
	TArray<FVector> Normals;
	TArray<FVector2D> UVs;
	/** Triangles left out because a corner names a position the model does not have. */
	int32 SkippedTriangles = 0;
};

/**
 * One mesh vertex per distinct (position, texture coordinate, normal) index triple, numbered in the order of first
 * use; V flipped, (0, 0) and +Z where a corner has no usable texture coordinate or normal.
 */
VANTOROSDK_API void WeldOBJCorners(const FOBJData& Data, FOBJMeshBuffers& OutMesh);
} // namespace VantoroOBJ
