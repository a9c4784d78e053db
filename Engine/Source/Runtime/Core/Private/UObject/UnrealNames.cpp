#include "UObject/NameTypes.h"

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
		std::unique_lock Lock(Mutex);
		const uint32 NewIndex = static_cast<uint32>(Entries.size());
		const uint32 Comparison = Indices.try_emplace(std::move(Folded), NewIndex).first->second;
		const auto [Where, bInserted] = DisplayIndices.try_emplace(std::move(Exact), NewIndex);
		if (bInserted)
		{
			Entries.emplace_back(Len, Text);
			ComparisonOf.push_back(Comparison);
		}
		return {ComparisonOf[Where->second], Where->second};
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
	std::unordered_map<std::u16string, uint32> Indices; // upper-cased text -> comparison index
	std::unordered_map<std::u16string, uint32> DisplayIndices; // exact text -> display index
	std::vector<FString> Entries; // by display index
	std::vector<uint32> ComparisonOf; // display index -> comparison index
};
} // namespace

FName::FName(const TCHAR* Name) : FName()
{
	if (Name)
	{
		const auto [Comparison, Display] = FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name));
		ComparisonIndex = Comparison;
		DisplayIndex = Display;
	}
}

FName::FName(const ANSICHAR* Name) : FName(FString(Name)) {}

FName::FName(const FString& Name) : FName()
{
	const auto [Comparison, Display] = FNameTable::Get().FindOrAdd(*Name, Name.Len());
	ComparisonIndex = Comparison;
	DisplayIndex = Display;
}

FString FName::ToString() const
{
	return IsNone() ? FString(TEXT("None")) : FNameTable::Get().GetText(DisplayIndex);
}

int32 FName::Compare(const FName& Other) const
{
	return ComparisonIndex == Other.ComparisonIndex ? 0 : ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}
