#pragma once

#include "CoreMinimal.h"
#include "VantAPICredentials.generated.h"

UENUM(BlueprintType)
enum class EAPIEnv : uint8
{
	PROD,
	DEV,
	STAGE,
};
