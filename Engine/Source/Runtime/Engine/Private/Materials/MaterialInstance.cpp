/*
 * Looks up texture parameters on a material instance, walking up its parent chain when the
 * instance holds no override.
 */
#include "Materials/MaterialInstance.h"

#include "Engine/Texture.h"

UMaterialInstance::UMaterialInstance() = default;

bool UMaterialInstance::GetTextureParameterValue(const FMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
												 bool bOveriddenOnly) const
{
	for (const FTextureParameterValue& Value : TextureParameterValues)
	{
		if (Value.ParameterInfo == ParameterInfo)
		{
			OutValue = Value.ParameterValue;
			return true;
		}
	}
	// The first exact ParameterInfo match wins; when bOveriddenOnly is false a missing value is
	// asked of the parent, which searches its own chain too, and a null parent gives false.
	return !bOveriddenOnly && Parent && Parent->GetTextureParameterValue(ParameterInfo, OutValue, false);
}
