#pragma once

#include "CoreMinimal.h"
#include "Utils/OBJLoader.h"

/**
 * The loader's rules followed step by step, the slow and obvious way: line strings, token strings, the engine's
 * Atof and Atoi, one formatted key string per corner. The fast loader must agree with it bit for bit.
 */
namespace OBJReference
{
void Parse(const FString& Text, FOBJData& OutData);

/** The file read as the engine reads text, then parsed; false when it cannot be read. */
bool LoadFile(const FString& Path, FOBJData& OutData);

/** The arrays that the mesh builder hands to the procedural mesh. */
struct FMesh
{
	TArray<FVector> Vertices;
	TArray<int32> Triangles;
	TArray<FVector> Normals;
	TArray<FVector2D> UVs;
	int32 SkippedTriangles = 0;
};

void Weld(const FOBJData& Data, FMesh& OutMesh);
} // namespace OBJReference
