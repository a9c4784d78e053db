/*
 * Appends the JSON spelling of a double, and of a quoted and escaped string, to a TCHAR buffer.
 */
#include "Policies/JsonPrintPolicy.h"

#include <charconv>

namespace
{
template <int32 Size>
void AppendLiteral(TArray<TCHAR>& Out, const TCHAR (&Literal)[Size])
{
	// Size counts the literal's terminating null, which is left out.
	Out.Append(Literal, Size - 1);
}
} // namespace

namespace UE::Json
{
void AppendDouble(TArray<TCHAR>& Out, double Value)
{
	// to_chars with a precision formats as printf does in the C locale, so a comma-decimal locale cannot leak in.
	char Buffer[64];
	// Seventeen significant digits let any double read back unchanged; 0.1 prints as
	// 0.10000000000000001.
	const std::to_chars_result Result =
		std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::general, 17);
	for (const char* Char = Buffer; Char != Result.ptr; ++Char)
	{
		Out.Add(static_cast<TCHAR>(*Char));
	}
}

void AppendQuotedString(TArray<TCHAR>& Out, const FString& Text)
{
	static constexpr char HexDigits[] = "0123456789abcdef";

	Out.Add(TEXT('"'));
	const TCHAR* Chars = *Text;
	const int32 Length = Text.Len();
	int32 RunStart = 0;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		const TCHAR Char = Chars[Index];
		// Only control characters, the quote and the backslash need escaping. Every other
		// character, non-ASCII included, joins the current run, which is copied in one Append when
		// an escape or the end is reached.
		if (Char >= 0x20 && Char != TEXT('"') && Char != TEXT('\\'))
		{
			continue;
		}
		Out.Append(Chars + RunStart, Index - RunStart);
		RunStart = Index + 1;
		switch (Char)
		{
			case TEXT('"'):
				AppendLiteral(Out, TEXT("\\\""));
				break;
			case TEXT('\\'):
				AppendLiteral(Out, TEXT("\\\\"));
				break;
			case TEXT('\b'):
				AppendLiteral(Out, TEXT("\\b"));
				break;
			case TEXT('\t'):
				AppendLiteral(Out, TEXT("\\t"));
				break;
			case TEXT('\n'):
				AppendLiteral(Out, TEXT("\\n"));
				break;
			case TEXT('\f'):
				AppendLiteral(Out, TEXT("\\f"));
				break;
			case TEXT('\r'):
				AppendLiteral(Out, TEXT("\\r"));
				break;
			default:
			{
				const TCHAR Escape[] = {TEXT('\\'), TEXT('u'), TEXT('0'), TEXT('0'),
					static_cast<TCHAR>(HexDigits[(Char >> 4) & 0xF]), static_cast<TCHAR>(HexDigits[Char & 0xF])};
				Out.Append(Escape, 6);
				break;
			}
		}
	}
	// Flushes the last run; for an empty string nothing lies between the two quotes.
	Out.Append(Chars + RunStart, Length - RunStart);
	Out.Add(TEXT('"'));
}
} // namespace UE::Json
