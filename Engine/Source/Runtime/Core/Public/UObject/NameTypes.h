#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Names built into the name table; only None is used. */
enum class EName : uint32
{
	None = 0,
};

inline constexpr EName NAME_None = EName::None;

/**
 * A case-insensitive identifier interned in a global, thread-safe table. Two names are equal when their texts are
 * equal ignoring ASCII case; each name keeps the spelling it was made from, as the editor's case-preserving names do,
 * so a property declared "OrgId" shows as "OrgId" even when "orgId" was interned first. Copying and comparing only
 * touch indices. The empty text and "None" (in any case) are the none name.
 */
class CORE_API FName
{
public:
	constexpr FName() : ComparisonIndex(0), DisplayIndex(0) {}
	constexpr FName(EName Name) : ComparisonIndex(static_cast<uint32>(Name)), DisplayIndex(static_cast<uint32>(Name)) {}
	FName(const TCHAR* Name);
	FName(const ANSICHAR* Name);
	explicit FName(const FString& Name);

	bool IsNone() const { return ComparisonIndex == 0; }

	/** The spelling this name was made from; "None" for the none name. */
	FString ToString() const;

	/** Equal texts ignoring case give equal indices; the index is stable for the life of the process. */
	uint32 GetComparisonIndex() const { return ComparisonIndex; }

	friend bool operator==(FName Lhs, FName Rhs) { return Lhs.ComparisonIndex == Rhs.ComparisonIndex; }

	/** Lexical order of the texts, ignoring ASCII case. */
	friend bool operator<(FName Lhs, FName Rhs) { return Lhs.Compare(Rhs) < 0; }
	int32 Compare(const FName& Other) const;

private:
	uint32 ComparisonIndex;
	uint32 DisplayIndex;
};

inline uint32 GetTypeHash(FName Name)
{
	return Name.GetComparisonIndex();
}
