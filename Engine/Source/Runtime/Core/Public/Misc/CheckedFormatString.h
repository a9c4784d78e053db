#pragma once

// printf-style format strings whose argument types are checked at compile time, like std::format_string:
// a literal is parsed by a consteval constructor, and a mismatch (an FString or a char* for %s, a double
// for %d, a missing argument) stops the build at the call. Kept free of FString so AssertionMacros.h can use it.

#include "HAL/Platform.h"

#include <initializer_list>
#include <type_traits>

namespace UE::Core
{
/** One formatting argument with its type erased to what the formatter needs. */
struct FFormatArg
{
	enum class EKind : uint8
	{
		SignedInt,
		UnsignedInt,
		Float,
		String,
		Pointer,
	};

	template <typename T> FFormatArg(T Value)
	{
		using U = std::remove_cv_t<T>;
		if constexpr (std::is_same_v<U, const TCHAR*> || std::is_same_v<U, TCHAR*>)
		{
			Kind = EKind::String;
			String = Value;
		}
		else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
		{
			Kind = EKind::Pointer;
			Pointer = Value;
		}
		else if constexpr (std::is_floating_point_v<U>)
		{
			Kind = EKind::Float;
			Float = static_cast<double>(Value);
		}
		else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
		{
			Kind = EKind::SignedInt;
			Int = static_cast<int64>(Value);
		}
		else if constexpr (std::is_integral_v<U>)
		{
			Kind = EKind::UnsignedInt;
			UInt = static_cast<uint64>(Value);
		}
		else
		{
			static_assert(std::is_enum_v<U>, "Type cannot be formatted");
			if constexpr (std::is_signed_v<std::underlying_type_t<U>>)
			{
				Kind = EKind::SignedInt;
				Int = static_cast<int64>(Value);
			}
			else
			{
				Kind = EKind::UnsignedInt;
				UInt = static_cast<uint64>(Value);
			}
		}
	}

