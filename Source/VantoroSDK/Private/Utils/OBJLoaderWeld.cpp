#include "OBJLoaderWeld.h"

#include "Utils/OBJLoader.h"

#include <bit>

namespace VantoroOBJ
{
namespace
{
struct FCornerKey
{
	int32 Position;
	int32 TexCoord;
	int32 Normal;

	bool operator==(const FCornerKey&) const = default;
};

uint64 HashKey(const FCornerKey& Key)
{
	uint64 Hash = static_cast<uint32>(Key.Position) * 0x9E3779B97F4A7C15ull;
	Hash ^= static_cast<uint32>(Key.TexCoord) * 0xC2B2AE3D27D4EB4Full;
	Hash ^= static_cast<uint32>(Key.Normal) * 0x165667B19E3779F9ull;
	return Hash ^ (Hash >> 29);
}

/** The first mesh vertex made at a position, with the indices it was made from. */
struct FFirstAtPosition
{
	int32 Vertex;
	int32 TexCoord;
	int32 Normal;
};

/**
 * The mesh vertices of the index triples, numbered in the order of first use. Most positions are used with one
 * texture coordinate and normal, so the first triple at each position is found in a direct table; the others, such as
 * the corners of a hard edge, in a hash table beside it.
 */
class FCornerWelder
{
public:
	explicit FCornerWelder(int32 NumPositions)
	{
		FirstAtPosition.Init(FFirstAtPosition{-1, 0, 0}, NumPositions);
		ResizeOthers(64);
	}

	/** The vertex of Key, whose position must be valid; made when Key is new. */
	int32 FindOrAdd(const FCornerKey& Key)
	{
		FFirstAtPosition& First = FirstAtPosition[Key.Position];
		if (First.Vertex >= 0)
		{
			if (First.TexCoord == Key.TexCoord && First.Normal == Key.Normal)
			{
				return First.Vertex;
			}
			return FindOrAddOther(Key);
		}
		First = {Keys.Num(), Key.TexCoord, Key.Normal};
		return Keys.Add(Key);
	}

	/** Every vertex's triple, in vertex order. */
	const TArray<FCornerKey>& GetKeys() const { return Keys; }

private:
	/** Open addressing with linear probing over vertex numbers, at most half full. */
	int32 FindOrAddOther(const FCornerKey& Key)
	{
		uint64 Slot = HashKey(Key) >> Shift;
		for (;; Slot = (Slot + 1) & Mask)
		{
			const int32 Vertex = OtherSlots[static_cast<int32>(Slot)];
			if (Vertex < 0)
			{
				break;
			}
			if (Keys[Vertex] == Key)
			{
				return Vertex;
			}
		}
		const int32 Vertex = Keys.Add(Key);
		OtherSlots[static_cast<int32>(Slot)] = Vertex;
		Others.Add(Vertex);
		if (static_cast<uint64>(Others.Num()) * 2 > Mask + 1)
		{
			ResizeOthers((Mask + 1) * 2);
		}
		return Vertex;
	}

	void ResizeOthers(uint64 Capacity)
	{
		Mask = Capacity - 1;
		Shift = 64 - std::countr_zero(Capacity);
		OtherSlots.Init(-1, static_cast<int32>(Capacity));
		for (const int32 Vertex : Others)
		{
			uint64 Slot = HashKey(Keys[Vertex]) >> Shift;
			while (OtherSlots[static_cast<int32>(Slot)] >= 0)
			{
				Slot = (Slot + 1) & Mask;
			}
			OtherSlots[static_cast<int32>(Slot)] = Vertex;
		}
	}

	TArray<FFirstAtPosition> FirstAtPosition;
	TArray<FCornerKey> Keys;
	/** The vertices that are not the first at their position, and their table. */
	TArray<int32> Others;
	TArray<int32> OtherSlots;
	uint64 Mask = 0;
	int32 Shift = 0;
};
} // namespace

void WeldOBJCorners(const FOBJData& Data, FOBJMeshBuffers& OutMesh)
{
	const int32 NumPositions = Data.Vertices.Num();
	const int32 NumTexCoords = Data.UVs.Num();
	const int32 NumNormals = Data.Normals.Num();
	const int32 NumCorners = Data.VertexIndices.Num() - Data.VertexIndices.Num() % 3;
	const int32 NumUVIndices = Data.UVIndices.Num();
	const int32 NumNormalIndices = Data.NormalIndices.Num();

	FCornerWelder Welder(NumPositions);
	OutMesh.SkippedTriangles = 0;
	OutMesh.Triangles.SetNumUninitialized(NumCorners);
	int32* Triangle = OutMesh.Triangles.GetData();
	for (int32 First = 0; First < NumCorners; First += 3)
	{
		FCornerKey Keys[3];
		bool bPositionsValid = true;
		for (int32 Offset = 0; Offset < 3; ++Offset)
		{
			const int32 Corner = First + Offset;
			FCornerKey& Key = Keys[Offset];
			Key.Position = Data.VertexIndices[Corner];
			Key.TexCoord = Corner < NumUVIndices ? Data.UVIndices[Corner] : -1;
			Key.Normal = Corner < NumNormalIndices ? Data.NormalIndices[Corner] : -1;
			bPositionsValid &= static_cast<uint32>(Key.Position) < static_cast<uint32>(NumPositions);
		}
		if (!bPositionsValid)
		{
			++OutMesh.SkippedTriangles;
			continue;
		}
		for (const FCornerKey& Key : Keys)
		{
			*Triangle++ = Welder.FindOrAdd(Key);
		}
	}
	OutMesh.Triangles.SetNum(static_cast<int32>(Triangle - OutMesh.Triangles.GetData()));

	// The vertices' attributes, once the count is known, into lists allocated once.
	const TArray<FCornerKey>& Keys = Welder.GetKeys();
	OutMesh.Vertices.SetNumUninitialized(Keys.Num());
	OutMesh.UVs.SetNumUninitialized(Keys.Num());
	OutMesh.Normals.SetNumUninitialized(Keys.Num());
	for (int32 Vertex = 0; Vertex < Keys.Num(); ++Vertex)
	{
		const FCornerKey& Key = Keys[Vertex];
		OutMesh.Vertices[Vertex] = Data.Vertices[Key.Position];
		if (static_cast<uint32>(Key.TexCoord) < static_cast<uint32>(NumTexCoords))
		{
			const FVector2D& UV = Data.UVs[Key.TexCoord];
			OutMesh.UVs[Vertex] = FVector2D(UV.X, 1.0 - UV.Y);
		}
		else
		{
			OutMesh.UVs[Vertex] = FVector2D(0.0, 0.0);
		}
		OutMesh.Normals[Vertex] =
			static_cast<uint32>(Key.Normal) < static_cast<uint32>(NumNormals) ? Data.Normals[Key.Normal] : FVector(0.0, 0.0, 1.0);
	}
}
} // namespace VantoroOBJ
