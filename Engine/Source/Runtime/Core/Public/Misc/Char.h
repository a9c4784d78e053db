#pragma once

#include "CoreTypes.h"

#include <type_traits>

/**
 * Character classification and case mapping. Everything here is ASCII-only, like the engine's case folding:
 * characters outside 0-127 are neither letters, digits nor white space, and map to themselves.
 */
template <typename CharType> struct TChar
{
	static constexpr uint32 ToUnsigned(CharType Char)
	{
		return static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(Char));
	}

	static constexpr CharType ToUpper(CharType Char)
	{
		return IsLower(Char) ? static_cast<CharType>(ToUnsigned(Char) - ('a' - 'A')) : Char;
	}
	static constexpr CharType ToLower(CharType Char)
	{
		return IsUpper(Char) ? static_cast<CharType>(ToUnsigned(Char) + ('a' - 'A')) : Char;
	}
	static constexpr bool IsUpper(CharType Char) { return ToUnsigned(Char) - 'A' < 26u; }
	static constexpr bool IsLower(CharType Char) { return ToUnsigned(Char) - 'a' < 26u; }
	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char); }
	static constexpr bool IsDigit(CharType Char) { return ToUnsigned(Char) - '0' < 10u; }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static constexpr bool IsHexDigit(CharType Char)
	{
		return IsDigit(Char) || ToUnsigned(Char) - 'a' < 6u || ToUnsigned(Char) - 'A' < 6u;
	}
	static constexpr bool IsOctDigit(CharType Char) { return ToUnsigned(Char) - '0' < 8u; }
	static constexpr bool IsPunct(CharType Char)
	{
		const uint32 Code = ToUnsigned(Char);
		return Code > 32u && Code < 127u && !IsAlnum(Char);
	}
	/** Space, tab, line feed, vertical tab, form feed and carriage return. */
	static constexpr bool IsWhitespace(CharType Char)
	{
		const uint32 Code = ToUnsigned(Char);
		return Code == ' ' || (Code >= '\t' && Code <= '\r');
	}
	static constexpr bool IsLinebreak(CharType Char)
	{
		const uint32 Code = ToUnsigned(Char);
		return Code >= '\n' && Code <= '\r';
	}
	static constexpr int32 ConvertCharDigitToInt(CharType Char) { return static_cast<int32>(ToUnsigned(Char)) - '0'; }
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;
