#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Serialization/JsonTypes.h"
#include "Policies/PrettyJsonPrintPolicy.h"

class FJsonSerializer;

/**
 * Writes one JSON document into a string, laid out by PrintPolicy. FJsonSerializer drives it; the
 * layout decisions (commas, line breaks, indents, spaces) depend only on the last token written and
 * the kind of the enclosing container.
 */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
public:
	/**
	 * Hands the text written so far over to the output string, replacing what it held; later calls
	 * leave the output alone. True when the text is one complete document (or nothing at all).
	 */
	bool Close()
	{
		if (!bClosed)
		{
			bClosed = true;
			if (Stream.IsEmpty())
			{
				*OutString = FString();
			}
			else
			{
				Stream.Add(CharType('\0'));
				OutString->GetCharArray() = MoveTemp(Stream);
			}
		}
		return Stack.IsEmpty() && (PreviousTokenWritten == EJsonToken::None ||
									  PreviousTokenWritten == EJsonToken::CurlyClose ||
									  PreviousTokenWritten == EJsonToken::SquareClose);
	}

private:
	friend class FJsonSerializer;
	template <class, class>
	friend class TJsonWriterFactory;

	explicit TJsonWriter(FString* const InOutString)
		: OutString(InOutString)
	{
		check(OutString != nullptr);
	}

	void WriteObjectStart()
	{
		check(Stack.IsEmpty() || Stack.Last() == EJson::Array);
		WriteElementBreak();
		PrintPolicy::WriteChar(Stream, CharType('{'));
		Open(EJson::Object, EJsonToken::CurlyOpen);
	}

	void WriteObjectStart(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteChar(Stream, CharType('{'));
		Open(EJson::Object, EJsonToken::CurlyOpen);
	}

	void WriteObjectEnd()
	{
		check(!Stack.IsEmpty() && Stack.Last() == EJson::Object);
		--IndentLevel;
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteChar(Stream, CharType('}'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::CurlyClose;
	}

	void WriteArrayStart()
	{
		check(Stack.IsEmpty() || Stack.Last() == EJson::Array);
		WriteElementBreak();
		PrintPolicy::WriteChar(Stream, CharType('['));
		Open(EJson::Array, EJsonToken::SquareOpen);
	}

	void WriteArrayStart(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PrintPolicy::WriteChar(Stream, CharType('['));
		Open(EJson::Array, EJsonToken::SquareOpen);
	}

	void WriteArrayEnd()
	{
		check(!Stack.IsEmpty() && Stack.Last() == EJson::Array);
		--IndentLevel;
		if (EJsonToken_IsShortValue(PreviousTokenWritten))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (PreviousTokenWritten != EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
		PrintPolicy::WriteChar(Stream, CharType(']'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::SquareClose;
	}

	// Members of an object: the name, then the value on the same line.

	void WriteValue(const FString& Identifier, const FString& Value)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(const FString& Identifier, double Value)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(const FString& Identifier, bool Value)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteNull(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = WriteNullOnly();
	}

	// Elements of an array: a string always starts a new line; numbers, booleans and nulls share one.

	void WriteValue(const FString& Value)
	{
		check(!Stack.IsEmpty() && Stack.Last() == EJson::Array);
		WriteCommaIfNeeded();
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(double Value)
	{
		WriteShortElementBreak();
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteValue(bool Value)
	{
		WriteShortElementBreak();
		PreviousTokenWritten = WriteValueOnly(Value);
	}

	void WriteNull()
	{
		WriteShortElementBreak();
		PreviousTokenWritten = WriteNullOnly();
	}

	void Open(EJson Kind, EJsonToken Token)
	{
		++IndentLevel;
		Stack.Push(Kind);
		PreviousTokenWritten = Token;
	}

	void WriteCommaIfNeeded()
	{
		if (PreviousTokenWritten != EJsonToken::CurlyOpen && PreviousTokenWritten != EJsonToken::SquareOpen &&
			PreviousTokenWritten != EJsonToken::Identifier)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
	}

	/** Before an object or array that is an array element; the document's root starts the text. */
	void WriteElementBreak()
	{
		if (PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
	}

	void WriteShortElementBreak()
	{
		check(!Stack.IsEmpty() && Stack.Last() == EJson::Array);
		WriteCommaIfNeeded();
		if (PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten))
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else
		{
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
	}

	void WriteIdentifier(const FString& Identifier)
	{
		check(!Stack.IsEmpty() && Stack.Last() == EJson::Object);
		WriteCommaIfNeeded();
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		UE::Json::AppendQuotedString(Stream, Identifier);
		PrintPolicy::WriteChar(Stream, CharType(':'));
	}

	EJsonToken WriteValueOnly(const FString& Value)
	{
		UE::Json::AppendQuotedString(Stream, Value);
		return EJsonToken::String;
	}

	EJsonToken WriteValueOnly(double Value)
	{
		PrintPolicy::WriteDouble(Stream, Value);
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(bool Value)
	{
		PrintPolicy::WriteString(Stream, Value ? TEXT("true") : TEXT("false"));
		return Value ? EJsonToken::True : EJsonToken::False;
	}

	EJsonToken WriteNullOnly()
	{
		PrintPolicy::WriteString(Stream, TEXT("null"));
		return EJsonToken::Null;
	}

	FString* OutString;
	TArray<CharType> Stream;
	TArray<EJson> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	int32 IndentLevel = 0;
	bool bClosed = false;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	/** The writer fills *Stream when it is closed. */
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream)
	{
		return MakeShareable(new TJsonWriter<CharType, PrintPolicy>(Stream));
	}
};
