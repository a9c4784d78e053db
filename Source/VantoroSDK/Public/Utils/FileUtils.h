#pragma once

#include "CoreMinimal.h"

class UTexture2D;

/**
 * A new transient texture (PF_B8G8R8A8, one mip) from encoded image bytes; the format is read from the bytes
 * themselves. Null, with an error in the log, when they are no image the engine can decode.
 */
VANTOROSDK_API UTexture2D* CreateTextureFromImageData(const TArray<uint8>& ImageData);

/** The same from the image file at FilePath, whatever its name or extension says. */
VANTOROSDK_API UTexture2D* LoadTextureFromDisk(const FString& FilePath);
