#include "Misc/CString.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
// The process locale may use a decimal comma; numbers in engine text never do.
locale_t GetCLocale()
{
	static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return CLocale;
}

bool IsNumberChar(uint32 Code)
{
	return (Code >= '0' && Code <= '9') || (Code >= 'a' && Code <= 'z') || (Code >= 'A' && Code <= 'Z') ||
		   Code == '+' || Code == '-' || Code == '.' || Code == '_' || Code == '(' || Code == ')';
}

// The C library reads narrow text: copy the leading white space and the run of characters a number can be made of.
// Offsets in the copy equal offsets in the source.
template <typename CharType> std::string NarrowNumberPrefix(const CharType* Str)
{
	std::string Narrow;
	const CharType* Cursor = Str;
	while (TChar<CharType>::IsWhitespace(*Cursor))
	{
		Narrow.push_back(static_cast<char>(*Cursor++));
	}
	while (IsNumberChar(TChar<CharType>::ToUnsigned(*Cursor)))
	{
		Narrow.push_back(static_cast<char>(*Cursor++));
	}
	return Narrow;
}

template <typename CharType> int64 StrToInt64(const CharType* Start, CharType** End, int32 Base)
{
	const std::string Narrow = NarrowNumberPrefix(Start);
	char* NarrowEnd = nullptr;
	const long long Value = strtoll_l(Narrow.c_str(), &NarrowEnd, Base, GetCLocale());
	if (End)
	{
		*End = const_cast<CharType*>(Start) + (NarrowEnd - Narrow.c_str());
	}
	return static_cast<int64>(Value);
}
} // namespace

namespace UE::Core::Private
{
template <typename CharType> int64 ParseInteger(const CharType* Str, int64 Min, int64 Max)
{
	if (!Str)
	{
		return 0;
	}
	const int64 Value = StrToInt64(Str, static_cast<CharType**>(nullptr), 10);
	return Value < Min ? Min : (Value > Max ? Max : Value);
}

template <typename CharType> int64 ParseIntegerBase(const CharType* Start, CharType** End, int32 Base)
{
	if (!Start)
	{
		if (End)
		{
			*End = nullptr;
		}
		return 0;
	}
	return StrToInt64(Start, End, Base);
}

template <typename CharType> double ParseDouble(const CharType* Str)
{
	if (!Str)
	{
		return 0.0;
	}
	const std::string Narrow = NarrowNumberPrefix(Str);
	return strtod_l(Narrow.c_str(), nullptr, GetCLocale());
}

template CORE_API int64 ParseInteger<ANSICHAR>(const ANSICHAR*, int64, int64);
template CORE_API int64 ParseInteger<TCHAR>(const TCHAR*, int64, int64);
template CORE_API int64 ParseIntegerBase<ANSICHAR>(const ANSICHAR*, ANSICHAR**, int32);
template CORE_API int64 ParseIntegerBase<TCHAR>(const TCHAR*, TCHAR**, int32);
template CORE_API double ParseDouble<ANSICHAR>(const ANSICHAR*);
template CORE_API double ParseDouble<TCHAR>(const TCHAR*);
} // namespace UE::Core::Private
