#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Names built into the name table; only None is used. */
enum class EName : uint32
{
	None = 0,
};

inline constexpr EName NAME_None = EName::None;

/** The number part of a name as stored: 0 is no number, N + 1 is the suffix "_N". */
#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x)-1)

/**
 * A case-insensitive identifier interned in a global, thread-safe table. Two names are equal when their texts are
 * equal ignoring ASCII case; each name keeps the spelling it was made from, as the editor's case-preserving names do,
 * so a property declared "OrgId" shows as "OrgId" even when "orgId" was interned first. Copying and comparing only
 * touch indices. The empty text and "None" (in any case) are the none name.
 *
 * A text ending in "_N" (N a decimal number without leading zeros that fits in int32) is kept as its plain part and
 * the number, so that numbered names such as unique object names share one table entry; ToString gives the text
 * back as it was.
 */
class CORE_API FName
{
public:
	constexpr FName() : ComparisonIndex(0), DisplayIndex(0), Number(NAME_NO_NUMBER_INTERNAL) {}
	constexpr FName(EName Name)
		: ComparisonIndex(static_cast<uint32>(Name)), DisplayIndex(static_cast<uint32>(Name)),
		  Number(NAME_NO_NUMBER_INTERNAL)
	{
	}
	FName(const TCHAR* Name);
	FName(const ANSICHAR* Name);
	explicit FName(const FString& Name);
	/** Other's plain part with the internal number InNumber (NAME_EXTERNAL_TO_INTERNAL of the suffix). */
	FName(FName Other, int32 InNumber) : FName(Other) { Number = static_cast<uint32>(InNumber); }

	bool IsNone() const { return ComparisonIndex == 0 && Number == NAME_NO_NUMBER_INTERNAL; }

	/** The spelling this name was made from, its number suffix included; "None" for the none name. */
	FString ToString() const;
	/** The spelling without the number suffix. */
	FString GetPlainNameString() const;

	/** The internal number: NAME_NO_NUMBER_INTERNAL, or NAME_EXTERNAL_TO_INTERNAL of the suffix. */
	int32 GetNumber() const { return static_cast<int32>(Number); }
	void SetNumber(int32 InNumber) { Number = static_cast<uint32>(InNumber); }

	/** Equal plain texts ignoring case give equal indices; the index is stable for the life of the process. */
	uint32 GetComparisonIndex() const { return ComparisonIndex; }

	friend bool operator==(FName Lhs, FName Rhs)
	{
		return Lhs.ComparisonIndex == Rhs.ComparisonIndex && Lhs.Number == Rhs.Number;
	}

	/** Lexical order of the plain texts, ignoring ASCII case, then the numbers. */
	friend bool operator<(FName Lhs, FName Rhs) { return Lhs.Compare(Rhs) < 0; }
	int32 Compare(const FName& Other) const;

	/** The bytes the name table holds for its texts and their indices; it only ever grows. */
	static uint32 GetNameTableMemorySize();

private:
	void Init(const TCHAR* Text, int32 Len);

	uint32 ComparisonIndex;
	uint32 DisplayIndex;
	uint32 Number;
};

inline uint32 GetTypeHash(FName Name)
{
	return Name.GetComparisonIndex() + static_cast<uint32>(Name.GetNumber());
}
