#pragma once

#include "ReflectionModel.h"

#include <string>
#include <string_view>
#include <vector>

// Reads one header and returns its reflected declarations. Throws FHeaderToolError at the first malformed macro.
// Types named only by spelling (an F-type could be a structure or a delegate) are settled by ResolveModule.
FParsedHeader ParseHeader(const std::string& Path, std::string_view Source);

// Settles what needs the whole module: F-types that are dynamic delegates declared in any header of the module, plain
// enums used directly as properties, and the checks that depend on them. Throws FHeaderToolError.
void ResolveModule(std::vector<FParsedHeader>& Headers);
