#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <string>

/** Engine text as UTF-8, for comparisons and messages gtest can print. */
inline std::string Narrow(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}
