#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonSerializer.h"

// RapidJSON asserts that a \u escape never yields a lone low surrogate, which hostile text can do; the parser
// refuses such strings itself, so debug builds must not abort where release builds carry on.
#define RAPIDJSON_ASSERT(Expression) static_cast<void>(0)
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <string>

namespace UE::Json::Private
{
using FUtf16 = rapidjson::UTF16<char16_t>;

bool IsWellFormedUtf16(const TCHAR* Text, rapidjson::SizeType Length);

/** The number that Text spells, correctly rounded; false when it lies beyond the double range. */
bool ConvertNumberText(const TCHAR* Text, rapidjson::SizeType Length, std::string& Scratch, double& OutNumber);

/**
 * RapidJSON's events with the checks its grammar leaves out (nesting depth, unpaired surrogates, numbers beyond the
 * double range), which the engine's reader refuses as well. Checked values go to Sink:
 * Null(), Bool(bool), Number(double), String(Text, Length), Key(Text, Length), StartObject(), EndObject(),
 * StartArray(), EndArray(). Strings point into the text being parsed.
 */
template <typename SinkType>
class TCheckedJsonEvents : public rapidjson::BaseReaderHandler<FUtf16, TCheckedJsonEvents<SinkType>>
{
public:
	using Ch = char16_t;

	explicit TCheckedJsonEvents(SinkType& InSink) : Sink(InSink) {}

	bool Null()
	{
		Sink.Null();
		return true;
	}

	bool Bool(bool bValue)
	{
		Sink.Bool(bValue);
		return true;
	}

	bool RawNumber(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		double Number = 0.0;
		if (!ConvertNumberText(Text, Length, NumberText, Number))
		{
			return Fail(TEXT("Number too big to be stored in a double"));
		}
		Sink.Number(Number);
		return true;
	}

	bool String(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		if (!IsWellFormedUtf16(Text, Length))
		{
			return Fail(TEXT("Unpaired UTF-16 surrogate in a string"));
		}
		Sink.String(Text, static_cast<int32>(Length));
		return true;
	}

	bool Key(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		if (!IsWellFormedUtf16(Text, Length))
		{
			return Fail(TEXT("Unpaired UTF-16 surrogate in a name"));
		}
		Sink.Key(Text, static_cast<int32>(Length));
		return true;
	}

	bool StartObject() { return Enter(&SinkType::StartObject); }
	bool EndObject(rapidjson::SizeType) { return Leave(&SinkType::EndObject); }
	bool StartArray() { return Enter(&SinkType::StartArray); }
	bool EndArray(rapidjson::SizeType) { return Leave(&SinkType::EndArray); }

	/** Set when the checks stopped the parse; RapidJSON then only reports the termination. */
	const TCHAR* FailReason = nullptr;

private:
	bool Enter(void (SinkType::*Open)())
	{
		if (Depth >= FJsonSerializer::MaxNestingDepth)
		{
			return Fail(TEXT("Nesting too deep"));
		}
		++Depth;
		(Sink.*Open)();
		return true;
	}

	bool Leave(void (SinkType::*Close)())
	{
		--Depth;
		(Sink.*Close)();
		return true;
	}

	bool Fail(const TCHAR* Reason)
	{
		FailReason = Reason;
		return false;
	}

	SinkType& Sink;
	int32 Depth = 0;
	std::string NumberText;
};

/** Why a parse failed and where, in the reader's words. */
FString DescribeParseFailure(const FString& Reason, size_t Offset);

/**
 * Parses Text in place into Sink: decoded strings overwrite the text, which the caller then keeps as long as the
 * sink's strings are read. Exactly one JSON value with nothing after it but whitespace; on failure OutError says why.
 */
template <typename SinkType> bool ParseInPlace(FString& Text, SinkType& Sink, FString& OutError)
{
	// In-situ parsing hands strings and numbers over in place, so the reader never uses its own stack, whose first
	// push offsets a null pointer. The parse recurses once per open container, and the checks stop it at
	// FJsonSerializer::MaxNestingDepth.
	constexpr unsigned ParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

	TCHAR EmptyText[] = {TEXT('\0')};
	const int32 Length = Text.Len();
	TCHAR* const Chars = Length > 0 ? Text.GetCharArray().GetData() : EmptyText;
	rapidjson::GenericInsituStringStream<FUtf16> Stream(Chars);
	TCheckedJsonEvents<SinkType> Events(Sink);
	rapidjson::GenericReader<FUtf16, FUtf16> Reader;
	const rapidjson::ParseResult Result = Reader.Parse<ParseFlags>(Stream, Events);
	const size_t End = Stream.Tell();

	if (!Result)
	{
		OutError =
			DescribeParseFailure(Events.FailReason != nullptr ? FString(Events.FailReason)
															  : FString(rapidjson::GetParseError_En(Result.Code())),
								 Result.Offset());
		return false;
	}
	if (End != static_cast<size_t>(Length))
	{
		// RapidJSON stops at a null character; anything after one is trailing text.
		OutError = DescribeParseFailure(TEXT("The document root must not be followed by other values."), End);
		return false;
	}
	OutError.Empty();
	return true;
}
} // namespace UE::Json::Private
