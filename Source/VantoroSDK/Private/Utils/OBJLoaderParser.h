#pragma once

#include "CoreMinimal.h"

struct FOBJData;

namespace VantoroOBJ
{
/**
 * Parses OBJ text of single-byte characters: ASCII as itself and every other character as some byte of 0x80 or
 * more (UTF-8 qualifies as it is). The model's lists replace those of OutData; its corners are appended.
 */
VANTOROSDK_API void ParseOBJText(const uint8* Text, int64 Size, FOBJData& OutData);

/** Parses a file's bytes as the engine reads text files: UTF-16 after its BOM, else UTF-8 with or without BOM. */
VANTOROSDK_API void ParseOBJFileBytes(const TArray<uint8>& Bytes, FOBJData& OutData);
} // namespace VantoroOBJ
