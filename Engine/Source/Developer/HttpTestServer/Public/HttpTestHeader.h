#pragma once

#include "CoreTypes.h"

#include <string>
#include <vector>

/** One header field as it stood on the wire. */
struct FHttpTestHeader
{
	std::string Name;
	std::string Value;

	bool operator==(const FHttpTestHeader& Other) const = default;
};

/** The value of the first field named Name (compared without case), or empty. */
HTTPTESTSERVER_API std::string FindHttpTestHeader(const std::vector<FHttpTestHeader>& Headers, const std::string& Name);

/** How many fields carry Name (compared without case). */
HTTPTESTSERVER_API int32 CountHttpTestHeader(const std::vector<FHttpTestHeader>& Headers, const std::string& Name);
