/*
 * The base interface holds no texture parameters, so any lookup that reaches it reports false.
 */
#include "Materials/MaterialInterface.h"

UMaterialInterface::UMaterialInterface() = default;

bool UMaterialInterface::GetTextureParameterValue(const FMaterialParameterInfo&, UTexture*&, bool) const
{
	return false;
}
