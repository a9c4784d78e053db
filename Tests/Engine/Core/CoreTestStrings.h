#pragma once

#include "Containers/UnrealString.h"

#include <string>

/** Engine text as a standard string, so that gtest prints it on a failed comparison. */
inline std::u16string Str(const FString& Value)
{
	return std::u16string(*Value);
}
