#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Text forms of a GUID. */
enum class EGuidFormats
{
	/** 32 upper-case hexadecimal digits, A then B, C and D, without separators: 00000000111111112222222233333333. */
	Digits,
};

/** A 128-bit globally unique identifier; all-zero is the invalid GUID. */
struct CORE_API FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	/** A new valid GUID of 128 bits from the cryptographic random source. */
	static FGuid NewGuid();

	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	friend bool operator==(const FGuid& X, const FGuid& Y)
	{
		return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.D == Y.D;
	}
	friend bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend CORE_API uint32 GetTypeHash(const FGuid& Guid);
};
