#include "Serialization/JsonSerializer.h"

// RapidJSON asserts that a \u escape never yields a lone low surrogate, which hostile text can do; the builder
// refuses such strings itself, so debug builds must not abort where release builds carry on.
#define RAPIDJSON_ASSERT(Expression) static_cast<void>(0)
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
using FUtf16 = rapidjson::UTF16<char16_t>;

bool IsWellFormedUtf16(const char16_t* Text, rapidjson::SizeType Length)
{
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

/** strtod in the C locale, for the rare texts that from_chars reports out of range. */
double ParseDoubleInCLocale(const char* Text)
{
	static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return strtod_l(Text, nullptr, CLocale);
}

/**
 * Builds the value tree from RapidJSON's events, bounding the nesting depth. The values and names of every open
 * container wait on two shared stacks until it closes, so each object's map and each array is made at its final size
 * in one allocation instead of growing member by member.
 */
class FTreeBuilder : public rapidjson::BaseReaderHandler<FUtf16, FTreeBuilder>
{
public:
	using Ch = char16_t;

	bool Null() { return AddValue(MakeShared<FJsonValueNull>()); }
	bool Bool(bool bValue) { return AddValue(MakeShared<FJsonValueBoolean>(bValue)); }

	bool RawNumber(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		// The grammar is already checked, so the text is plain ASCII.
		NumberText.assign(Text, Text + Length);
		double Number = 0.0;
		const std::from_chars_result Result =
			std::from_chars(NumberText.data(), NumberText.data() + NumberText.size(), Number);
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Out of range is either an underflow, which strtod rounds to a zero or a subnormal, or an overflow.
			Number = ParseDoubleInCLocale(NumberText.c_str());
			if (std::isinf(Number))
			{
				return Fail(TEXT("Number too big to be stored in a double"));
			}
		}
		return AddValue(MakeShared<FJsonValueNumber>(Number));
	}

	bool String(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		if (!IsWellFormedUtf16(Text, Length))
		{
			return Fail(TEXT("Unpaired UTF-16 surrogate in a string"));
		}
		return AddValue(MakeShared<FJsonValueString>(FString(static_cast<int32>(Length), Text)));
	}

	bool Key(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		if (!IsWellFormedUtf16(Text, Length))
		{
			return Fail(TEXT("Unpaired UTF-16 surrogate in a name"));
		}
		Names.Emplace(static_cast<int32>(Length), Text);
		return true;
	}

	bool StartObject() { return Enter(); }

	bool EndObject(rapidjson::SizeType)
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
		return AddValue(MakeShared<FJsonValueObject>(MoveTemp(Object)));
	}

	bool StartArray() { return Enter(); }

	bool EndArray(rapidjson::SizeType)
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
		return AddValue(MakeShared<FJsonValueArray>(MoveTemp(Elements)));
	}

	TSharedPtr<FJsonValue> Root;
	/** Set when the builder stopped the parse; RapidJSON then only reports the termination. */
	const TCHAR* FailReason = nullptr;

private:
	/** Where an open container's values, and an object's names, begin on the stacks. */
	struct FOpenContainer
	{
		int32 FirstValue = 0;
		int32 FirstName = 0;
	};

	bool Enter()
	{
		if (Open.Num() >= FJsonSerializer::MaxNestingDepth)
		{
			return Fail(TEXT("Nesting too deep"));
		}
		Open.Add(FOpenContainer{Values.Num(), Names.Num()});
		return true;
	}

	bool AddValue(TSharedPtr<FJsonValue>&& Value)
	{
		if (Open.IsEmpty())
		{
			Root = MoveTemp(Value);
		}
		else
		{
			Values.Add(MoveTemp(Value));
		}
		return true;
	}

	bool Fail(const TCHAR* Reason)
	{
		FailReason = Reason;
		return false;
	}

	TArray<FOpenContainer> Open;
	TArray<TSharedPtr<FJsonValue>> Values;
	TArray<FString> Names;
	std::string NumberText;
};

/** Parses Text in place: decoded strings overwrite it, so the text is spent afterwards. */
bool Parse(FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError)
{
	// In-situ parsing hands strings and numbers over in place, so the reader never uses its own stack, whose first
	// push offsets a null pointer. The parse recurses once per open container, and the builder stops it at
	// MaxNestingDepth.
	constexpr unsigned ParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

	TCHAR EmptyText[] = {TEXT('\0')};
	const int32 Length = Text.Len();
	TCHAR* const Chars = Length > 0 ? Text.GetCharArray().GetData() : EmptyText;
	rapidjson::GenericInsituStringStream<FUtf16> Stream(Chars);
	FTreeBuilder Builder;
	rapidjson::GenericReader<FUtf16, FUtf16> Reader;
	const rapidjson::ParseResult Result = Reader.Parse<ParseFlags>(Stream, Builder);
	const size_t End = Stream.Tell();
	Text.Empty();

	FString Reason;
	size_t Offset = 0;
	if (!Result)
	{
		Reason = Builder.FailReason != nullptr ? FString(Builder.FailReason)
											   : FString(rapidjson::GetParseError_En(Result.Code()));
		Offset = Result.Offset();
	}
	else if (End != static_cast<size_t>(Length))
	{
		// RapidJSON stops at a null character; anything after one is trailing text.
		Reason = TEXT("The document root must not be followed by other values.");
		Offset = End;
	}
	else
	{
		OutError.Empty();
		OutValue = MoveTemp(Builder.Root);
		return true;
	}
	OutError = FString::Printf(TEXT("%s (at character %d)"), *Reason, static_cast<int32>(Offset));
	return false;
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
