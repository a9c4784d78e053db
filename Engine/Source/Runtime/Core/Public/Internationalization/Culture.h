#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/**
 * A culture. Without ICU the stand-in knows no culture data of its own: a culture is the name and display name
 * that the host gave it.
 */
class CORE_API FCulture
{
public:
	FCulture(const FString& InName, const FString& InDisplayName);

	/** The IETF language tag, e.g. "en-US". */
	const FString& GetName() const { return Name; }
	/** The name for people, e.g. "English (United States)". */
	const FString& GetDisplayName() const { return DisplayName; }

private:
	FString Name;
	FString DisplayName;
};
