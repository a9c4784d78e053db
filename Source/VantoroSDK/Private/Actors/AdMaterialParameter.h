#pragma once

#include "UObject/NameTypes.h"

/** The texture parameter of every ad actor's material, where the ad's image or render target goes. */
inline const FName AdTextureParameterName(TEXT("Texture"));
