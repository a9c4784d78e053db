#pragma once

#include "CoreMinimal.h"
#include "UserAPIDataStructs.generated.h"

UENUM(BlueprintType)
enum class EScope : uint8
{
	jwt_get_token,
	jwt_refresh_token,
	org_all,
	user_all,
	user_verify_email,
};

UENUM(BlueprintType)
enum class EUserRoles : uint8
{
	GAMER,
	GAMER_DEV,
};

UENUM(BlueprintType)
enum class ENotificationType : uint8
{
	ERROR,
	INFO,
};
