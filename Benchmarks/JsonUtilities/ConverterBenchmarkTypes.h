/*
 * Declares reflected structures mirroring the generated game answer, so FJsonObjectConverter can
 * fill FBenchGameResponse from a parsed tree. Property names match the JSON keys except for the
 * case of the first letter. The unselected and html keys have no property.
 */
#pragma once

#include "CoreMinimal.h"
#include "ConverterBenchmarkTypes.generated.h"

UENUM()
enum class EBenchAdType : uint8
{
	/* The sample document spells this value in lower case as banner, on every even-numbered
	   surface, while VIDEO appears in upper case. */
	BANNER,
	VIDEO,
};

USTRUCT()
struct FBenchContent
{
	GENERATED_BODY()

	UPROPERTY()
	FString ContentId;

	UPROPERTY()
	FString Name;
};

USTRUCT()
struct FBenchBrand
{
	GENERATED_BODY()

	UPROPERTY()
	FString BrandId;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	FString LogoUrl;
};

/** Shaped like an ad surface of a game answer: scalars, an enumeration, a nested structure and arrays. */
USTRUCT()
struct FBenchSurface
{
	GENERATED_BODY()

	UPROPERTY()
	FString AdSurfaceId;

	/* BANNER by default, so a surface whose adType does not convert keeps this value. */
	UPROPERTY()
	EBenchAdType AdType = EBenchAdType::BANNER;

	UPROPERTY()
	int32 Width = 0;

	UPROPERTY()
	float Scale = 1.0f;

	UPROPERTY()
	bool IsGlobal = false;

	UPROPERTY()
	FBenchBrand Brand;

	UPROPERTY()
	TArray<FString> TargetingTags;

	UPROPERTY()
	TArray<FBenchContent> ContentTags;
};

USTRUCT()
struct FBenchGame
{
	GENERATED_BODY()

	UPROPERTY()
	FString GameId;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	TArray<FBenchSurface> AdSurfaces;
};

USTRUCT()
struct FBenchGameResponse
{
	GENERATED_BODY()

	UPROPERTY()
	FBenchGame Game;
};
