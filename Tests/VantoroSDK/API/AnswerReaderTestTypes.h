#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnswerReaderTestTypes.generated.h"

UENUM()
enum class EAnswerReaderTestColor : uint8
{
	Red,
	Green UMETA(DisplayName = "Verde"),
	Blue,
};

UENUM()
enum EAnswerReaderTestLegacy : int
{
	ReaderLegacy_Zero,
	ReaderLegacy_One,
};

USTRUCT()
struct FAnswerReaderTestInner
{
	GENERATED_BODY()

	UPROPERTY()
	FString Label;

	UPROPERTY()
	int32 Count = 0;

	UPROPERTY()
	EAnswerReaderTestColor Color = EAnswerReaderTestColor::Blue;

	UPROPERTY(Transient)
	int32 Scratch = -1;
};

USTRUCT()
struct FAnswerReaderTestBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString BaseId = TEXT("base-default");

	UPROPERTY()
	int32 BaseCount = 3;
};

/** A property of each kind the converter reads, with defaults that differ from zero where it matters. */
USTRUCT()
struct FAnswerReaderTestRecord : public FAnswerReaderTestBase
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

	UPROPERTY(EditAnywhere, Category = "Test")
	bool bEnabled = true;

	UPROPERTY()
	FName Tag = TEXT("default-tag");

	UPROPERTY()
	FText Title;

	UPROPERTY()
	EAnswerReaderTestColor Color = EAnswerReaderTestColor::Green;

	UPROPERTY()
	TEnumAsByte<EAnswerReaderTestLegacy> Legacy = ReaderLegacy_One;

	UPROPERTY()
	FAnswerReaderTestInner Inner;

	UPROPERTY()
	TArray<FAnswerReaderTestInner> Items;

	UPROPERTY()
	TArray<EAnswerReaderTestColor> Colors;

	UPROPERTY()
	TArray<FString> Names;

	UPROPERTY(Transient)
	FString Note = TEXT("note");

	UPROPERTY()
	TObjectPtr<UObject> Object;
};

/** Properties whose names differ only in case, here and against the base's, all read from one member. */
USTRUCT()
struct FAnswerReaderTestCaseTwins : public FAnswerReaderTestBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString baseid;

	UPROPERTY()
	FString Link;

	UPROPERTY()
	int32 LINK = 0;
};
