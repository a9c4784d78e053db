#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

/** A subsystem that lives as long as its game instance, one per game instance. */
UCLASS(Abstract)
class UGameInstanceSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	/** The game instance that owns the subsystem (its outer). */
	UGameInstance* GetGameInstance() const;
};
