/*
 * Holds an enumeration value in one uint8 and casts it back to the enum on every read, so a value
 * above 255 keeps only its low byte. Comparison, conversion and hashing all work on that byte.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <type_traits>

/** Stores an enumeration value in one byte, for old-style enums whose own type is wider. */
template <class InEnumType> class TEnumAsByte
{
	static_assert(std::is_enum_v<InEnumType>, "TEnumAsByte needs an enumeration");

public:
	using EnumType = InEnumType;

	TEnumAsByte() = default;
	TEnumAsByte(EnumType InValue) : Value(static_cast<uint8>(InValue)) {}
	/* Truncates to the low byte, so 300 is stored as 44. */
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(EnumType InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	bool operator==(EnumType InValue) const { return static_cast<EnumType>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }

	operator EnumType() const { return static_cast<EnumType>(Value); }
	EnumType GetValue() const { return static_cast<EnumType>(Value); }
	uint8 GetIntValue() const { return Value; }

	/* Hashes the stored byte, so equal values hash alike however they were built. */
	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value = 0;
};
