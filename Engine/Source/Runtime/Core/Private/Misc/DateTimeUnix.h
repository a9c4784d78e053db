#pragma once

#include "Misc/DateTime.h"

#include <chrono>

namespace UE::Core::Private
{
/** Ticks from January 1 of the year 1 to the Unix epoch, January 1, 1970. */
constexpr int64 UnixEpochTicks = 621355968000000000LL;

/** A system clock time as the engine's date and time. */
template <class TDuration> FDateTime FromSystemTime(std::chrono::time_point<std::chrono::system_clock, TDuration> Time)
{
	using FTicks = std::chrono::duration<int64, std::ratio<1, 10000000>>;
	return FDateTime(UnixEpochTicks + std::chrono::duration_cast<FTicks>(Time.time_since_epoch()).count());
}

/** The engine's date and time as a system clock time. */
inline std::chrono::system_clock::time_point ToSystemTime(const FDateTime& DateTime)
{
	using FTicks = std::chrono::duration<int64, std::ratio<1, 10000000>>;
	return std::chrono::system_clock::time_point(
		std::chrono::duration_cast<std::chrono::system_clock::duration>(FTicks(DateTime.GetTicks() - UnixEpochTicks)));
}
} // namespace UE::Core::Private
