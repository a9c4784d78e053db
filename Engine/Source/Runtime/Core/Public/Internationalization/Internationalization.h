#pragma once

#include "CoreTypes.h"
#include "Internationalization/Culture.h"
#include "Internationalization/CulturePointer.h"

#include <mutex>

/** The process-wide culture settings. The current culture starts as "en-US", "English (United States)". */
class CORE_API FInternationalization
{
public:
	static FInternationalization& Get();

	FCultureRef GetCurrentCulture() const;
	/** Stand-in only: the host (or a test) sets the culture the engine would read from the system. */
	void SetCurrentCulture(const FCultureRef& Culture);

private:
	FInternationalization();

	mutable std::mutex Mutex;
	FCultureRef CurrentCulture;
};
