/*
 * Checks conversion between UTF-16 TCHAR text and UTF-8 with FTCHARToUTF8 and FUTF8ToTCHAR. ToUtf8
 * and FromUtf8 pass explicit lengths and copy Length() units, so embedded nul characters survive.
 * Valid text must round-trip, and lone surrogates and ill-formed UTF-8 must become U+FFFD. Null
 * sources give empty output. Sequences placed at any offset around long ASCII runs must come
 * through intact.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string ToUtf8(const std::u16string& Text)
{
	// The converted text is copied into the std::string while Converter still exists.
	const FTCHARToUTF8 Converter(Text.data(), static_cast<int32>(Text.size()));
	return std::string(Converter.Get(), static_cast<SIZE_T>(Converter.Length()));
}

std::u16string FromUtf8(const std::string& Bytes)
{
	const FUTF8ToTCHAR Converter(Bytes.data(), static_cast<int32>(Bytes.size()));
	return std::u16string(Converter.Get(), static_cast<SIZE_T>(Converter.Length()));
}
} // namespace

TEST(StringConvTest, ValidTextRoundTrips)
{
	struct FCase
	{
		std::u16string Utf16;
		std::string Utf8;
	};
	// The cases cover one- to four-byte sequences, the highest BMP code point, the highest code
	// point, surrogate pairs mixed with ASCII, and an embedded nul that must not end the
	// conversion.
	const FCase Cases[] = {
		{u"", ""},
		{u"abc", "abc"},
		{u"\u00e9", "\xC3\xA9"},
		{u"\u20AC", "\xE2\x82\xAC"},
		{u"\uFFFF", "\xEF\xBF\xBF"},
		{u"\U0001F600", "\xF0\x9F\x98\x80"},
		{u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
		{u"a\U0001F680b\u00e9", "a\xF0\x9F\x9A\x80"
								"b\xC3\xA9"},
		{std::u16string(u"nul\0inside", 10), std::string("nul\0inside", 10)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(Case.Utf16), Case.Utf8) << "case " << (&Case - Cases);
		EXPECT_EQ(FromUtf8(Case.Utf8), Case.Utf16) << "case " << (&Case - Cases);
	}
}

TEST(StringConvTest, LoneSurrogatesBecomeReplacementCharacters)
{
	// A high surrogate at the end, or a low one with no high before it, becomes one U+FFFD.
	EXPECT_EQ(ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
	EXPECT_EQ(ToUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");
	// A high surrogate followed by a full pair gives one U+FFFD and then the pair; halves in the
	// wrong order give two replacements.
	EXPECT_EQ(ToUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
	EXPECT_EQ(ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(StringConvTest, InvalidUtf8BecomesOneReplacementPerMaximalSubpart)
{
	struct FCase
	{
		std::string Utf8;
		std::u16string Expected;
	};
	// A maximal subpart is the longest prefix that could still start a valid sequence. A truncated
	// three-byte start is therefore one subpart with one U+FFFD. When a lead byte's next byte is
	// out of range for it, every byte gets its own replacement.
	const FCase Cases[] = {
		{"\x80", u"\uFFFD"}, // lone continuation byte
		{"a\xFF"
		 "b",
		 u"a\uFFFDb"},									   // byte that never appears
		{"\xC0\xAF", u"\uFFFD\uFFFD"},					   // overlong '/'
		{"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},		   // overlong three-byte form
		{"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // overlong four-byte form
		{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},		   // encoded surrogate
		{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
		{"\xE2\x82", u"\uFFFD"},						   // truncated at the end
		{"\xE2\x82z", u"\uFFFDz"},						   // truncated before an ASCII byte
		{"\xF0\x9F\x98", u"\uFFFD"},					   // truncated emoji
		{"\xF0\x9F\x98\xC3\xA9", u"\uFFFD\u00e9"},		   // truncated, then a valid sequence
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FromUtf8(Case.Utf8), Case.Expected) << "case " << (&Case - Cases);
	}
}

TEST(StringConvTest, MacrosAndNullTerminatedSources)
{
	const FString Text(TEXT("gr\u00fc\u00df \U0001F600"));
	EXPECT_STREQ(TCHAR_TO_UTF8(*Text), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
	EXPECT_EQ(FString(UTF8_TO_TCHAR("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80")), Text);
	// 11 bytes: 'g', 'r' and the space take one each, the two accented letters two each, and the
	// emoji four. That is 3 + 4 + 4.
	EXPECT_EQ(FTCHARToUTF8(*Text).Length(), 11);
	// One four-byte sequence outside the BMP becomes a surrogate pair, 2 units.
	EXPECT_EQ(FUTF8ToTCHAR("\xF0\x9F\x98\x80").Length(), 2);
	// Null sources convert to empty text rather than being read.
	EXPECT_STREQ(FTCHARToUTF8(static_cast<const TCHAR*>(nullptr)).Get(), "");
	EXPECT_EQ(FUTF8ToTCHAR(static_cast<const ANSICHAR*>(nullptr)).Length(), 0);
}

TEST(StringConvTest, LongAsciiRunsKeepEverySequenceAroundThem)
{
	// ASCII is taken 16 bytes at a time, so sequences and invalid bytes fall at every offset of a block here.
	for (size_t Prefix = 0; Prefix < 40; ++Prefix)
	{
		const std::string Ascii(Prefix, 'a');
		const std::u16string Ascii16(Prefix, u'a');
		EXPECT_EQ(FromUtf8(Ascii + "\xC3\xA9" + Ascii), Ascii16 + u"\u00e9" + Ascii16) << Prefix;
		EXPECT_EQ(FromUtf8(Ascii + "\xF0\x9F\x98\x80" + Ascii + "z"), Ascii16 + u"\U0001F600" + Ascii16 + u"z")
			<< Prefix;
		// A lone invalid byte between runs becomes exactly one U+FFFD without disturbing either
		// run.
		EXPECT_EQ(FromUtf8(Ascii + "\xFF" + Ascii), Ascii16 + u"\uFFFD" + Ascii16) << Prefix;
	}
}
