// The OBJ loader on a generated model of about 50 MB (positions, texture coordinates, normals, quads), beside
// tinyobjloader and the tests' step-by-step reference parser on the same file, on the thread pool and on one thread;
// its peak memory beside the file's size; and the weld of 1,000,000 triangles beside a bare pass over their corners.
// Rates are of wall-clock time, since the loader parses on the thread pool. Goals, read off one run on a quiet
// machine: BM_ParseOBJ_Loader at 4 times BM_ParseOBJ_TinyObjLoader or more, PeakPerFileSize of BM_ParseOBJ_PeakMemory
// at most 3, BM_WeldTriangles within 8 times its bare pass.
#include "OBJ/OBJReferenceParser.h"
#include "Misc/FileHelper.h"
#include "OBJLoaderParser.h"
#include "OBJLoaderWeld.h"
#include "PeakMemory.h"
#include "Utils/OBJLoader.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace
{
/** A wavy grid of Side x Side points with one UV and one normal each, as quads, written once per run. */
struct FModelFile
{
	static constexpr int32 Side = 560;

	FModelFile()
	{
		Path = (std::filesystem::temp_directory_path() / ("OBJLoaderBenchmarks." + std::to_string(getpid()) + ".obj"))
				   .string();
		std::string Text;
		Text.reserve(60u << 20);
		std::mt19937 Random(7);
		std::uniform_real_distribution<double> Jitter(-0.01, 0.01);
		char Line[160];
		for (int32 Row = 0; Row < Side; ++Row)
		{
			for (int32 Column = 0; Column < Side; ++Column)
			{
				const double X = Column * 1.25 + Jitter(Random);
				const double Y = Row * 1.25 + Jitter(Random);
				const double Z = std::sin(X * 0.05) * std::cos(Y * 0.05) * 40.0;
				std::snprintf(Line, sizeof(Line), "v %.6f %.6f %.6f\n", X, Z, Y);
				Text += Line;
			}
		}
		for (int32 Row = 0; Row < Side; ++Row)
		{
			for (int32 Column = 0; Column < Side; ++Column)
			{
				std::snprintf(Line, sizeof(Line), "vt %.6f %.6f\n", Column / double(Side - 1), Row / double(Side - 1));
				Text += Line;
			}
		}
		for (int32 Row = 0; Row < Side; ++Row)
		{
			for (int32 Column = 0; Column < Side; ++Column)
			{
				const double NX = Jitter(Random) * 30.0;
				const double NZ = Jitter(Random) * 30.0;
				const double Length = std::sqrt(NX * NX + 1.0 + NZ * NZ);
				std::snprintf(Line, sizeof(Line), "vn %.6f %.6f %.6f\n", NX / Length, 1.0 / Length, NZ / Length);
				Text += Line;
			}
		}
		for (int32 Row = 0; Row + 1 < Side; ++Row)
		{
			for (int32 Column = 0; Column + 1 < Side; ++Column)
			{
				const int32 A = Row * Side + Column + 1;
				const int32 B = A + 1;
				const int32 C = A + Side + 1;
				const int32 D = A + Side;
				std::snprintf(Line, sizeof(Line), "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", A, A, A, B, B, B, C, C, C,
							  D, D, D);
				Text += Line;
			}
		}
		std::ofstream(Path, std::ios::binary) << Text;
		Size = static_cast<int64>(Text.size());
		EnginePath = FString(UTF8_TO_TCHAR(Path.c_str()));
	}
	~FModelFile() { std::filesystem::remove(Path); }

	std::string Path;
	FString EnginePath;
	int64 Size = 0;
};

const FModelFile& Model()
{
	static const FModelFile File;
	return File;
}

void BM_ParseOBJ_Loader(benchmark::State& State)
{
	const FModelFile& File = Model();
	for (auto _ : State)
	{
		FOBJData Data;
		OBJLoader::LoadOBJFromFile(File.EnginePath, Data);
		benchmark::DoNotOptimize(Data.VertexIndices.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
	State.counters["FileMB"] = static_cast<double>(File.Size) / 1e6;
}
// Fresh large blocks cost a first touch of every page; a few seconds per run show the steady state.
BENCHMARK(BM_ParseOBJ_Loader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/** The engine's read of the whole file, which the loader does first: the floor under BM_ParseOBJ_Loader. */
void BM_ParseOBJ_FileReadOnly(benchmark::State& State)
{
	const FModelFile& File = Model();
	for (auto _ : State)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *File.EnginePath);
		benchmark::DoNotOptimize(Bytes.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_FileReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

/** tinyobjloader on the same text already in memory, through the stream its API takes. */
void BM_ParseOBJ_TinyObjLoaderFromMemory(benchmark::State& State)
{
	const FModelFile& File = Model();
	std::ifstream Input(File.Path, std::ios::binary);
	const std::string Text((std::istreambuf_iterator<char>(Input)), std::istreambuf_iterator<char>());
	for (auto _ : State)
	{
		std::istringstream Stream(Text);
		tinyobj::attrib_t Attributes;
		std::vector<tinyobj::shape_t> Shapes;
		std::vector<tinyobj::material_t> Materials;
		std::string Warnings;
		std::string Errors;
		tinyobj::LoadObj(&Attributes, &Shapes, &Materials, &Warnings, &Errors, &Stream, nullptr, true);
		benchmark::DoNotOptimize(Shapes.data());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_TinyObjLoaderFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/** The parse alone, from the file's bytes already in memory: what the loader adds to reading the file. */
void BM_ParseOBJ_LoaderFromBytes(benchmark::State& State)
{
	const FModelFile& File = Model();
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *File.EnginePath);
	for (auto _ : State)
	{
		FOBJData Data;
		VantoroOBJ::ParseOBJFileBytes(Bytes, Data);
		benchmark::DoNotOptimize(Data.VertexIndices.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_LoaderFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/** The same parse with every chunk on the calling thread: what the thread pool adds. */
void BM_ParseOBJ_LoaderFromBytesOneThread(benchmark::State& State)
{
	const FModelFile& File = Model();
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *File.EnginePath);
	VantoroOBJ::FOBJParseOptions Options;
	Options.bSingleThread = true;
	for (auto _ : State)
	{
		FOBJData Data;
		VantoroOBJ::ParseOBJFileBytes(Bytes, Data, Options);
		benchmark::DoNotOptimize(Data.VertexIndices.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_LoaderFromBytesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/** All that a branded placement waits for: the file read and parsed, then its corners welded into mesh vertices. */
void BM_ParseOBJ_LoaderAndWeld(benchmark::State& State)
{
	const FModelFile& File = Model();
	for (auto _ : State)
	{
		FOBJData Data;
		OBJLoader::LoadOBJFromFile(File.EnginePath, Data);
		VantoroOBJ::FOBJMeshBuffers Mesh;
		VantoroOBJ::WeldOBJCorners(Data, Mesh);
		benchmark::DoNotOptimize(Mesh.Triangles.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_LoaderAndWeld)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ParseOBJ_TinyObjLoader(benchmark::State& State)
{
	const FModelFile& File = Model();
	for (auto _ : State)
	{
		tinyobj::attrib_t Attributes;
		std::vector<tinyobj::shape_t> Shapes;
		std::vector<tinyobj::material_t> Materials;
		std::string Warnings;
		std::string Errors;
		tinyobj::LoadObj(&Attributes, &Shapes, &Materials, &Warnings, &Errors, File.Path.c_str(), nullptr, true);
		benchmark::DoNotOptimize(Shapes.data());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_TinyObjLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ParseOBJ_StepByStepReference(benchmark::State& State)
{
	const FModelFile& File = Model();
	for (auto _ : State)
	{
		FOBJData Data;
		OBJReference::LoadFile(File.EnginePath, Data);
		benchmark::DoNotOptimize(Data.VertexIndices.GetData());
	}
	State.SetBytesProcessed(State.iterations() * File.Size);
}
BENCHMARK(BM_ParseOBJ_StepByStepReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ParseOBJ_PeakMemory(benchmark::State& State)
{
	// Large blocks always come from the system and go back to it, so one parse's peak shows in the resident size.
	mallopt(M_MMAP_THRESHOLD, 128 * 1024);
	const FModelFile& File = Model();
	int64 Peak = 0;
	for (auto _ : State)
	{
		Peak = PeakAbove(
			[&File]()
			{
				FOBJData Data;
				OBJLoader::LoadOBJFromFile(File.EnginePath, Data);
				benchmark::DoNotOptimize(Data.VertexIndices.GetData());
			});
	}
	State.counters["PeakMB"] = static_cast<double>(Peak) / 1e6;
	State.counters["PeakPerFileSize"] = static_cast<double>(Peak) / static_cast<double>(File.Size);
}
BENCHMARK(BM_ParseOBJ_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseOBJ_TinyObjLoaderPeakMemory(benchmark::State& State)
{
	mallopt(M_MMAP_THRESHOLD, 128 * 1024);
	const FModelFile& File = Model();
	int64 Peak = 0;
	for (auto _ : State)
	{
		Peak = PeakAbove(
			[&File]()
			{
				tinyobj::attrib_t Attributes;
				std::vector<tinyobj::shape_t> Shapes;
				std::vector<tinyobj::material_t> Materials;
				std::string Warnings;
				std::string Errors;
				tinyobj::LoadObj(&Attributes, &Shapes, &Materials, &Warnings, &Errors, File.Path.c_str(), nullptr,
								 true);
				benchmark::DoNotOptimize(Shapes.data());
			});
	}
	State.counters["PeakMB"] = static_cast<double>(Peak) / 1e6;
	State.counters["PeakPerFileSize"] = static_cast<double>(Peak) / static_cast<double>(File.Size);
}
BENCHMARK(BM_ParseOBJ_TinyObjLoaderPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

/** 1,000,000 triangles over a grid of shared corners: each (position, UV, normal) triple is used about six times. */
const FOBJData& WeldModel()
{
	static const FOBJData Data = []()
	{
		constexpr int32 Side = 708;
		FOBJData Result;
		for (int32 Row = 0; Row < Side; ++Row)
		{
			for (int32 Column = 0; Column < Side; ++Column)
			{
				Result.Vertices.Emplace(Column, 0.0, Row);
				Result.UVs.Emplace(Column / double(Side), Row / double(Side));
				Result.Normals.Emplace(0.0, 0.0, 1.0);
			}
		}
		for (int32 Row = 0; Row + 1 < Side; ++Row)
		{
			for (int32 Column = 0; Column + 1 < Side; ++Column)
			{
				const int32 A = Row * Side + Column;
				for (const int32 Corner : {A, A + 1, A + Side + 1, A, A + Side + 1, A + Side})
				{
					Result.VertexIndices.Add(Corner);
					Result.UVIndices.Add(Corner);
					Result.NormalIndices.Add(Corner);
				}
			}
		}
		return Result;
	}();
	return Data;
}

void BM_WeldTriangles(benchmark::State& State)
{
	const FOBJData& Data = WeldModel();
	// glibc gives freed blocks of this size back to the system, and this machine's first touch of a page costs more
	// than the weld itself; the engine's allocator keeps them, so keep them here too.
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	mallopt(M_TRIM_THRESHOLD, 512 << 20);
	for (auto _ : State)
	{
		VantoroOBJ::FOBJMeshBuffers Mesh;
		VantoroOBJ::WeldOBJCorners(Data, Mesh);
		benchmark::DoNotOptimize(Mesh.Triangles.GetData());
	}
	State.counters["Triangles"] = static_cast<double>(Data.VertexIndices.Num() / 3);
	State.SetItemsProcessed(State.iterations() * Data.VertexIndices.Num() / 3);
}
// Its output lists are fresh memory, whose first touch costs far more in some virtual machines; repeated runs show
// the steady state once the allocator reuses them.
BENCHMARK(BM_WeldTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/** The floor under the weld: every corner's three indices read and the elements they name looked at once. */
void BM_WeldTriangles_BareCornerPass(benchmark::State& State)
{
	const FOBJData& Data = WeldModel();
	for (auto _ : State)
	{
		double Sum = 0.0;
		for (int32 Corner = 0; Corner < Data.VertexIndices.Num(); ++Corner)
		{
			Sum += Data.Vertices[Data.VertexIndices[Corner]].X + Data.UVs[Data.UVIndices[Corner]].Y +
				   Data.Normals[Data.NormalIndices[Corner]].Z;
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * Data.VertexIndices.Num() / 3);
}
BENCHMARK(BM_WeldTriangles_BareCornerPass)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
