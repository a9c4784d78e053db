/*
 * Implements FString on a TArray<TCHAR>, Data, that is either empty or holds the characters
 * followed by one '\0'; Append keeps that terminator by removing and re-adding it. Slicing,
 * trimming and searching build on Mid, RemoveAt and the SearchRange and RangesEqual helpers, with
 * case-insensitive matching done by upper-casing both sides. Methods whose input may live in their
 * own buffer, such as operator=, Split, ReplaceInline and the Parse functions, copy or collect
 * results before writing. PrintfImpl walks the format with FindNextFormatSpec, writes %s and %c
 * itself and passes each number to snprintf under the C locale.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

namespace
{
bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToUpper(A) == FChar::ToUpper(B);
}

bool RangesEqual(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
{
	return std::equal(A, A + Count, B, [SearchCase](TCHAR X, TCHAR Y) { return CharsEqual(X, Y, SearchCase); });
}

// First match of [Pattern, Pattern + PatternLen) in [First, Last), or Last.
const TCHAR* SearchRange(const TCHAR* First, const TCHAR* Last, const TCHAR* Pattern, int32 PatternLen,
						 ESearchCase::Type SearchCase)
{
	// An empty pattern matches at First, which lets Find report an empty substring at its start
	// position.
	return std::search(First, Last, Pattern, Pattern + PatternLen,
					   [SearchCase](TCHAR X, TCHAR Y) { return CharsEqual(X, Y, SearchCase); });
}

void AppendAscii(FString& Out, const char* Text, SIZE_T Count)
{
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		// Each byte is zero-extended to one TCHAR, with no UTF-8 decoding.
		Out.AppendChar(static_cast<TCHAR>(static_cast<uint8>(Text[Index])));
	}
}

void AppendPadding(FString& Out, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Out.AppendChar(TEXT(' '));
	}
}

// Switches the calling thread to the C locale so that the C library formats numbers with a '.'.
class FScopedCLocale
{
public:
	FScopedCLocale()
	{
		// Created once on first use and shared; uselocale changes only the calling thread, and the
		// destructor puts back that thread's previous locale.
		static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
		Previous = uselocale(CLocale);
	}
	~FScopedCLocale() { uselocale(Previous); }
	FScopedCLocale(const FScopedCLocale&) = delete;
	FScopedCLocale& operator=(const FScopedCLocale&) = delete;

private:
	locale_t Previous;
};

// printf of one narrow conversion into Out, with a heap buffer when the stack one is too small.
template <typename ValueType> void AppendNarrowPrintf(FString& Out, const char* Spec, ValueType Value)
{
	char Stack[128];
	// snprintf returns the full length it wanted, not counting the terminator, so a value of 128
	// or more means Stack was truncated. Example: "%200d" needs 200, so a 201-byte string is
	// formatted again.
	const int Needed = std::snprintf(Stack, sizeof(Stack), Spec, Value);
	if (Needed < 0)
	{
		// A negative result is an encoding error; nothing is appended.
		return;
	}
	if (static_cast<SIZE_T>(Needed) < sizeof(Stack))
	{
		AppendAscii(Out, Stack, static_cast<SIZE_T>(Needed));
		return;
	}
	std::string Heap(static_cast<SIZE_T>(Needed) + 1, '\0');
	std::snprintf(Heap.data(), Heap.size(), Spec, Value);
	AppendAscii(Out, Heap.data(), static_cast<SIZE_T>(Needed));
}

int32 IntegerBits(UE::Core::Private::EFormatLength Length)
{
	using UE::Core::Private::EFormatLength;
	// Char maps to 8 bits, Short to 16, None to 32 and every other length to 64.
	switch (Length)
	{
		case EFormatLength::Char:
			return 8;
		case EFormatLength::Short:
			return 16;
		case EFormatLength::None:
			return 32;
		default:
			return 64;
	}
}

// The value a C printf would see: the argument's bits cut to the conversion's width, then sign- or zero-extended.
uint64 IntegerBitsFor(const UE::Core::FFormatArg& Arg, int32 Bits, bool bSigned)
{
	// Example: SignedInt -1 at 8 unsigned bits becomes 0xFF, 255; UInt 200 at 8 signed bits is
	// 0xC8, whose top bit is set, so it extends to -56.
	uint64 Raw = Arg.Kind == UE::Core::FFormatArg::EKind::SignedInt ? static_cast<uint64>(Arg.Int) : Arg.UInt;
	if (Bits < 64)
	{
		const uint64 Mask = (uint64(1) << Bits) - 1;
		Raw &= Mask;
		if (bSigned && (Raw >> (Bits - 1)) != 0)
		{
			Raw |= ~Mask;
		}
	}
	return Raw;
}
} // namespace

FString::FString(const TCHAR* Str)
{
	// Null or empty input leaves Data empty, with no terminator allocated.
	if (Str && *Str)
	{
		Append(Str, FCString::Strlen(Str));
	}
}

FString::FString(const ANSICHAR* Str)
{
	if (Str && *Str)
	{
		const int32 Count = FCStringAnsi::Strlen(Str);
		Data.Reserve(Count + 1);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Bytes are widened one to one, so non-ASCII input is not read as UTF-8 as in the
			// UTF8CHAR constructor.
			Data.Add(static_cast<TCHAR>(static_cast<uint8>(Str[Index])));
		}
		Data.Add(TEXT('\0'));
	}
}

FString::FString(const UTF8CHAR* Str)
{
	if (Str && *Str)
	{
		const ANSICHAR* Bytes = reinterpret_cast<const ANSICHAR*>(Str);
		// Invalid UTF-8 sequences come out as U+FFFD.
		UE::Core::Private::AppendUTF16(Bytes, FCStringAnsi::Strlen(Bytes), Data);
		Data.Add(TEXT('\0'));
	}
}

FString::FString(int32 Count, const TCHAR* Str)
{
	check(Count >= 0);
	if (Count > 0 && Str)
	{
		// Exactly Count units are copied, so Str needs no terminator at that point.
		Append(Str, Count);
	}
}

FString::FString(std::u16string_view View)
{
	if (!View.empty())
	{
		Append(View.data(), static_cast<int32>(View.size()));
	}
}

FString& FString::operator=(const TCHAR* Str)
{
	// Assigning the string's own buffer is a no-op.
	if (Str != Data.GetData())
	{
		FString Copy(Str); // Str may point into this string
		*this = std::move(Copy);
	}
	return *this;
}

void FString::Empty(int32 Slack)
{
	// One extra slot is requested for the terminator; a Slack of 0 or below requests none.
	Data.Empty(Slack > 0 ? Slack + 1 : 0);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.Reset(NewReservedSize > 0 ? NewReservedSize + 1 : 0);
}

void FString::Reserve(int32 CharacterCount)
{
	check(CharacterCount >= 0);
	if (CharacterCount > 0)
	{
		Data.Reserve(CharacterCount + 1);
	}
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	check(Count >= 0);
	// Returning early keeps an empty string without a terminator.
	if (Count == 0)
	{
		return *this;
	}
	if (Data.Num() == 0)
	{
		// The text and its terminator in one allocation of their size, as most strings are made once.
		Data.Reserve(Count + 1);
	}
	else
	{
		Data.Pop(false); // keeps the buffer, so a Text inside it stays valid
	}
	Data.Append(Text, Count);
	Data.Add(TEXT('\0'));
	return *this;
}

void FString::AppendInt(int32 Number)
{
	// Sixteen bytes hold the longest int32 text, "-2147483648", at 11 characters.
	char Buffer[16];
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
	AppendAscii(*this, Buffer, static_cast<SIZE_T>(Result.ptr - Buffer));
}

void FString::PathAppend(const TCHAR* Path, int32 Count)
{
	// Example: "A" with "B", "A/" with "B" and "A" with "/B" all give "A/B"; a Path starting with
	// '\\' still gets a '/' first.
	const bool bNeedsSeparator = !IsEmpty() && Data[Len() - 1] != TEXT('/') && Data[Len() - 1] != TEXT('\\');
	if (Count == 0)
	{
		// An empty Path only adds the trailing separator, and Path[0] is never read for it.
		if (bNeedsSeparator)
		{
			AppendChar(TEXT('/'));
		}
		return;
	}
	if (bNeedsSeparator && Path[0] != TEXT('/'))
	{
		AppendChar(TEXT('/'));
	}
	Append(Path, Count);
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	check(Index >= 0 && Index <= Len());
	// An empty Data has no terminator to insert before, so AppendChar supplies one.
	if (Data.Num() == 0)
	{
		AppendChar(Character);
	}
	else
	{
		Data.Insert(Character, Index);
	}
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	check(Index >= 0 && Index <= Len());
	if (Characters.IsEmpty())
	{
		return;
	}
	if (Data.Num() == 0)
	{
		*this = Characters;
	}
	else
	{
		// Copies Characters' units without their terminator.
		Data.Insert(TArray<TCHAR>(Characters.Data.GetData(), Characters.Len()), Index);
	}
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	// The sum is taken in 64 bits so a large Index plus Count cannot overflow.
	check(Index >= 0 && Count >= 0 && static_cast<int64>(Index) + Count <= Len());
	if (Count > 0)
	{
		Data.RemoveAt(Index, Count, bAllowShrinking);
	}
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// Lengths are compared first so RangesEqual reads only within both strings.
	return Len() == Other.Len() && RangesEqual(**this, *Other, Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
													: FCString::Stricmp(**this, *Other);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
					int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	const int32 MyLen = Len();
	const TCHAR* Text = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		// INDEX_NONE means the start; other positions are clamped into the string. An empty SubStr
		// is found at Start.
		const int32 Start = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, MyLen);
		const TCHAR* Found = SearchRange(Text + Start, Text + MyLen, SubStr, SubLen, SearchCase);
		return Found == Text + MyLen && SubLen > 0 ? INDEX_NONE : static_cast<int32>(Found - Text);
	}
	// Searching backward, End is an exclusive limit that a match must end at or before. Example:
	// "abcabc" searched for "bc" with StartPosition 4 tries index 2, then matches at 1.
	const int32 End = (StartPosition == INDEX_NONE || StartPosition > MyLen) ? MyLen : std::max(StartPosition, 0);
	for (int32 Index = End - SubLen; Index >= 0; --Index)
	{
		if (RangesEqual(Text + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& Index) const
{
	const TCHAR* Found = std::find(begin(), end(), Char);
	Index = Found == end() ? INDEX_NONE : static_cast<int32>(Found - begin());
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	for (Index = Len() - 1; Index >= 0; --Index)
	{
		if (Data[Index] == Char)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	// An empty prefix never matches.
	return PrefixLen > 0 && PrefixLen <= Len() && RangesEqual(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() &&
		   RangesEqual(**this + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	RemoveAt(0, FCString::Strlen(Prefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	const int32 SuffixLen = FCString::Strlen(Suffix);
	RemoveAt(Len() - SuffixLen, SuffixLen);
	return true;
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
					ESearchDir::Type SearchDir) const
{
	const int32 Position = Find(InS, SearchCase, SearchDir);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	// Both parts are taken before either is written: an output may be this string or InS.
	FString LeftPart = Left(Position);
	// Example: "a=b=c" split on "=" from the end gives "a=b" and "c".
	FString RightPart = Mid(Position + InS.Len());
	if (LeftS)
	{
		*LeftS = std::move(LeftPart);
	}
	if (RightS)
	{
		*RightS = std::move(RightPart);
	}
	return true;
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
	{
		return FString();
	}
	const int32 MyLen = Len();
	const int32 First = std::clamp(Start, 0, MyLen);
	// Last is clamped in 64 bits to [First, MyLen]. Example: "hello".Mid(-2, 4) gives First 0 and
	// Last 2, so "he": a negative Start shortens the count.
	const int64 Last = std::clamp<int64>(static_cast<int64>(Start) + Count, First, MyLen);
	return FString(static_cast<int32>(Last - First), **this + First);
}

FString FString::Left(int32 Count) const
{
	return Mid(0, std::clamp(Count, 0, Len()));
}

FString FString::LeftChop(int32 Count) const
{
	// Example: "hello".LeftChop(2) is Mid(0, 3), "hel".
	return Mid(0, Len() - std::clamp(Count, 0, Len()));
}

FString FString::Right(int32 Count) const
{
	// Example: "hello".Right(2) is Mid(3), "lo".
	return Mid(Len() - std::clamp(Count, 0, Len()));
}

FString FString::RightChop(int32 Count) const
{
	return Mid(std::clamp(Count, 0, Len()));
}

void FString::LeftInline(int32 Count, bool bAllowShrinking)
{
	const int32 Keep = std::clamp(Count, 0, Len());
	// Counts are clamped as in Left, so out-of-range values remove nothing or everything instead
	// of failing the check in RemoveAt.
	RemoveAt(Keep, Len() - Keep, bAllowShrinking);
}

void FString::LeftChopInline(int32 Count, bool bAllowShrinking)
{
	LeftInline(Len() - std::clamp(Count, 0, Len()), bAllowShrinking);
}

void FString::RightInline(int32 Count, bool bAllowShrinking)
{
	RemoveAt(0, Len() - std::clamp(Count, 0, Len()), bAllowShrinking);
}

void FString::RightChopInline(int32 Count, bool bAllowShrinking)
{
	RemoveAt(0, std::clamp(Count, 0, Len()), bAllowShrinking);
}

void FString::MidInline(int32 Start, int32 Count, bool bAllowShrinking)
{
	FString Part = Mid(Start, Count);
	*this = std::move(Part);
	if (bAllowShrinking)
	{
		Shrink();
	}
}

FString FString::TrimStart() const
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	int32 Count = 0;
	while (Count < Len() && FChar::IsWhitespace(Data[Count]))
	{
		++Count;
	}
	RemoveAt(0, Count);
}

void FString::TrimEndInline()
{
	int32 Keep = Len();
	while (Keep > 0 && FChar::IsWhitespace(Data[Keep - 1]))
	{
		--Keep;
	}
	RemoveAt(Keep, Len() - Keep);
}

void FString::TrimStartAndEndInline()
{
	// Trimming the end first leaves fewer characters to shift when the leading whitespace is
	// removed.
	TrimEndInline();
	TrimStartInline();
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	// Each code unit is mapped on its own.
	std::transform(begin(), end(), begin(), [](TCHAR Char) { return FChar::ToUpper(Char); });
}

void FString::ToLowerInline()
{
	std::transform(begin(), end(), begin(), [](TCHAR Char) { return FChar::ToLower(Char); });
}

FString FString::Reverse() const
{
	FString Result(*this);
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	std::reverse(begin(), end());
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	// An empty string or empty From returns 0 and leaves the text as it is.
	if (IsEmpty() || FromLen == 0)
	{
		return 0;
	}
	// To may point into this string: copy it before the text changes.
	const FString Replacement(To);
	FString Result;
	int32 Count = 0;
	const TCHAR* Cursor = begin();
	for (;;)
	{
		// Matches are taken left to right without overlap: replacing "aa" with "b" in "aaa" gives
		// "ba" and a count of 1.
		const TCHAR* Found = SearchRange(Cursor, end(), From, FromLen, SearchCase);
		if (Found == end())
		{
			break;
		}
		Result.Append(Cursor, static_cast<int32>(Found - Cursor));
		Result.Append(Replacement);
		Cursor = Found + FromLen;
		++Count;
	}
	// With no match the string and its buffer stay untouched.
	if (Count > 0)
	{
		Result.Append(Cursor, static_cast<int32>(end() - Cursor));
		*this = std::move(Result);
	}
	return Count;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	TArray<FString> Pieces; // OutArray may hold this string
	const int32 DelimLen = FCString::Strlen(Delim);
	// An empty string or empty Delim yields an empty array.
	if (!IsEmpty() && DelimLen > 0)
	{
		const TCHAR* Cursor = begin();
		for (;;)
		{
			const TCHAR* Found = SearchRange(Cursor, end(), Delim, DelimLen, ESearchCase::CaseSensitive);
			// Example with ",": "a,,b" gives "a", "", "b", or "a", "b" when culled; "a," gives "a"
			// and "" unless culled.
			if (!bCullEmpty || Found != Cursor)
			{
				Pieces.Emplace(static_cast<int32>(Found - Cursor), Cursor);
			}
			if (Found == end())
			{
				break;
			}
			Cursor = Found + DelimLen;
		}
	}
	OutArray = std::move(Pieces);
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	TArray<FString> Lines;
	if (!IsEmpty())
	{
		const TCHAR* Text = **this;
		const int32 MyLen = Len();
		int32 LineStart = 0;
		for (int32 Index = 0; Index <= MyLen; ++Index)
		{
			const bool bAtEnd = Index == MyLen;
			if (!bAtEnd && Text[Index] != TEXT('\r') && Text[Index] != TEXT('\n'))
			{
				continue;
			}
			// Example: "a\n\nb" gives "a", "", "b" unless culled, and a trailing break adds an
			// empty last line.
			if (!bCullEmpty || Index > LineStart)
			{
				Lines.Emplace(Index - LineStart, Text + LineStart);
			}
			// "\r\n" counts as one break, while a lone '\r' or '\n' is one each; at the last
			// character Text[Index + 1] reads the terminator.
			if (!bAtEnd && Text[Index] == TEXT('\r') && Text[Index + 1] == TEXT('\n'))
			{
				++Index;
			}
			LineStart = Index + 1;
		}
	}
	OutArray = std::move(Lines);
	return OutArray.Num();
}

FString FString::FromInt(int32 Number)
{
	FString Result;
	Result.AppendInt(Number);
	return Result;
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value))
	{
		return FString(TEXT("nan"));
	}
	if (std::isinf(Value))
	{
		return FString(Value < 0 ? TEXT("-inf") : TEXT("inf"));
	}
	if (Value == 0.0)
	{
		// -0.0 compares equal to 0.0, so this turns it into positive zero.
		Value = 0.0; // no "-0.0"
	}
	// Fixed notation of the largest double needs 309 integer digits.
	char Buffer[400];
	const std::to_chars_result Result =
		std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed, 6);
	std::string Text(Buffer, Result.ptr);

	// Fixed notation with precision 6 always prints a '.', so stripping stops there and zeros of
	// the integer part stay. Example: 1.5 gives "1.500000" then "1.5"; 2.0 gives "2", or "2.0"
	// with MinFractionalDigits 1.
	while (Text.back() == '0')
	{
		Text.pop_back();
	}
	if (Text.back() == '.')
	{
		Text.pop_back();
	}
	if (MinFractionalDigits > 0)
	{
		const SIZE_T Dot = Text.find('.');
		const SIZE_T Fraction = Dot == std::string::npos ? 0 : Text.size() - Dot - 1;
		if (Dot == std::string::npos)
		{
			Text.push_back('.');
		}
		if (Fraction < static_cast<SIZE_T>(MinFractionalDigits))
		{
			Text.append(static_cast<SIZE_T>(MinFractionalDigits) - Fraction, '0');
		}
	}
	FString Out;
	Out.Reserve(static_cast<int32>(Text.size()));
	AppendAscii(Out, Text.data(), Text.size());
	return Out;
}

FString FString::PrintfImpl(const TCHAR* Format, const UE::Core::FFormatArg* Args, int32 NumArgs)
{
	using namespace UE::Core::Private;
	using UE::Core::FFormatArg;

	// Held until return, so each snprintf below uses '.' as the decimal point.
	const FScopedCLocale CLocale;
	FString Out;
	int32 ArgIndex = 0;
	const auto NextArg = [&]() -> const FFormatArg&
	{
		// Each spec other than %% consumes one argument, after one for a '*' width and then one
		// for a '*' precision.
		check(ArgIndex < NumArgs);
		return Args[ArgIndex++];
	};

	FFormatSpec Spec;
	int32 Pos = 0;
	for (; FindNextFormatSpec(Format, Pos, Spec); Pos = Spec.End)
	{
		// Literal text from Pos up to Spec.Begin is copied first.
		Out.Append(Format + Pos, Spec.Begin - Pos);
		check(Spec.Conversion != 0);
		if (Spec.Conversion == '%')
		{
			Out.AppendChar(TEXT('%'));
			continue;
		}
		if (Spec.Width == FormatFromArgument)
		{
			const int64 Width = NextArg().Int;
			// A negative '*' width means left alignment with its absolute value, capped at 100000.
			Spec.bLeftAlign = Spec.bLeftAlign || Width < 0;
			Spec.Width = static_cast<int32>(std::min<int64>(Width < 0 ? -Width : Width, 100000));
		}
		if (Spec.Precision == FormatFromArgument)
		{
			const int64 Precision = NextArg().Int;
			// A negative '*' precision means none, stored as -1.
			Spec.Precision = Precision < 0 ? -1 : static_cast<int32>(std::min<int64>(Precision, 100000));
		}
		const FFormatArg& Arg = NextArg();

		if (Spec.Conversion == 's' || Spec.Conversion == 'c')
		{
			const TCHAR Char = static_cast<TCHAR>(Arg.Kind == FFormatArg::EKind::SignedInt ? Arg.Int : Arg.UInt);
			// %c takes its character from Int or UInt; %s of a null String prints "(null)".
			const TCHAR* Text = Spec.Conversion == 'c' ? &Char : (Arg.String ? Arg.String : TEXT("(null)"));
			int32 TextLen = Spec.Conversion == 'c' ? 1 : FCString::Strlen(Text);
			if (Spec.Conversion == 's' && Spec.Precision >= 0)
			{
				TextLen = std::min(TextLen, Spec.Precision);
			}
			// Example: %5s of "ab" gives three spaces then "ab"; %-5s puts the spaces after.
			const int32 Padding = std::max(Spec.Width - TextLen, 0);
			if (!Spec.bLeftAlign)
			{
				AppendPadding(Out, Padding);
			}
			Out.Append(Text, TextLen);
			if (Spec.bLeftAlign)
			{
				AppendPadding(Out, Padding);
			}
			continue;
		}

		// Numbers go through the C library with the same flags, width and precision.
		std::string Narrow = "%";
		Narrow += Spec.bLeftAlign ? "-" : "";
		Narrow += Spec.bPlus ? "+" : "";
		Narrow += Spec.bSpace ? " " : "";
		Narrow += Spec.bAlternate ? "#" : "";
		Narrow += Spec.bZeroPad ? "0" : "";
		if (Spec.Width >= 0)
		{
			Narrow += std::to_string(Spec.Width);
		}
		if (Spec.Precision >= 0)
		{
			Narrow += '.';
			Narrow += std::to_string(Spec.Precision);
		}
		switch (Spec.Conversion)
		{
			case 'p':
				Narrow += 'p';
				AppendNarrowPrintf(Out, Narrow.c_str(),
								   Arg.Kind == FFormatArg::EKind::String ? static_cast<const void*>(Arg.String)
																		 : Arg.Pointer);
				break;
			case 'd':
			case 'i':
				// Signed conversions are always printed as long long after IntegerBitsFor cuts
				// them, so with a Char length the value 200 prints -56.
				Narrow += "lld";
				AppendNarrowPrintf(Out, Narrow.c_str(),
								   static_cast<long long>(IntegerBitsFor(Arg, IntegerBits(Spec.Length), true)));
				break;
			case 'u':
			case 'o':
			case 'x':
			case 'X':
				Narrow += "ll";
				Narrow += static_cast<char>(Spec.Conversion);
				AppendNarrowPrintf(
					Out, Narrow.c_str(),
					static_cast<unsigned long long>(IntegerBitsFor(Arg, IntegerBits(Spec.Length), false)));
				break;
			default:
				Narrow += static_cast<char>(Spec.Conversion);
				// Every other conversion letter is passed through with Arg.Float.
				AppendNarrowPrintf(Out, Narrow.c_str(), Arg.Float);
				break;
		}
	}
	// Appends the text after the last spec.
	Out.Append(Format + Pos);
	return Out;
}

FString operator+(const FString& Lhs, const FString& Rhs)
{
	FString Result;
	// One allocation for both parts.
	Result.Reserve(Lhs.Len() + Rhs.Len());
	Result.Append(Lhs);
	Result.Append(Rhs);
	return Result;
}

FString operator+(FString&& Lhs, const FString& Rhs)
{
	// Reuses the buffer of a temporary left operand.
	Lhs.Append(Rhs);
	return std::move(Lhs);
}

FString operator+(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result.Append(Rhs);
	return Result;
}

FString operator+(FString&& Lhs, const TCHAR* Rhs)
{
	Lhs.Append(Rhs);
	return std::move(Lhs);
}

FString operator+(const TCHAR* Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result.Append(Rhs);
	return Result;
}

FString operator/(const FString& Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result /= Rhs;
	return Result;
}

FString operator/(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result /= Rhs;
	return Result;
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the upper-cased code units, so that strings equal under == hash alike.
	uint32 Hash = 2166136261u;
	// An empty string hashes to the offset basis 2166136261.
	for (const TCHAR Char : String)
	{
		const uint16 Unit = static_cast<uint16>(FChar::ToUpper(Char));
		// Each code unit is fed as two bytes, low byte first.
		Hash = (Hash ^ (Unit & 0xFF)) * 16777619u;
		Hash = (Hash ^ (Unit >> 8)) * 16777619u;
	}
	return Hash;
}
