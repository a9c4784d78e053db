#pragma once

#include "Async/Future.h"
#include "CoreMinimal.h"

class UProceduralMeshComponent;

/** A parsed OBJ model: its positions, texture coordinates, normals and one index triple per triangle corner. */
struct FOBJData
{
	/** Positions in the engine's axes: the file's (x, y, z) stored as (x, z, y). */
	TArray<FVector> Vertices;
	/** Texture coordinates (u, v) as the file has them. */
	TArray<FVector2D> UVs;
	/** Normals, turned into the engine's axes like the positions. */
	TArray<FVector> Normals;
	/** Zero-based position index of every corner, three corners per triangle. */
	TArray<int32> VertexIndices;
	/** Zero-based texture-coordinate index of every corner; -1 when the corner has none. */
	TArray<int32> UVIndices;
	/** Zero-based normal index of every corner; -1 when the corner has none. */
	TArray<int32> NormalIndices;
};

/**
 * Reads Wavefront OBJ models ("v", "vt", "vn" and "f" lines; everything else is ignored) and builds a procedural
 * mesh section from them. The parse reads the text in place, in line-aligned chunks on the engine's thread pool, and
 * keeps no more than the model beside it.
 */
class VANTOROSDK_API OBJLoader
{
public:
	OBJLoader() = default;
	OBJLoader(const OBJLoader&) = default;
	OBJLoader& operator=(const OBJLoader&) = default;
	~OBJLoader() {}

	/**
	 * Parses the file at FilePath into OutData. False, leaving OutData alone, when the file cannot be read (an Error)
	 * or is over MaxModelFileSize or MaxModelTriangles of [VantoroSDK] in the game config (a Warning).
	 */
	static bool LoadOBJFromFile(const FString& FilePath, FOBJData& OutData);

	/** Starts the parse of the file on the engine's thread pool; the future yields an empty model for a file that
	 * LoadOBJFromFile does not load. */
	TFuture<FOBJData> LoadOBJFromFileAsync(const FString& FilePath);

	/** Parses OBJ text that is already in memory. */
	static void LoadOBJFromMemory(const FString& OBJText, FOBJData& OutData);

	/**
	 * Builds section 0 of Target from the model, one vertex per distinct (position, texture coordinate, normal)
	 * index triple, in the order of first use. V is flipped; a corner without texture coordinate gets (0, 0) and one
	 * without normal gets +Z. A triangle with a position index outside the positions is left out. Game thread only.
	 */
	static void CreateMeshFromOBJData(const FOBJData& Data, UProceduralMeshComponent* Target);

private:
	static bool LoadOBJFromString(const FString& OBJText, FOBJData& OutData);
};
