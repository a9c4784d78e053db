/*
 * Header parser input: a UENUM header that includes CoreMinimal.h but no generated header.
 */
#pragma once

#include "CoreMinimal.h"

UENUM()
enum class EForgotten : uint8
{
	Only,
};
