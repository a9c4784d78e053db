/*
 * Creates material instances at run time under a parent material and sets their texture overrides,
 * which GetTextureParameterValue then finds before anything the parent holds.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "Engine/Texture.h"
#include "UObject/Package.h"

UMaterialInstanceDynamic::UMaterialInstanceDynamic() = default;

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
														   FName Name)
{
	// No instance is made without a parent.
	if (!ParentMaterial)
	{
		return nullptr;
	}
	// A null outer puts the instance in the transient package.
	UObject* Outer = InOuter ? InOuter : GetTransientPackage();
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(Outer, Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
	for (FTextureParameterValue& Existing : TextureParameterValues)
	{
		// Matches on name only and replaces the first entry with that name; otherwise a new entry
		// is appended with only its Name and value set.
		if (Existing.ParameterInfo.Name == ParameterName)
		{
			Existing.ParameterValue = Value;
			return;
		}
	}
	FTextureParameterValue& Added = TextureParameterValues.Emplace_GetRef();
	Added.ParameterInfo.Name = ParameterName;
	Added.ParameterValue = Value;
}
