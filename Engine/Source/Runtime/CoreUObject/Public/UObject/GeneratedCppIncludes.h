#pragma once

// What every generated ".gen.cpp" needs.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/ReflectionRegistration.h"
#include "UObject/ScriptMacros.h"
#include "UObject/UnrealType.h"
