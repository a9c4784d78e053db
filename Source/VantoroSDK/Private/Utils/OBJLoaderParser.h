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
};

/** What a parse came to. */
struct FOBJParseResult
{
	/** False when the text was refused: it holds more than MaxTriangles, or more of one kind than a list holds. */
	bool bParsed = false;
	/** The triangles the text holds, counted before the parse. */
	int64 Triangles = 0;
};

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
