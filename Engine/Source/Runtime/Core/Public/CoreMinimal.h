#pragma once

// The engine's common include: fundamental types, containers, strings, math and delegates.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include "Templates/Tuple.h"
#include "Containers/Set.h"
#include "Containers/Map.h"
#include "Containers/EnumAsByte.h"
#include "Misc/Optional.h"
#include "Templates/UniquePtr.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Delegates/Delegate.h"
#include "Misc/CString.h"
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#include "Logging/LogMacros.h"
