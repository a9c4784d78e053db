#pragma once

#include "CoreMinimal.h"
#include "API/Data/UserAPIDataStructs.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "VantAPISubsystem.h"
#include "SubsystemTestTypes.generated.h"

/** Listens to a subsystem's login answers and notes what it saw during each. */
UCLASS()
class ULoginListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void OnLogin(const FLoginUserResponse& ResponseData, bool bWasSuccessful)
	{
		++Calls;
		bLastSuccess = bWasSuccessful;
		LastToken = ResponseData.LoginUser.jwt;
		const UVantAPISubsystem* Subsystem = Observed.Get();
		bLoggedInDuringCall = Subsystem != nullptr && const_cast<UVantAPISubsystem*>(Subsystem)->IsLoggedIn();
		if (DuringCall)
		{
			DuringCall();
		}
	}

	/** Runs in each call, when set, to see what listeners see while the answer is broadcast. */
	TFunction<void()> DuringCall;

	TWeakObjectPtr<UVantAPISubsystem> Observed;
	int32 Calls = 0;
	bool bLastSuccess = false;
	bool bLoggedInDuringCall = false;
	FString LastToken;
};
