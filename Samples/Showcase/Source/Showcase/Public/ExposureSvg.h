#pragma once

#include "CoreMinimal.h"
#include "ShowcaseLevel.h"
#include "ShowcaseResult.h"

#include <string>

/**
 * The exposure picture of a run, as SVG text: a top-down map of the level with the walk and each ad coloured by
 * its time in view, and the screen coverage over game time, one line per ad.
 */
std::string MakeExposureSvg(const FShowcaseLevel& Level, const FShowcaseResult& Result);