	EKind Kind;
	union
	{
		int64 Int;
		uint64 UInt;
		double Float;
		const TCHAR* String;
		const void* Pointer;
	};
};

namespace Private
{
enum class EFormatLength : uint8
{
	None,
	Char,		// hh
	Short,		// h
	Long,		// l
	LongLong,	// ll
	Max,		// j
	Size,		// z
	PtrDiff,	// t
	LongDouble, // L
};

/** Width or precision taken from the next argument ('*'). */
inline constexpr int32 FormatFromArgument = -2;

/** One conversion of a format string: %[flags][width][.precision][length]conversion. */
struct FFormatSpec
{
	int32 Begin = 0; // index of the '%'
	int32 End = 0;	 // index after the conversion character
	bool bLeftAlign = false;
	bool bPlus = false;
	bool bSpace = false;
	bool bAlternate = false;
	bool bZeroPad = false;
	int32 Width = -1;	  // -1 when absent
	int32 Precision = -1; // -1 when absent
	EFormatLength Length = EFormatLength::None;
	TCHAR Conversion = 0; // 0 when malformed
};

constexpr bool IsFormatConversion(TCHAR Char)
{
	switch (Char)
	{
		case 'd':
		case 'i':
		case 'u':
		case 'o':
		case 'x':
		case 'X':
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A':
		case 'c':
		case 's':
		case 'p':
			return true;
		default:
			return false;
	}
}

/**
 * Finds the next conversion at or after Pos. The text from Pos up to Spec.Begin is literal.
 * Returns false when no '%' is left.
 */
constexpr bool FindNextFormatSpec(const TCHAR* Format, int32 Pos, FFormatSpec& Spec)
{
	while (Format[Pos] && Format[Pos] != '%')
	{
		++Pos;
	}
	if (!Format[Pos])
	{
		return false;
	}
	Spec = FFormatSpec();
	Spec.Begin = Pos++;
	if (Format[Pos] == '%')
	{
		Spec.Conversion = '%';
		Spec.End = Pos + 1;
		return true;
	}
	for (;; ++Pos)
	{
		const TCHAR Flag = Format[Pos];
		if (Flag == '-')
		{
			Spec.bLeftAlign = true;
		}
		else if (Flag == '+')
		{
			Spec.bPlus = true;
		}
		else if (Flag == ' ')
		{
			Spec.bSpace = true;
		}
		else if (Flag == '#')
		{
			Spec.bAlternate = true;
		}
		else if (Flag == '0')
		{
			Spec.bZeroPad = true;
		}
		else
		{
			break;
		}
	}
	if (Format[Pos] == '*')
	{
		Spec.Width = FormatFromArgument;
		++Pos;
	}
	else if (Format[Pos] >= '0' && Format[Pos] <= '9')
	{
		Spec.Width = 0;
		for (; Format[Pos] >= '0' && Format[Pos] <= '9' && Spec.Width < 100000; ++Pos)
		{
			Spec.Width = Spec.Width * 10 + (Format[Pos] - '0');
		}
	}
	if (Format[Pos] == '.')
	{
		++Pos;
		if (Format[Pos] == '*')
		{
			Spec.Precision = FormatFromArgument;
			++Pos;
		}
		else
		{
			Spec.Precision = 0;
			for (; Format[Pos] >= '0' && Format[Pos] <= '9' && Spec.Precision < 100000; ++Pos)
			{
				Spec.Precision = Spec.Precision * 10 + (Format[Pos] - '0');
			}
		}
	}
	switch (Format[Pos])
	{
		case 'h':
			++Pos;
			Spec.Length = Format[Pos] == 'h' ? (++Pos, EFormatLength::Char) : EFormatLength::Short;
			break;
		case 'l':
			++Pos;
			Spec.Length = Format[Pos] == 'l' ? (++Pos, EFormatLength::LongLong) : EFormatLength::Long;
			break;
		case 'j':
			++Pos;
			Spec.Length = EFormatLength::Max;
			break;
		case 'z':
			++Pos;
			Spec.Length = EFormatLength::Size;
			break;
		case 't':
			++Pos;
			Spec.Length = EFormatLength::PtrDiff;
			break;
		case 'L':
			++Pos;
			Spec.Length = EFormatLength::LongDouble;
			break;
		default:
			break;
	}
	if (IsFormatConversion(Format[Pos]))
	{
		Spec.Conversion = Format[Pos++];
	}
	Spec.End = Pos;
	return true;
}

enum class EFormatArgClass : uint8
{
	Integer,
	Floating,
	TCharString,
	OtherPointer,
	Unsupported,
};

struct FFormatArgInfo
{
	EFormatArgClass Class = EFormatArgClass::Unsupported;
	uint8 Size = 0;
};

template <typename T> consteval FFormatArgInfo ClassifyFormatArg()
{
	using U = std::remove_cv_t<T>;
	if constexpr (std::is_integral_v<U>)
	{
		return {EFormatArgClass::Integer, static_cast<uint8>(sizeof(U))};
	}
	else if constexpr (std::is_enum_v<U> && std::is_convertible_v<U, long long>)
	{
		return {EFormatArgClass::Integer, static_cast<uint8>(sizeof(U))};
	}
	else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>)
	{
		return {EFormatArgClass::Floating, static_cast<uint8>(sizeof(U))};
	}
	else if constexpr (std::is_same_v<U, const TCHAR*> || std::is_same_v<U, TCHAR*>)
	{
		return {EFormatArgClass::TCharString, static_cast<uint8>(sizeof(U))};
	}
	else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
	{
		return {EFormatArgClass::OtherPointer, static_cast<uint8>(sizeof(U))};
	}
	else
	{
		return {};
	}
}

// Calling one of these during constant evaluation stops the build; the name tells what is wrong.
inline void FormatError_MalformedOrUnsupportedConversion() {}
inline void FormatError_TooFewArguments() {}
inline void FormatError_TooManyArguments() {}
inline void FormatError_PercentSNeedsATCHARPointer() {}
inline void FormatError_PercentCNeedsACharacter() {}
inline void FormatError_IntegerConversionNeedsAnInteger() {}
inline void FormatError_IntegerSizeDoesNotMatchLengthModifier() {}
inline void FormatError_FloatConversionNeedsFloatOrDouble() {}
inline void FormatError_PercentPNeedsAPointer() {}
inline void FormatError_StarNeedsAnInt() {}

consteval void CheckFormatArg(const FFormatSpec& Spec, FFormatArgInfo Info)
{
	switch (Spec.Conversion)
	{
		case 's':
			if (Spec.Length != EFormatLength::None || Info.Class != EFormatArgClass::TCharString)
			{
				FormatError_PercentSNeedsATCHARPointer();
			}
			break;
		case 'c':
			if (Spec.Length != EFormatLength::None || Info.Class != EFormatArgClass::Integer || Info.Size > 4)
			{
				FormatError_PercentCNeedsACharacter();
			}
			break;
		case 'p':
			if (Spec.Length != EFormatLength::None ||
				(Info.Class != EFormatArgClass::TCharString && Info.Class != EFormatArgClass::OtherPointer))
			{
				FormatError_PercentPNeedsAPointer();
			}
			break;
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A':
			if ((Spec.Length != EFormatLength::None && Spec.Length != EFormatLength::Long) ||
				Info.Class != EFormatArgClass::Floating)
			{
				FormatError_FloatConversionNeedsFloatOrDouble();
			}
			break;
		default: // d i u o x X
			if (Info.Class != EFormatArgClass::Integer)
			{
				FormatError_IntegerConversionNeedsAnInteger();
			}
			else if (Spec.Length == EFormatLength::None || Spec.Length == EFormatLength::Short ||
					 Spec.Length == EFormatLength::Char)
			{
				if (Info.Size > 4)
				{
					FormatError_IntegerSizeDoesNotMatchLengthModifier();
				}
			}
			else if (Spec.Length == EFormatLength::LongDouble || Info.Size != 8)
			{
				FormatError_IntegerSizeDoesNotMatchLengthModifier();
			}
			break;
	}
}

template <typename... ArgTypes> consteval void CheckFormat(const TCHAR* Format)
{
	constexpr int32 NumArgs = static_cast<int32>(sizeof...(ArgTypes));
	constexpr FFormatArgInfo Infos[] = {ClassifyFormatArg<std::decay_t<ArgTypes>>()..., FFormatArgInfo()};
	int32 ArgIndex = 0;
	FFormatSpec Spec;
	for (int32 Pos = 0; FindNextFormatSpec(Format, Pos, Spec); Pos = Spec.End)
	{
		if (Spec.Conversion == 0)
		{
			FormatError_MalformedOrUnsupportedConversion();
		}
		if (Spec.Conversion == '%')
		{
			continue;
		}
		for (const int32 Field : {Spec.Width, Spec.Precision})
		{
			if (Field == FormatFromArgument)
			{
				if (ArgIndex >= NumArgs)
				{
					FormatError_TooFewArguments();
				}
				if (Infos[ArgIndex].Class != EFormatArgClass::Integer || Infos[ArgIndex].Size > 4)
				{
					FormatError_StarNeedsAnInt();
				}
				++ArgIndex;
			}
		}
		if (ArgIndex >= NumArgs)
		{
			FormatError_TooFewArguments();
		}
		CheckFormatArg(Spec, Infos[ArgIndex++]);
	}
	if (ArgIndex != NumArgs)
	{
		FormatError_TooManyArguments();
	}
}
} // namespace Private

/** A TCHAR format literal checked against the argument types at compile time. */
template <typename... ArgTypes> class TCheckedFormatString
{
public:
	consteval TCheckedFormatString(const TCHAR* InFormat) : Format(InFormat)
	{
		Private::CheckFormat<ArgTypes...>(InFormat);
	}

	constexpr const TCHAR* Get() const { return Format; }

private:
	const TCHAR* Format;
};

/** Use as a parameter type so that the argument types are deduced from the other parameters only. */
template <typename... ArgTypes> using TFormatString = TCheckedFormatString<std::type_identity_t<ArgTypes>...>;
} // namespace UE::Core
