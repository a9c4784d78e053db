#include "Utils/OBJLoader.h"

#include "Async/Async.h"
#include "Misc/FileHelper.h"
#include "OBJLoaderParser.h"
#include "OBJLoaderWeld.h"
#include "ProceduralMeshComponent.h"

namespace
{
FOBJData LoadOBJWorker(const FString& FilePath)
{
	FOBJData Data;
	if (OBJLoader::LoadOBJFromFile(FilePath, Data))
	{
		UE_LOG(LogTemp, Warning, TEXT("Loaded OBJ file: %s"), *FilePath);
	}
	return Data;
}
} // namespace

bool OBJLoader::LoadOBJFromFile(const FString& FilePath, FOBJData& OutData)
{
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *FilePath))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to load file: %s"), *FilePath);
		return false;
	}
	VantoroOBJ::ParseOBJFileBytes(Bytes, OutData);
	return true;
}

TFuture<FOBJData> OBJLoader::LoadOBJFromFileAsync(const FString& FilePath)
{
	return Async(EAsyncExecution::ThreadPool, [FilePath]() { return LoadOBJWorker(FilePath); });
}

void OBJLoader::LoadOBJFromMemory(const FString& OBJText, FOBJData& OutData)
{
	LoadOBJFromString(OBJText, OutData);
}

bool OBJLoader::LoadOBJFromString(const FString& OBJText, FOBJData& OutData)
{
	// Only ASCII has a meaning in the format, so every other character becomes one byte that keeps that apart.
	TArray<uint8> Narrow;
	Narrow.SetNumUninitialized(OBJText.Len());
	const TCHAR* Chars = *OBJText;
	for (int32 Index = 0; Index < Narrow.Num(); ++Index)
	{
		Narrow[Index] = Chars[Index] < 0x80 ? static_cast<uint8>(Chars[Index]) : 0x80;
	}
	VantoroOBJ::ParseOBJText(Narrow.GetData(), Narrow.Num(), OutData);
	return true;
}

void OBJLoader::CreateMeshFromOBJData(const FOBJData& Data, UProceduralMeshComponent* Target)
{
	if (Target == nullptr)
	{
		return;
	}
	VantoroOBJ::FOBJMeshBuffers Mesh;
	VantoroOBJ::WeldOBJCorners(Data, Mesh);
	if (Mesh.SkippedTriangles > 0)
	{
		UE_LOG(LogTemp, Warning, TEXT("Skipped %d triangles of the OBJ model that name a position it does not have."),
			   Mesh.SkippedTriangles);
	}
	Target->CreateMeshSection_LinearColor(0, Mesh.Vertices, Mesh.Triangles, Mesh.Normals, Mesh.UVs, TArray<FVector2D>(),
										  TArray<FVector2D>(), TArray<FVector2D>(), TArray<FLinearColor>(),
										  TArray<FProcMeshTangent>(), true, false);
}
