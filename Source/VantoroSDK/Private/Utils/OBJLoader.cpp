#include "Utils/OBJLoader.h"

#include "Async/Async.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "OBJLoaderParser.h"
#include "OBJLoaderSettings.h"
#include "OBJLoaderWeld.h"
#include "ProceduralMeshComponent.h"

namespace
{
/**
 * The file's model, refused with a Warning that names the limit it is over; the lists of a refused model are never
 * allocated and OutData is left alone.
 */
bool LoadModelFile(const FString& FilePath, const FOBJLoaderSettings& Limits, FOBJData& OutData)
{
	const int64 FileBytes = IFileManager::Get().FileSize(*FilePath);
	TArray<uint8> Bytes;
	if (FileBytes <= Limits.MaxModelFileBytes && !FFileHelper::LoadFileToArray(Bytes, *FilePath))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to load file: %s"), *FilePath);
		return false;
	}
	// The file may have grown between the two looks.
	if (FileBytes > Limits.MaxModelFileBytes || Bytes.Num() > Limits.MaxModelFileBytes)
	{
		const VantoroOBJ::FOBJRefusal Refusal{VantoroOBJ::EOBJLimit::FileSize,
											  FMath::Max<int64>(FileBytes, Bytes.Num()), Limits.MaxModelFileBytes};
		UE_LOG(LogTemp, Warning, TEXT("%s"), *VantoroOBJ::DescribeOBJRefusal(FilePath, Refusal));
		return false;
	}
	VantoroOBJ::FOBJParseOptions Options;
	// A model whose corners do not fit an index list is refused by the list limit, which says so.
	Options.MaxTriangles = Limits.MaxModelTriangles;
	const VantoroOBJ::FOBJParseResult Result = VantoroOBJ::ParseOBJFileBytes(Bytes, OutData, Options);
	if (!Result.bParsed)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s"), *VantoroOBJ::DescribeOBJRefusal(FilePath, Result.Refusal));
		return false;
	}
	return true;
}

FOBJData LoadOBJWorker(const FString& FilePath, const FOBJLoaderSettings& Limits)
{
	FOBJData Data;
	if (LoadModelFile(FilePath, Limits, Data))
	{
		UE_LOG(LogTemp, Warning, TEXT("Loaded OBJ file: %s"), *FilePath);
	}
	return Data;
}
} // namespace

bool OBJLoader::LoadOBJFromFile(const FString& FilePath, FOBJData& OutData)
{
	return LoadModelFile(FilePath, FOBJLoaderSettings::Load(), OutData);
}

TFuture<FOBJData> OBJLoader::LoadOBJFromFileAsync(const FString& FilePath)
{
	// The limits are read here, on the caller's thread, like every other setting.
	return Async(EAsyncExecution::ThreadPool,
				 [FilePath, Limits = FOBJLoaderSettings::Load()]() { return LoadOBJWorker(FilePath, Limits); });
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
