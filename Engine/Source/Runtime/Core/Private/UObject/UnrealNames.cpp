#include "UObject/NameTypes.h"

#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
class FNameTable
{
public:
	static FNameTable& Get()
	{
		// Never destroyed: names may still be read by threads that log while the process exits.
		static FNameTable* const Table = new FNameTable();
		return *Table;
	}

	struct FIndices
	{
		uint32 Comparison;
		uint32 Display;
	};

	/** Every spelling gets its own display entry; spellings equal ignoring case share the comparison index. */
	FIndices FindOrAdd(const TCHAR* Text, int32 Len)
	{
		if (Len == 0)
		{
			return {0, 0};
		}
		std::u16string Exact(Text, static_cast<SIZE_T>(Len));
		{
			std::shared_lock Lock(Mutex);
			const auto Found = DisplayIndices.find(Exact);
			if (Found != DisplayIndices.end())
			{
				return {ComparisonOf[Found->second], Found->second};
			}
		}
		std::u16string Folded = Exact;
		for (char16_t& Char : Folded)
		{
			Char = FChar::ToUpper(Char);
		}
		const SIZE_T TextBytes = static_cast<SIZE_T>(Len) * sizeof(TCHAR);
		std::unique_lock Lock(Mutex);
		const uint32 NewIndex = static_cast<uint32>(Entries.size());
		const auto [Folding, bNewComparison] = Indices.try_emplace(std::move(Folded), NewIndex);
		const uint32 Comparison = Folding->second;
		const auto [Where, bInserted] = DisplayIndices.try_emplace(std::move(Exact), NewIndex);
		if (bInserted)
		{
			Entries.emplace_back(Len, Text);
			ComparisonOf.push_back(Comparison);
			// The exact key, the entry's own copy and three indices; a new comparison adds its folded key.
			MemorySize += 2 * TextBytes + 3 * sizeof(uint32) + (bNewComparison ? TextBytes : 0);
		}
		return {ComparisonOf[Where->second], Where->second};
	}

	SIZE_T GetMemorySize() const
	{
		std::shared_lock Lock(Mutex);
		return MemorySize;
	}

	FString GetText(uint32 Index) const
	{
		std::shared_lock Lock(Mutex);
		return Entries[Index];
	}

private:
	FNameTable()
	{
		Indices.emplace(u"NONE", 0);
		DisplayIndices.emplace(u"None", 0);
		Entries.emplace_back(TEXT("None"));
		ComparisonOf.push_back(0);
	}

	mutable std::shared_mutex Mutex;
	std::unordered_map<std::u16string, uint32> Indices;		   // upper-cased text -> comparison index
	std::unordered_map<std::u16string, uint32> DisplayIndices; // exact text -> display index
	std::vector<FString> Entries;							   // by display index
	std::vector<uint32> ComparisonOf;						   // display index -> comparison index
	SIZE_T MemorySize = 0;
};

/**
 * The length of Text's plain part, and its internal number: a trailing "_N" splits off when N is a decimal number
 * without leading zeros below MAX_int32 and something stands before the underscore.
 */
int32 SplitNumber(const TCHAR* Text, int32 Len, uint32& OutNumber)
{
	OutNumber = NAME_NO_NUMBER_INTERNAL;
	int32 Digits = 0;
	while (Digits < Len && Text[Len - 1 - Digits] >= TEXT('0') && Text[Len - 1 - Digits] <= TEXT('9'))
	{
		++Digits;
	}
	const int32 Underscore = Len - Digits - 1;
	constexpr int32 MaxDigits = 10;
	if (Digits == 0 || Digits > MaxDigits || Underscore < 1 || Text[Underscore] != TEXT('_') ||
		(Digits > 1 && Text[Underscore + 1] == TEXT('0')))
	{
		return Len;
	}
	int64 Value = 0;
	for (int32 Index = Underscore + 1; Index < Len; ++Index)
	{
		Value = Value * 10 + (Text[Index] - TEXT('0'));
	}
	if (Value >= std::numeric_limits<int32>::max())
	{
		return Len;
	}
	OutNumber = static_cast<uint32>(NAME_EXTERNAL_TO_INTERNAL(Value));
	return Underscore;
}
} // namespace

void FName::Init(const TCHAR* Text, int32 Len)
{
	const int32 PlainLen = SplitNumber(Text, Len, Number);
	const auto [Comparison, Display] = FNameTable::Get().FindOrAdd(Text, PlainLen);
	ComparisonIndex = Comparison;
	DisplayIndex = Display;
}

FName::FName(const TCHAR* Name) : FName()
{
	if (Name)
	{
		Init(Name, FCString::Strlen(Name));
	}
}

FName::FName(const ANSICHAR* Name) : FName(FString(Name)) {}

FName::FName(const FString& Name) : FName()
{
	Init(*Name, Name.Len());
}

FString FName::GetPlainNameString() const
{
	return IsNone() ? FString(TEXT("None")) : FNameTable::Get().GetText(DisplayIndex);
}

FString FName::ToString() const
{
	if (IsNone())
	{
		return FString(TEXT("None"));
	}
	FString Text = GetPlainNameString();
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Text += TEXT("_");
		Text += FString::FromInt(NAME_INTERNAL_TO_EXTERNAL(static_cast<int32>(Number)));
	}
	return Text;
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex == Other.ComparisonIndex)
	{
		return Number == Other.Number ? 0 : (Number < Other.Number ? -1 : 1);
	}
	return GetPlainNameString().Compare(Other.GetPlainNameString(), ESearchCase::IgnoreCase);
}

uint32 FName::GetNameTableMemorySize()
{
	return static_cast<uint32>(FNameTable::Get().GetMemorySize());
}
