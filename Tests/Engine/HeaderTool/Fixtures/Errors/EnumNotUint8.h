/*
 * Header parser input: a BlueprintType UENUM enum class based on int32.
 */
#pragma once

#include "EnumNotUint8.generated.h"

UENUM(BlueprintType)
enum class EWide : int32
{
	First,
	Second,
};
