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

/**
 * Open addressing with linear probing over mesh-vertex numbers; the keys live once, in the order the vertices were
 * made, so a slot costs four bytes and growing re-inserts from that list.
 */
class FCornerWeldMap
{
public:
	explicit FCornerWeldMap(int32 ExpectedKeys)
	{
		Keys.Reserve(ExpectedKeys);
		Resize(std::bit_ceil(static_cast<uint64>(FMath::Max(ExpectedKeys, 8)) * 2));
	}

	/** The vertex number of Key, and whether it was made by this call. */
	int32 FindOrAdd(const FCornerKey& Key, bool& bOutAdded)
	{
		uint64 Slot = HashKey(Key) >> Shift;
		for (;; Slot = (Slot + 1) & Mask)
		{
			const int32 Vertex = Slots[static_cast<int32>(Slot)];
			if (Vertex < 0)
			{
				break;
			}
			if (Keys[Vertex] == Key)
			{
				bOutAdded = false;
				return Vertex;
			}
		}
		const int32 Vertex = Keys.Add(Key);
		Slots[static_cast<int32>(Slot)] = Vertex;
		bOutAdded = true;
		if (static_cast<uint64>(Keys.Num()) * 2 > Mask + 1)
		{
			Resize((Mask + 1) * 2);
		}
		return Vertex;
	}

private:
	void Resize(uint64 Capacity)
	{
		Mask = Capacity - 1;
		Shift = 64 - std::countr_zero(Capacity);
		Slots.Init(-1, static_cast<int32>(Capacity));
		for (int32 Vertex = 0; Vertex < Keys.Num(); ++Vertex)
		{
			uint64 Slot = HashKey(Keys[Vertex]) >> Shift;
			while (Slots[static_cast<int32>(Slot)] >= 0)
			{
				Slot = (Slot + 1) & Mask;
			}
			Slots[static_cast<int32>(Slot)] = Vertex;
		}
	}

	TArray<int32> Slots;
	TArray<FCornerKey> Keys;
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

	// Corners usually share their triples a few times over; the map grows when they do not.
	FCornerWeldMap Map(NumCorners / 4);
	OutMesh.Triangles.Reserve(NumCorners);
	OutMesh.SkippedTriangles = 0;

	for (int32 First = 0; First < NumCorners; First += 3)
	{
		FCornerKey Keys[3];
		bool bPositionsValid = true;
		for (int32 Offset = 0; Offset < 3; ++Offset)
		{
			const int32 Corner = First + Offset;
			FCornerKey& Key = Keys[Offset];
			Key.Position = Data.VertexIndices[Corner];
			Key.TexCoord = Corner < Data.UVIndices.Num() ? Data.UVIndices[Corner] : -1;
			Key.Normal = Corner < Data.NormalIndices.Num() ? Data.NormalIndices[Corner] : -1;
			bPositionsValid = bPositionsValid && Key.Position >= 0 && Key.Position < NumPositions;
		}
		if (!bPositionsValid)
		{
			++OutMesh.SkippedTriangles;
			continue;
		}
		for (const FCornerKey& Key : Keys)
		{
			bool bAdded = false;
			const int32 Vertex = Map.FindOrAdd(Key, bAdded);
			if (bAdded)
			{
				OutMesh.Vertices.Add(Data.Vertices[Key.Position]);
				if (Key.TexCoord >= 0 && Key.TexCoord < NumTexCoords)
				{
					const FVector2D& UV = Data.UVs[Key.TexCoord];
					OutMesh.UVs.Emplace(UV.X, 1.0 - UV.Y);
				}
				else
				{
					OutMesh.UVs.Emplace(0.0, 0.0);
				}
				const bool bHasNormal = Key.Normal >= 0 && Key.Normal < NumNormals;
				OutMesh.Normals.Add(bHasNormal ? Data.Normals[Key.Normal] : FVector(0.0, 0.0, 1.0));
			}
			OutMesh.Triangles.Add(Vertex);
		}
	}
}
} // namespace VantoroOBJ
