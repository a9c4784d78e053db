#pragma once

#include "CoreMinimal.h"
#include "ShowcaseGame.h"
#include "ShowcaseResult.h"

/**
 * The run's result: the game's record joined with what the service stored (the JSON of the local service's
 * dump), so that every figure per ad is the service's: its serves, its views and the samples it took.
 */
FShowcaseResult MakeShowcaseResult(const FShowcaseGameRecord& Game, const FString& DumpJson);

/** The result when nothing can be read back (another service): the game's side alone, with the reason. */
FShowcaseResult MakeShowcaseResultWithoutReadBack(const FShowcaseGameRecord& Game, const FString& Why);
