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

	uint32 FindOrAdd(const TCHAR* Text, int32 Len)
	{
		if (Len == 0)
		{
			return 0;
		}
		std::u16string Key(Text, static_cast<SIZE_T>(Len));
		for (char16_t& Char : Key)
		{
			Char = FChar::ToUpper(Char);
		}
		{
			std::shared_lock Lock(Mutex);
			const auto Found = Indices.find(Key);
			if (Found != Indices.end())
			{
				return Found->second;
			}
		}
		std::unique_lock Lock(Mutex);
		const auto [Where, bInserted] = Indices.try_emplace(std::move(Key), static_cast<uint32>(Entries.size()));
		if (bInserted)
		{
			Entries.emplace_back(Len, Text);
		}
		return Where->second;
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
		Entries.emplace_back(TEXT("None"));
	}

	mutable std::shared_mutex Mutex;
	std::unordered_map<std::u16string, uint32> Indices;
	std::vector<FString> Entries;
};
} // namespace

FName::FName(const TCHAR* Name) : Index(Name ? FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name)) : 0) {}

FName::FName(const ANSICHAR* Name) : FName(FString(Name)) {}

FName::FName(const FString& Name) : Index(FNameTable::Get().FindOrAdd(*Name, Name.Len())) {}

FString FName::ToString() const
{
	return FNameTable::Get().GetText(Index);
}

int32 FName::Compare(const FName& Other) const
{
	return Index == Other.Index ? 0 : ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}
