#include "Serialization/JsonSerializer.h"

#include "Serialization/JsonTextParser.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace UE::Json::Private
{
bool IsWellFormedUtf16(const TCHAR* Text, rapidjson::SizeType Length)
{
	// Most strings hold no surrogate at all, which a scan without an early exit, that the compiler vectorizes, shows
	// fast.
	uint32 Surrogates = 0;
	for (rapidjson::SizeType Index = 0; Index < Length; ++Index)
	{
		Surrogates |= (Text[Index] & 0xF800u) == 0xD800u;
	}
	if (Surrogates == 0)
	{
		return true;
	}
	for (rapidjson::SizeType Index = 0; Index < Length; ++Index)
	{
		const char16_t Unit = Text[Index];
		if (Unit < 0xD800 || Unit > 0xDFFF)
		{
			continue;
		}
		if (Unit > 0xDBFF || Index + 1 == Length || Text[Index + 1] < 0xDC00 || Text[Index + 1] > 0xDFFF)
		{
			return false;
		}
		++Index;
	}
	return true;
}

namespace
{
/** strtod in the C locale, for the rare texts that from_chars reports out of range. */
double ParseDoubleInCLocale(const char* Text)
{
	static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return strtod_l(Text, nullptr, CLocale);
}
} // namespace

bool ConvertNumberText(const TCHAR* Text, rapidjson::SizeType Length, std::string& Scratch, double& OutNumber)
{
	// The grammar is already checked, so the text is plain ASCII.
	Scratch.assign(Text, Text + Length);
	OutNumber = 0.0;
	const std::from_chars_result Result = std::from_chars(Scratch.data(), Scratch.data() + Scratch.size(), OutNumber);
	if (Result.ec == std::errc::result_out_of_range)
	{
		// Out of range is either an underflow, which strtod rounds to a zero or a subnormal, or an overflow.
		OutNumber = ParseDoubleInCLocale(Scratch.c_str());
		return !std::isinf(OutNumber);
	}
	return true;
}

FString DescribeParseFailure(const FString& Reason, size_t Offset)
{
	return FString::Printf(TEXT("%s (at character %d)"), *Reason, static_cast<int32>(Offset));
}
} // namespace UE::Json::Private

namespace
{
/**
 * Builds the value tree from the checked events. The values and names of every open container wait on two shared
 * stacks until it closes, so each object's map and each array is made at its final size in one allocation instead of
 * growing member by member.
 */
class FTreeBuilder
{
public:
	void Null() { AddValue(MakeShared<FJsonValueNull>()); }
	void Bool(bool bValue) { AddValue(MakeShared<FJsonValueBoolean>(bValue)); }
	void Number(double Value) { AddValue(MakeShared<FJsonValueNumber>(Value)); }
	void String(const TCHAR* Text, int32 Length) { AddValue(MakeShared<FJsonValueString>(FString(Length, Text))); }
	void Key(const TCHAR* Text, int32 Length) { Names.Emplace(Length, Text); }

	void StartObject() { Open.Add(FOpenContainer{Values.Num(), Names.Num()}); }

	void EndObject()
	{
		const FOpenContainer Container = Open.Pop(false);
		const int32 Count = Values.Num() - Container.FirstValue;
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->Values.Reserve(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// A repeated name replaces the earlier value in its place, as SetField does.
			Object->Values.Add(MoveTemp(Names[Container.FirstName + Index]),
							   MoveTemp(Values[Container.FirstValue + Index]));
		}
		Names.SetNum(Container.FirstName, false);
		Values.SetNum(Container.FirstValue, false);
		AddValue(MakeShared<FJsonValueObject>(MoveTemp(Object)));
	}

	void StartArray() { Open.Add(FOpenContainer{Values.Num(), Names.Num()}); }

	void EndArray()
	{
		const FOpenContainer Container = Open.Pop(false);
		const int32 Count = Values.Num() - Container.FirstValue;
		TArray<TSharedPtr<FJsonValue>> Elements;
		Elements.Reserve(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Elements.Add(MoveTemp(Values[Container.FirstValue + Index]));
		}
		Values.SetNum(Container.FirstValue, false);
		AddValue(MakeShared<FJsonValueArray>(MoveTemp(Elements)));
	}

	TSharedPtr<FJsonValue> Root;

private:
	/** Where an open container's values, and an object's names, begin on the stacks. */
	struct FOpenContainer
	{
		int32 FirstValue = 0;
		int32 FirstName = 0;
	};

	void AddValue(TSharedPtr<FJsonValue>&& Value)
	{
		if (Open.IsEmpty())
		{
			Root = MoveTemp(Value);
		}
		else
		{
			Values.Add(MoveTemp(Value));
		}
	}

	TArray<FOpenContainer> Open;
	TArray<TSharedPtr<FJsonValue>> Values;
	TArray<FString> Names;
};

/** Parses Text in place: decoded strings overwrite it, so the text is spent afterwards. */
bool Parse(FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError)
{
	FTreeBuilder Builder;
	const bool bParsed = UE::Json::Private::ParseInPlace(Text, Builder, OutError);
	Text.Empty();
	if (bParsed)
	{
		OutValue = MoveTemp(Builder.Root);
	}
	return bParsed;
}
} // namespace

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue)
{
	return Parse(Reader->Text, OutValue, Reader->ErrorMessage);
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
	TSharedPtr<FJsonValue> Value;
	if (!Parse(Reader->Text, Value, Reader->ErrorMessage))
	{
		return false;
	}
	if (Value->Type != EJson::Object)
	{
		Reader->ErrorMessage = TEXT("The JSON value is not an object.");
		return false;
	}
	OutObject = Value->AsObject();
	return true;
}
