/*
 * Converts text between UTF-16 code units and UTF-8 bytes, appending to a caller's array without
 * writing any terminator. AppendUTF8 joins each surrogate pair into one code point and emits one
 * to four bytes, turning an unpaired surrogate into U+FFFD. AppendUTF16 copies ASCII runs straight
 * across and checks each multibyte sequence against the well-formed byte ranges, emitting one
 * U+FFFD per ill-formed subpart. It hands decoded code points to AppendCodePoint, which splits
 * those above U+FFFF into surrogate pairs.
 */
#include "Containers/StringConv.h"

#include <cstring>

namespace
{
constexpr uint32 ReplacementCharacter = 0xFFFD;

// Expects a code point no greater than 0x10FFFF that is not a surrogate; the range checks in
// AppendUTF16 only produce such values.
void AppendCodePoint(uint32 CodePoint, TArray<TCHAR>& Out)
{
	if (CodePoint < 0x10000)
	{
		Out.Add(static_cast<TCHAR>(CodePoint));
	}
	else
	{
		// Example: U+1F600 leaves 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten
		// bits 0x200 give 0xDE00.
		CodePoint -= 0x10000;
		Out.Add(static_cast<TCHAR>(0xD800 + (CodePoint >> 10)));
		Out.Add(static_cast<TCHAR>(0xDC00 + (CodePoint & 0x3FF)));
	}
}

/** Whether none of the 16 bytes at Bytes has its high bit set. */
bool IsAsciiBlock(const uint8* Bytes)
{
	uint64 Words[2];
	std::memcpy(Words, Bytes, sizeof(Words));
	return ((Words[0] | Words[1]) & 0x8080808080808080ull) == 0;
}
} // namespace

namespace UE::Core::Private
{
void AppendUTF8(const TCHAR* Source, int32 Len, TArray<ANSICHAR>& Out)
{
	for (int32 Index = 0; Index < Len; ++Index)
	{
		uint32 CodePoint = static_cast<uint16>(Source[Index]);
		if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF && Index + 1 < Len &&
			static_cast<uint16>(Source[Index + 1]) >= 0xDC00 && static_cast<uint16>(Source[Index + 1]) <= 0xDFFF)
		{
			// Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600;
			// the increment below consumes the low half.
			CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (static_cast<uint16>(Source[Index + 1]) - 0xDC00);
			++Index;
		}
		else if (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)
		{
			// Reached by a high surrogate at the end or before a non-low unit, or by a low
			// surrogate on its own.
			CodePoint = ReplacementCharacter;
		}

		if (CodePoint < 0x80)
		{
			Out.Add(static_cast<ANSICHAR>(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			Out.Add(static_cast<ANSICHAR>(0xC0 | (CodePoint >> 6)));
			Out.Add(static_cast<ANSICHAR>(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.Add(static_cast<ANSICHAR>(0xE0 | (CodePoint >> 12)));
			Out.Add(static_cast<ANSICHAR>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.Add(static_cast<ANSICHAR>(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.Add(static_cast<ANSICHAR>(0xF0 | (CodePoint >> 18)));
			Out.Add(static_cast<ANSICHAR>(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.Add(static_cast<ANSICHAR>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.Add(static_cast<ANSICHAR>(0x80 | (CodePoint & 0x3F)));
		}
	}
}

void AppendUTF16(const ANSICHAR* Source, int32 Len, TArray<TCHAR>& Out)
{
	const uint8* Bytes = reinterpret_cast<const uint8*>(Source);
	int32 Index = 0;
	while (Index < Len)
	{
		// Runs of ASCII, most of any JSON or HTML text, are found 16 bytes at a time and widened in one pass.
		int32 RunEnd = Index;
		while (RunEnd + 16 <= Len && IsAsciiBlock(Bytes + RunEnd))
		{
			RunEnd += 16;
		}
		while (RunEnd < Len && Bytes[RunEnd] < 0x80)
		{
			++RunEnd;
		}
		if (RunEnd > Index)
		{
			// AddUninitialized returns the index of the first new element, so the array grows once
			// for the whole run.
			TCHAR* Dest = Out.GetData() + Out.AddUninitialized(RunEnd - Index);
			for (; Index < RunEnd; ++Index)
			{
				*Dest++ = static_cast<TCHAR>(Bytes[Index]);
			}
			continue;
		}

		const uint8 Lead = Bytes[Index++];

		// The well-formed sequences of the Unicode standard (table 3-7): the second byte's range depends on the lead.
		int32 Trailing = 0;
		uint8 SecondLow = 0x80;
		uint8 SecondHigh = 0xBF;
		uint32 CodePoint = 0;
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Trailing = 1;
			CodePoint = Lead & 0x1F;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Trailing = 2;
			CodePoint = Lead & 0x0F;
			// E0 needs A0 or more to rule out overlong forms; ED stops at 9F so the surrogates
			// U+D800 to U+DFFF cannot decode.
			SecondLow = Lead == 0xE0 ? 0xA0 : 0x80;
			SecondHigh = Lead == 0xED ? 0x9F : 0xBF;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Trailing = 3;
			CodePoint = Lead & 0x07;
			// F0 needs 90 or more against overlong forms; F4 stops at 8F so nothing above U+10FFFF
			// decodes.
			SecondLow = Lead == 0xF0 ? 0x90 : 0x80;
			SecondHigh = Lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
		{
			// Stray continuation bytes 80 to BF, C0, C1 and F5 to FF each become one U+FFFD.
			AppendCodePoint(ReplacementCharacter, Out);
			continue;
		}

		bool bValid = true;
		for (int32 Position = 0; Position < Trailing; ++Position)
		{
			const uint8 Low = Position == 0 ? SecondLow : 0x80;
			const uint8 High = Position == 0 ? SecondHigh : 0xBF;
			// Index is not advanced on failure, so the next pass reads the failing byte as a new
			// lead: E2 28 gives U+FFFD then '('.
			if (Index >= Len || Bytes[Index] < Low || Bytes[Index] > High)
			{
				// The bytes read so far form one maximal ill-formed subpart; the offending byte starts afresh.
				bValid = false;
				break;
			}
			// Example: C3 A9 starts from 0x03, then (0x03 << 6) | 0x29 = 0xE9.
			CodePoint = (CodePoint << 6) | (Bytes[Index++] & 0x3F);
		}
		AppendCodePoint(bValid ? CodePoint : ReplacementCharacter, Out);
	}
}
} // namespace UE::Core::Private
