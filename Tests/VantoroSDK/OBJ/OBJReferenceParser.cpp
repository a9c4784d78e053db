/*
 * Implements OBJReference. Parse splits the text into lines and space-separated tokens and reads
 * v, vt, vn and f in any case. It swaps Y and Z in positions and normals, and fans each face into
 * triangles whose zero-based indices are resolved against the counts read so far. LoadFile reads
 * the file through FFileHelper and parses it. Weld turns the parsed lists into mesh arrays with
 * one vertex per distinct position/texture/normal index triple, skipping triangles that point at a
 * position that does not exist.
 */
#include "OBJReferenceParser.h"

#include "Misc/FileHelper.h"

#include <cmath>

namespace OBJReference
{
namespace
{
// Infinities, NaN and values that overflow a float (such as 1e39) read as 0.
float ReadCoordinate(const FString& Token)
{
	const float Value = FCString::Atof(*Token);
	return std::isfinite(Value) ? Value : 0.0f;
}

// A missing or empty field reads as 0, which ToZeroBased turns into -1.
int32 ReadIndex(const TArray<FString>& Fields, int32 Field)
{
	return Fields.IsValidIndex(Field) && !Fields[Field].IsEmpty() ? FCString::Atoi(*Fields[Field]) : 0;
}

// Positive indices are 1-based. Negative ones count back from Count, so -1 with 3 positions gives
// 2 and -5 gives -2. Zero gives -1.
int32 ToZeroBased(int32 Index, int32 Count)
{
	return Index < 0 ? Index + Count : Index - 1;
}
} // namespace

void Parse(const FString& Text, FOBJData& OutData)
{
	TArray<FVector> Positions;
	TArray<FVector2D> TexCoords;
	TArray<FVector> Normals;

	TArray<FString> Lines;
	// Splits at "\n", "\r" and "\r\n" and drops empty lines, as the EveryLineEnd case expects.
	Text.ParseIntoArrayLines(Lines, true);
	for (const FString& Line : Lines)
	{
		TArray<FString> Tokens;
		// Only spaces separate tokens; a tab stays inside its token.
		Line.ParseIntoArray(Tokens, TEXT(" "), true);
		if (Tokens.Num() == 0)
		{
			continue;
		}
		const FString& Keyword = Tokens[0];
		if (Keyword.Equals(TEXT("v"), ESearchCase::IgnoreCase) && Tokens.Num() >= 4)
		{
			// Y and Z swap, so "v 1 2 3" gives (1, 3, 2).
			Positions.Add(FVector(ReadCoordinate(Tokens[1]), ReadCoordinate(Tokens[3]), ReadCoordinate(Tokens[2])));
		}
		else if (Keyword.Equals(TEXT("vt"), ESearchCase::IgnoreCase) && Tokens.Num() >= 3)
		{
			TexCoords.Add(FVector2D(ReadCoordinate(Tokens[1]), ReadCoordinate(Tokens[2])));
		}
		else if (Keyword.Equals(TEXT("vn"), ESearchCase::IgnoreCase) && Tokens.Num() >= 4)
		{
			Normals.Add(FVector(ReadCoordinate(Tokens[1]), ReadCoordinate(Tokens[3]), ReadCoordinate(Tokens[2])));
		}
		else if (Keyword.Equals(TEXT("f"), ESearchCase::IgnoreCase) && Tokens.Num() >= 2)
		{
			TArray<int32> CornerPositions;
			TArray<int32> CornerTexCoords;
			TArray<int32> CornerNormals;
			for (int32 Token = 1; Token < Tokens.Num(); ++Token)
			{
				TArray<FString> Fields;
				// Empty fields are kept, so "1//2" yields "1", "" and "2", and the normal stays in
				// field 2.
				Tokens[Token].ParseIntoArray(Fields, TEXT("/"), false);
				CornerPositions.Add(ToZeroBased(ReadIndex(Fields, 0), Positions.Num()));
				CornerTexCoords.Add(ToZeroBased(ReadIndex(Fields, 1), TexCoords.Num()));
				CornerNormals.Add(ToZeroBased(ReadIndex(Fields, 2), Normals.Num()));
			}
			// Fans from corner 0: corners 0 1 2, then 0 2 3, and so on. Faces with fewer than
			// three corners add nothing.
			for (int32 Corner = 1; Corner + 1 < CornerPositions.Num(); ++Corner)
			{
				for (const int32 Pick : {0, Corner, Corner + 1})
				{
					OutData.VertexIndices.Add(CornerPositions[Pick]);
					OutData.UVIndices.Add(CornerTexCoords[Pick]);
					OutData.NormalIndices.Add(CornerNormals[Pick]);
				}
			}
		}
	}
	// The value lists replace what OutData held, while the index lists were appended to.
	OutData.Vertices = Positions;
	OutData.UVs = TexCoords;
	OutData.Normals = Normals;
}

bool LoadFile(const FString& Path, FOBJData& OutData)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return false;
	}
	Parse(Text, OutData);
	return true;
}

void Weld(const FOBJData& Data, FMesh& OutMesh)
{
	TMap<FString, int32> VertexOfKey;
	// Trailing corners that do not make a whole triangle are ignored.
	const int32 NumCorners = Data.VertexIndices.Num() / 3 * 3;
	for (int32 First = 0; First < NumCorners; First += 3)
	{
		bool bValid = true;
		for (int32 Corner = First; Corner < First + 3; ++Corner)
		{
			// Only the position index decides whether a triangle is skipped.
			bValid = bValid && Data.Vertices.IsValidIndex(Data.VertexIndices[Corner]);
		}
		if (!bValid)
		{
			++OutMesh.SkippedTriangles;
			continue;
		}
		for (int32 Corner = First; Corner < First + 3; ++Corner)
		{
			const int32 P = Data.VertexIndices[Corner];
			const int32 T = Data.UVIndices.IsValidIndex(Corner) ? Data.UVIndices[Corner] : -1;
			const int32 N = Data.NormalIndices.IsValidIndex(Corner) ? Data.NormalIndices[Corner] : -1;
			// The key uses the raw T and N, so 2/5/7 and 2/6/7 become separate vertices even
			// though both get the default UV and normal.
			const FString Key = FString::Printf(TEXT("%d/%d/%d"), P, T, N);
			if (!VertexOfKey.Contains(Key))
			{
				VertexOfKey.Add(Key, OutMesh.Vertices.Num());
				OutMesh.Vertices.Add(Data.Vertices[P]);
				// V is flipped, so a texture coordinate of 0.75 becomes 0.25.
				OutMesh.UVs.Add(Data.UVs.IsValidIndex(T) ? FVector2D(Data.UVs[T].X, 1.0 - Data.UVs[T].Y)
														 : FVector2D(0.0, 0.0));
				OutMesh.Normals.Add(Data.Normals.IsValidIndex(N) ? Data.Normals[N] : FVector(0.0, 0.0, 1.0));
			}
			OutMesh.Triangles.Add(VertexOfKey[Key]);
		}
	}
}
} // namespace OBJReference
