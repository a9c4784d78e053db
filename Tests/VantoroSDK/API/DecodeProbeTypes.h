#pragma once

#include "CoreMinimal.h"
#include "DecodeProbeTypes.generated.h"

/**
 * An answer record that counts the records alive, so that a callback can see whether a structure filled from an
 * answer still exists.
 */
USTRUCT()
struct FDecodeProbeRecord
{
	GENERATED_BODY()

	FDecodeProbeRecord() { ++Alive(); }
	FDecodeProbeRecord(const FDecodeProbeRecord& Other) : Id(Other.Id) { ++Alive(); }
	FDecodeProbeRecord& operator=(const FDecodeProbeRecord& Other) = default;
	~FDecodeProbeRecord() { --Alive(); }

	static int32& Alive()
	{
		static int32 Count = 0;
		return Count;
	}

	UPROPERTY()
	FString Id;
};

/** The records are filled first; a budget that holds them but not the texts fails once they are there. */
USTRUCT()
struct FDecodeProbeAnswer
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FDecodeProbeRecord> Records;

	UPROPERTY()
	TArray<FString> Texts;
};
