#pragma once

#include "CoreMinimal.h"
#include "Serialization/BulkData.h"

/** One mip level of a 2D texture: its size and its pixels. */
struct FTexture2DMipMap
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 SizeZ = 1;
	FByteBulkData BulkData;
};
