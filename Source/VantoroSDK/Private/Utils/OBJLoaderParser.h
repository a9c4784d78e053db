#pragma once

#include "CoreMinimal.h"

#include <limits>

struct FOBJData;

namespace VantoroOBJ
{
/** How a parse splits its text and how much it takes. */
struct FOBJParseOptions
{
	/** Text per chunk, before its end moves on to the next line break; chunks are parsed in parallel. */
	int64 ChunkBytes = 1024 * 1024;
	/** Every chunk on the calling thread, in order. */
	bool bSingleThread = false;
	/** A text with more triangles is refused before its lists are allocated. */
	int64 MaxTriangles = std::numeric_limits<int64>::max();
	/** The most elements one list takes; an array's count holds no more, and tests lower it to reach the refusal. */
	int64 MaxListElements = std::numeric_limits<int32>::max();
};

/** A limit of a model file, the one that refused it. */
enum class EOBJLimit : uint8
{
	None,
	/** The file's bytes, MaxModelFileSize: checked by the loader before a parse. */
	FileSize,
	/** The triangles, MaxTriangles (the loader's MaxModelTriangles). */
	Triangles,
	/** The elements of one list, MaxListElements: positions, texture coordinates, normals. */
	Positions,
	TexCoords,
	Normals,
	/** The corner indices, three per triangle, with those already in the model's index lists. */
	Corners,
};

/** The limit that refused a model, what the model holds of what that limit counts, and the limit. */
struct FOBJRefusal
{
	EOBJLimit Limit = EOBJLimit::None;
	int64 Count = 0;
	int64 Max = 0;
};

/** What a parse came to. */
struct FOBJParseResult
{
	/** False when the text was refused, for the reason in Refusal. */
	bool bParsed = false;
	/** The triangles the text holds, counted before the parse. */
	int64 Triangles = 0;
	FOBJRefusal Refusal;
};

/** The loader's Warning for a refused model file: it names the limit that refused it, with its own numbers. */
VANTOROSDK_API FString DescribeOBJRefusal(const FString& FilePath, const FOBJRefusal& Refusal);

/**
 * Parses OBJ text of single-byte characters: ASCII as itself and every other character as some byte of 0x80 or
 * more (UTF-8 qualifies as it is). The model's lists replace those of OutData and its corners are appended; a refused
 * text leaves OutData alone. The result is the same however the text is split into chunks.
 */
VANTOROSDK_API FOBJParseResult ParseOBJText(const uint8* Text, int64 Size, FOBJData& OutData,
											const FOBJParseOptions& Options = FOBJParseOptions());

/** Parses a file's bytes as the engine reads text files: UTF-16 after its BOM, else UTF-8 with or without BOM. */
VANTOROSDK_API FOBJParseResult ParseOBJFileBytes(const TArray<uint8>& Bytes, FOBJData& OutData,
												 const FOBJParseOptions& Options = FOBJParseOptions());
} // namespace VantoroOBJ
