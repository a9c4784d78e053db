#pragma once

#include "CoreTypes.h"

/** A moment in time, as ticks of 100 nanoseconds since midnight, January 1 of the year 1 (UTC where it matters). */
class CORE_API FDateTime
{
public:
	FDateTime() = default;
	explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}

	/** The current time in UTC. */
	static FDateTime UtcNow();
	/** The earliest moment there is: ticks 0. */
	static FDateTime MinValue() { return FDateTime(0); }

	int64 GetTicks() const { return Ticks; }

	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }

private:
	int64 Ticks = 0;
};
