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

/** Builds the value tree from RapidJSON's events, bounding the nesting depth. */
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
		Stack.Last().Name = FString(static_cast<int32>(Length), Text);
		return true;
	}

	bool StartObject()
	{
		if (!Enter())
		{
			return false;
		}
		Stack.Last().Object = MakeShared<FJsonObject>();
		return true;
	}

	bool EndObject(rapidjson::SizeType)
	{
		TSharedPtr<FJsonObject> Object = MoveTemp(Stack.Last().Object);
		Stack.Pop();
		return AddValue(MakeShared<FJsonValueObject>(MoveTemp(Object)));
	}

	bool StartArray() { return Enter(); }

	bool EndArray(rapidjson::SizeType)
	{
		TArray<TSharedPtr<FJsonValue>> Elements = MoveTemp(Stack.Last().Elements);
		Stack.Pop();
		return AddValue(MakeShared<FJsonValueArray>(MoveTemp(Elements)));
	}

	TSharedPtr<FJsonValue> Root;
	/** Set when the builder stopped the parse; RapidJSON then only reports the termination. */
	const TCHAR* FailReason = nullptr;

private:
	/** One open container: an object (with the name of its pending member) or an array. */
	struct FOpenContainer
	{
		TSharedPtr<FJsonObject> Object;
		FString Name;
		TArray<TSharedPtr<FJsonValue>> Elements;
	};

	bool Enter()
	{
		if (Stack.Num() >= FJsonSerializer::MaxNestingDepth)
		{
			return Fail(TEXT("Nesting too deep"));
		}
		Stack.AddDefaulted();
		return true;
	}

	bool AddValue(TSharedPtr<FJsonValue>&& Value)
	{
		if (Stack.IsEmpty())
		{
			Root = MoveTemp(Value);
		}
		else if (FOpenContainer& Container = Stack.Last(); Container.Object.IsValid())
		{
			// A repeated name replaces the earlier value in its place, as SetField does.
			Container.Object->Values.Add(MoveTemp(Container.Name), MoveTemp(Value));
		}
		else
		{
			Container.Elements.Add(MoveTemp(Value));
		}
		return true;
	}

	bool Fail(const TCHAR* Reason)
	{
		FailReason = Reason;
		return false;
	}

	TArray<FOpenContainer> Stack;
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
