#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"

#include <type_traits>

namespace UE::Json
{
/** Appends Value as printf's "%.17g" writes it in the C locale, whatever the process locale is. */
JSON_API void AppendDouble(TArray<TCHAR>& Out, double Value);

/**
 * Appends Text between double quotes: '"' and '\' get a backslash, BS TAB LF FF CR become \b \t \n \f \r,
 * other characters below 0x20 become \u and four lower-case hex digits; everything else, '/' and
 * non-ASCII included, is copied unchanged.
 */
JSON_API void AppendQuotedString(TArray<TCHAR>& Out, const FString& Text);
} // namespace UE::Json

/** What every print policy writes the same way: characters, text and numbers, into the writer's buffer. */
template <class CharType>
struct TJsonPrintPolicy
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is written as TCHAR text only");

	static void WriteChar(TArray<CharType>& Stream, CharType Char) { Stream.Add(Char); }
	static void WriteString(TArray<CharType>& Stream, const TCHAR* String)
	{
		Stream.Append(String, FCString::Strlen(String));
	}
	static void WriteDouble(TArray<CharType>& Stream, double Value) { UE::Json::AppendDouble(Stream, Value); }
};
