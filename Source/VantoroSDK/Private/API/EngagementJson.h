#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Dom/JsonObject.h"

/** The engagement batch as the service takes it: the input of the report mutation, keys in the wire order. */
TSharedRef<FJsonObject> MakeEngagementBatchObject(const FTrackEngagementBatchInput& Batch);
