#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <cctype>
#include <string>

/** Engine text as UTF-8, for comparisons and messages gtest can print. */
inline std::string Narrow(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

/** ASCII lower case: property names are compared without case, as the FNames that hold them are. */
inline std::string Lower(std::string Text)
{
	for (char& Character : Text)
	{
		Character = char(std::tolower(static_cast<unsigned char>(Character)));
	}
	return Text;
}
