#pragma once

#include "CoreMinimal.h"
#include "ShowcaseResult.h"

/** The summary printed at the end of a run. */
FString MakeShowcaseSummary(const FShowcaseResult& Result);

/** The result as the JSON of Saved/Showcase/report.json. */
FString MakeShowcaseReportJson(const FShowcaseResult& Result);

/**
 * What broke on the road, one line each; empty when the run holds. A run with faults on may fail requests, so
 * then only what must hold whatever the faults is checked: no sample stored twice or under the wrong view (a
 * report sent anew after a lost answer may reach the service again, which ignores its samples; without faults
 * no sample may).
 */
TArray<FString> FindShowcaseProblems(const FShowcaseResult& Result);
