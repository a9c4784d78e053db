/*
 * Gives the current UTC time by converting the system clock through the shared Unix-epoch tick
 * conversion.
 */
#include "Misc/DateTime.h"

#include "Misc/DateTimeUnix.h"

#include <chrono>

FDateTime FDateTime::UtcNow()
{
	return UE::Core::Private::FromSystemTime(std::chrono::system_clock::now());
}
