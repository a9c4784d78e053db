/*
 * Declares reflected types that the JSON-to-structure converter tests read into.
 * FConverterTestRecord derives from FConverterTestBase and holds one property of each kind
 * exercised: a nested FConverterTestInner, arrays of it, of an enumeration and of strings.
 * FConverterTestCaseTwins adds names that collide, ignoring case, with each other and with the
 * base's BaseId.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ConverterTestTypes.generated.h"

UENUM()
enum class EConverterTestColor : uint8
{
	Red,
	/* The display name lets tests show that an enumerator is matched by its name, "Green", while
	   "Verde" is rejected. */
	Green UMETA(DisplayName = "Verde"),
	Blue,
};

UENUM()
enum EConverterTestLegacy : int
{
	Legacy_Zero,
	Legacy_One,
};

USTRUCT()
struct FConverterTestInner
{
	GENERATED_BODY()

	UPROPERTY()
	FString Label;

	UPROPERTY()
	int32 Count = 0;

	UPROPERTY()
	EConverterTestColor Color = EConverterTestColor::Blue;

	/* Transient with a non-zero default, so tests can tell whether skip flags left it untouched. */
	UPROPERTY(Transient)
	int32 Scratch = -1;
};

USTRUCT()
struct FConverterTestBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString BaseId = TEXT("base-default");

	UPROPERTY()
	int32 BaseCount = 3;
};

/** A property of each kind the converter reads, with defaults that differ from zero where it matters. */
USTRUCT()
struct FConverterTestRecord : public FConverterTestBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Test")
	FString AdId = TEXT("default-id");

	UPROPERTY()
	int32 Count = 7;

	UPROPERTY()
	float Ratio = 0.5f;

	UPROPERTY()
	double Precise = 0.25;

	UPROPERTY()
	uint8 Small = 9;

	/* Like AdId, this is EditAnywhere; these two are the only properties read when CPF_Edit is
	   passed as the check flags. */
	UPROPERTY(EditAnywhere, Category = "Test")
	bool bEnabled = true;

	UPROPERTY()
	FName Tag = TEXT("default-tag");

	UPROPERTY()
	FText Title;

	UPROPERTY()
	EConverterTestColor Color = EConverterTestColor::Green;

	/* A byte-wrapped old-style enumeration, read by name or value like the class enumeration. */
	UPROPERTY()
	TEnumAsByte<EConverterTestLegacy> Legacy = Legacy_One;

	UPROPERTY()
	FConverterTestInner Inner;

	UPROPERTY()
	TArray<FConverterTestInner> Items;

	UPROPERTY()
	TArray<EConverterTestColor> Colors;

	UPROPERTY()
	TArray<FString> Names;

	UPROPERTY(Transient)
	FString Note = TEXT("note");

	/* An object reference; the tests expect a JSON string for it to be rejected unless an import
	   callback handles it. */
	UPROPERTY()
	TObjectPtr<UObject> Object;
};

/** Properties whose names differ only in case, here and against the base's, all read from one member. */
USTRUCT()
struct FConverterTestCaseTwins : public FConverterTestBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString baseid;

	UPROPERTY()
	FString Link;

	UPROPERTY()
	int32 LINK = 0;
};
