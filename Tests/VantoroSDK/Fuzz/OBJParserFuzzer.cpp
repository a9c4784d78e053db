// libFuzzer target: the OBJ loader against the step-by-step reference parser in the tests, on the same bytes, both
// from a file (as the engine reads text), in small chunks on one thread and on many, and from a string; then the mesh
// weld against the reference weld.
#include "OBJ/OBJReferenceParser.h"
#include "OBJLoaderParser.h"
#include "OBJLoaderWeld.h"
#include "Utils/OBJLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
template <typename ElementType>
void RequireSameBits(const TArray<ElementType>& Actual, const TArray<ElementType>& Expected)
{
	if (Actual.Num() != Expected.Num() ||
		(Actual.Num() > 0 && std::memcmp(Actual.GetData(), Expected.GetData(),
										 sizeof(ElementType) * static_cast<size_t>(Actual.Num())) != 0))
	{
		std::abort();
	}
}

void RequireSameModel(const FOBJData& Actual, const FOBJData& Expected)
{
	RequireSameBits(Actual.Vertices, Expected.Vertices);
	RequireSameBits(Actual.UVs, Expected.UVs);
	RequireSameBits(Actual.Normals, Expected.Normals);
	RequireSameBits(Actual.VertexIndices, Expected.VertexIndices);
	RequireSameBits(Actual.UVIndices, Expected.UVIndices);
	RequireSameBits(Actual.NormalIndices, Expected.NormalIndices);
}

const FString& ModelPath()
{
	static const std::string Path =
		(std::filesystem::temp_directory_path() / ("OBJParserFuzzer." + std::to_string(getpid()) + ".obj")).string();
	static const FString Text(UTF8_TO_TCHAR(Path.c_str()));
	static const int bRemoveAtExit = std::atexit([] { std::remove(Path.c_str()); });
	(void)bRemoveAtExit;
	return Text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Path(TCHAR_TO_UTF8(*ModelPath()));
	std::ofstream(Path, std::ios::binary | std::ios::trunc)
		.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

	FOBJData Fast;
	FOBJData Reference;
	if (!OBJLoader::LoadOBJFromFile(ModelPath(), Fast) || !OBJReference::LoadFile(ModelPath(), Reference))
	{
		std::abort();
	}
	RequireSameModel(Fast, Reference);

	// Small chunks, so that their boundaries fall everywhere, on one thread and on many.
	VantoroOBJ::FOBJParseOptions Options;
	Options.ChunkBytes = Size > 0 ? 1 + Data[Size - 1] % 64 : 1;
	for (const bool bSingleThread : {true, false})
	{
		Options.bSingleThread = bSingleThread;
		FOBJData Chunked;
		TArray<uint8> Bytes;
		Bytes.Append(Data, static_cast<int32>(Size));
		if (!VantoroOBJ::ParseOBJFileBytes(Bytes, Chunked, Options).bParsed)
		{
			std::abort();
		}
		RequireSameModel(Chunked, Reference);
	}

	FString Text;
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Data), static_cast<int32>(Size));
	Text = FString(Converted.Length(), Converted.Get());
	FOBJData FromMemory;
	OBJLoader::LoadOBJFromMemory(Text, FromMemory);
	FOBJData ReferenceFromMemory;
	OBJReference::Parse(Text, ReferenceFromMemory);
	RequireSameModel(FromMemory, ReferenceFromMemory);

	VantoroOBJ::FOBJMeshBuffers Mesh;
	VantoroOBJ::WeldOBJCorners(Fast, Mesh);
	OBJReference::FMesh ReferenceMesh;
	OBJReference::Weld(Reference, ReferenceMesh);
	RequireSameBits(Mesh.Vertices, ReferenceMesh.Vertices);
	RequireSameBits(Mesh.Triangles, ReferenceMesh.Triangles);
	RequireSameBits(Mesh.Normals, ReferenceMesh.Normals);
	RequireSameBits(Mesh.UVs, ReferenceMesh.UVs);
	if (Mesh.SkippedTriangles != ReferenceMesh.SkippedTriangles)
	{
		std::abort();
	}
	return 0;
}
