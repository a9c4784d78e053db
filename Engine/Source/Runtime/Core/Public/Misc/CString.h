#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

/** Whether a search or comparison tells upper from lower case (ASCII letters only). */
namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
} // namespace ESearchCase

/** Which end of a string a search starts from. */
namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
} // namespace ESearchDir

namespace UE::Core::Private
{
// Number parsing is shared by both character types and lives out of line (it calls the C library).
template <typename CharType> CORE_API int64 ParseInteger(const CharType* Str, int64 Min, int64 Max);
template <typename CharType> CORE_API int64 ParseIntegerBase(const CharType* Start, CharType** End, int32 Base);
template <typename CharType> CORE_API double ParseDouble(const CharType* Str);
} // namespace UE::Core::Private

/** C-string helpers over null-terminated character arrays. Number parsing always uses the C locale. */
template <typename T> struct TCString
{
	using CharType = T;

	static int32 Strlen(const CharType* String)
	{
		int32 Length = 0;
		if (String)
		{
			while (String[Length])
			{
				++Length;
			}
		}
		return Length;
	}

	static int32 Strcmp(const CharType* String1, const CharType* String2)
	{
		for (;; ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToUnsigned(*String1);
			const uint32 C2 = TChar<CharType>::ToUnsigned(*String2);
			if (C1 != C2 || C1 == 0)
			{
				return C1 < C2 ? -1 : (C1 > C2 ? 1 : 0);
			}
		}
	}

	static int32 Strncmp(const CharType* String1, const CharType* String2, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToUnsigned(*String1);
			const uint32 C2 = TChar<CharType>::ToUnsigned(*String2);
			if (C1 != C2 || C1 == 0)
			{
				return C1 < C2 ? -1 : (C1 > C2 ? 1 : 0);
			}
		}
		return 0;
	}

	/** Compares with ASCII letters folded to upper case, like the engine (so '_' sorts after letters). */
	static int32 Stricmp(const CharType* String1, const CharType* String2)
	{
		for (;; ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToUnsigned(TChar<CharType>::ToUpper(*String1));
			const uint32 C2 = TChar<CharType>::ToUnsigned(TChar<CharType>::ToUpper(*String2));
			if (C1 != C2 || C1 == 0)
			{
				return C1 < C2 ? -1 : (C1 > C2 ? 1 : 0);
			}
		}
	}

	static int32 Strnicmp(const CharType* String1, const CharType* String2, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToUnsigned(TChar<CharType>::ToUpper(*String1));
			const uint32 C2 = TChar<CharType>::ToUnsigned(TChar<CharType>::ToUpper(*String2));
			if (C1 != C2 || C1 == 0)
			{
				return C1 < C2 ? -1 : (C1 > C2 ? 1 : 0);
			}
		}
		return 0;
	}

	/** First occurrence of Find in String (case-sensitive); an empty Find matches at the start. */
	static const CharType* Strstr(const CharType* String, const CharType* Find)
	{
		if (!String || !Find)
		{
			return nullptr;
		}
		const int32 FindLength = Strlen(Find);
		for (; *String; ++String)
		{
			if (Strncmp(String, Find, FindLength) == 0)
			{
				return String;
			}
		}
		return FindLength == 0 ? String : nullptr;
	}
	static CharType* Strstr(CharType* String, const CharType* Find)
	{
		return const_cast<CharType*>(Strstr(const_cast<const CharType*>(String), Find));
	}

	/** Like Strstr, ignoring ASCII case. */
	static const CharType* Stristr(const CharType* String, const CharType* Find)
	{
		if (!String || !Find)
		{
			return nullptr;
		}
		const int32 FindLength = Strlen(Find);
		for (; *String; ++String)
		{
			if (Strnicmp(String, Find, FindLength) == 0)
			{
				return String;
			}
		}
		return FindLength == 0 ? String : nullptr;
	}
	static CharType* Stristr(CharType* String, const CharType* Find)
	{
		return const_cast<CharType*>(Stristr(const_cast<const CharType*>(String), Find));
	}

	static const CharType* Strchr(const CharType* String, CharType Char)
	{
		for (;; ++String)
		{
			if (*String == Char)
			{
				return String;
			}
			if (*String == 0)
			{
				return nullptr;
			}
		}
	}

	static const CharType* Strrchr(const CharType* String, CharType Char)
	{
		const CharType* Last = nullptr;
		for (;; ++String)
		{
			if (*String == Char)
			{
				Last = String;
			}
			if (*String == 0)
			{
				return Last;
			}
		}
	}

	/**
	 * Leading white space, an optional sign, then the longest run of decimal digits; 0 when there are no digits.
	 * A value outside int32 saturates at the nearest limit.
	 */
	static int32 Atoi(const CharType* String)
	{
		return static_cast<int32>(UE::Core::Private::ParseInteger(String, INT32_MIN, INT32_MAX));
	}

	/** Atoi for 64-bit values; saturates at the int64 limits. */
	static int64 Atoi64(const CharType* String)
	{
		return UE::Core::Private::ParseInteger(String, INT64_MIN, INT64_MAX);
	}

	/** strtod in the C locale: the longest prefix that reads as a number, 0 when none; overflow gives +-infinity. */
	static double Atod(const CharType* String) { return UE::Core::Private::ParseDouble(String); }
	static float Atof(const CharType* String) { return static_cast<float>(Atod(String)); }

	/** strtol in the C locale: Base 0 detects 0x and 0 prefixes; End receives the first unread character. */
	static int32 Strtoi(const CharType* Start, CharType** End, int32 Base)
	{
		const int64 Value = UE::Core::Private::ParseIntegerBase(Start, End, Base);
		return static_cast<int32>(Value < INT32_MIN ? INT32_MIN : (Value > INT32_MAX ? INT32_MAX : Value));
	}
	static int64 Strtoi64(const CharType* Start, CharType** End, int32 Base)
	{
		return UE::Core::Private::ParseIntegerBase(Start, End, Base);
	}

	/** An optional sign, then digits with at most one '.'; the engine's rule, so "-" and "." count as numeric. */
	static bool IsNumeric(const CharType* String)
	{
		if (*String == '-' || *String == '+')
		{
			++String;
		}
		bool bHasDot = false;
		for (; *String; ++String)
		{
			if (*String == '.')
			{
				if (bHasDot)
				{
					return false;
				}
				bHasDot = true;
			}
			else if (!TChar<CharType>::IsDigit(*String))
			{
				return false;
			}
		}
		return true;
	}
};

using FCString = TCString<TCHAR>;
using FCStringAnsi = TCString<ANSICHAR>;
