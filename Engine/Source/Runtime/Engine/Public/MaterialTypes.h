/*
 * Names a material parameter by Name alone; it can be built from an FName or a string, and two
 * infos are equal exactly when their names are.
 */
#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.generated.h"

/** Names a parameter of a material. */
USTRUCT(BlueprintType)
struct FMaterialParameterInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "ParameterInfo")
	FName Name;

	FMaterialParameterInfo() = default;
	/* Not explicit, so an FName or string converts implicitly wherever an FMaterialParameterInfo
	   is expected. */
	FMaterialParameterInfo(FName InName) : Name(InName) {}
	FMaterialParameterInfo(const TCHAR* InName) : Name(InName) {}

	bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name; }
	bool operator!=(const FMaterialParameterInfo& Other) const { return !(*this == Other); }
};
