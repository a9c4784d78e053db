#pragma once

#include "Policies/JsonPrintPolicy.h"

/** No line breaks, indents or spaces between tokens. */
template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(TArray<CharType>&) {}
	static void WriteTabs(TArray<CharType>&, int32) {}
	static void WriteSpace(TArray<CharType>&) {}
};
