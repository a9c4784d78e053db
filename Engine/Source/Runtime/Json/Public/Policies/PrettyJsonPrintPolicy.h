#pragma once

#include "Policies/JsonPrintPolicy.h"

/** Line breaks are CR LF and each nesting level is one TAB, on every platform. */
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(TArray<CharType>& Stream)
	{
		Stream.Add(CharType('\r'));
		Stream.Add(CharType('\n'));
	}

	static void WriteTabs(TArray<CharType>& Stream, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Stream.Add(CharType('\t'));
		}
	}

	static void WriteSpace(TArray<CharType>& Stream) { Stream.Add(CharType(' ')); }
};
