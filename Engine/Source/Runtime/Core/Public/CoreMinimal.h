#pragma once

// The engine's common include: fundamental types, containers, strings, math and delegates.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
