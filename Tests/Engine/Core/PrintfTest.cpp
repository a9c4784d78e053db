/*
 * Checks FString::Printf against printf conversion rules for integers, floats, strings and
 * characters, including flags, widths, precisions, '*' arguments and very long output. It also
 * checks that FString::SanitizeFloat trims trailing zeros down to a minimum number of fractional
 * digits. Results are compared as char16_t strings through Str. FCommaLocaleScope switches the C
 * locale to one with a decimal comma, so two tests can show that both functions still write a dot;
 * those tests skip when no such locale exists.
 */
#include "CoreTestStrings.h"

#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
// Switches the process to a locale with a decimal comma, if the machine has one; restores "C" afterwards.
class FCommaLocaleScope
{
public:
	// Tries the names in order and keeps the first one setlocale accepts. If none is accepted,
	// bActive stays false and the locale is left unchanged.
	FCommaLocaleScope()
	{
		for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
		{
			if (std::setlocale(LC_ALL, Name))
			{
				bActive = true;
				return;
			}
		}
	}
	// Always sets "C", even when no switch happened, so a skipped test leaves the process in the
	// same state; whatever locale was active before is not restored.
	~FCommaLocaleScope() { std::setlocale(LC_ALL, "C"); }
	FCommaLocaleScope(const FCommaLocaleScope&) = delete;
	FCommaLocaleScope& operator=(const FCommaLocaleScope&) = delete;

	bool IsActive() const { return bActive; }

private:
	bool bActive = false;
};

enum class ETestEnum
{
	Value = 1
};
} // namespace

TEST(PrintfTest, IntegerConversions)
{
	const int32 MinusOne = -1;
	const uint8 Byte = 200;
	const int8 SmallNegative = -1;
	const int64 Big = INT64_MIN;
	const uint64 BigUnsigned = UINT64_MAX;
	const uint32 Unsigned = 3000000000u;

	EXPECT_EQ(Str(FString::Printf(TEXT("%d|%i|%u"), 42, -7, Unsigned)), u"42|-7|3000000000");
	EXPECT_EQ(Str(FString::Printf(TEXT("[%5d][%-5d][%05d][%+d][% d]"), 42, 42, -42, 5, 5)),
			  u"[   42][42   ][-0042][+5][ 5]");
	EXPECT_EQ(Str(FString::Printf(TEXT("%x %X %02X %04x %#x %o"), 255, 255, 10, 0x1f, 255, 8)),
			  u"ff FF 0A 001f 0xff 10");
	EXPECT_EQ(Str(FString::Printf(TEXT("\\u%04x"), 0x1f)), u"\\u001f");
	// Values are reinterpreted by the conversion: -1 under %x prints eight f digits, and int8 -1
	// under %u is promoted to a 32-bit int first, giving 4294967295.
	EXPECT_EQ(Str(FString::Printf(TEXT("%x|%u"), MinusOne, SmallNegative)), u"ffffffff|4294967295");
	// Length modifiers truncate. For 300 under %hhd, only the low byte is kept: 300 - 256 = 44.
	// For 70000 under %hu, the value wraps: 70000 - 65536 = 4464.
	EXPECT_EQ(Str(FString::Printf(TEXT("%d|%hhd|%hu"), Byte, 300, 70000)), u"200|44|4464");
	EXPECT_EQ(Str(FString::Printf(TEXT("%lld|%llu|%llx"), Big, BigUnsigned, BigUnsigned)),
			  u"-9223372036854775808|18446744073709551615|ffffffffffffffff");
	EXPECT_EQ(Str(FString::Printf(TEXT("%d/%d/%d"), 0, -1, -1)), u"0/-1/-1");
	EXPECT_EQ(Str(FString::Printf(TEXT("%d %d"), true, ETestEnum::Value == ETestEnum::Value)), u"1 1");
	// Each '*' takes the width from the argument list before the value, so widths 4 and 3 pad 7 on
	// the left and on the right.
	EXPECT_EQ(Str(FString::Printf(TEXT("%*d|%-*d|"), 4, 7, 3, 7)), u"   7|7  |");
}

TEST(PrintfTest, FloatingPointConversions)
{
	EXPECT_EQ(Str(FString::Printf(TEXT("%f"), 1.5)), u"1.500000");
	EXPECT_EQ(Str(FString::Printf(TEXT("%f"), 1.5f)), u"1.500000");
	// 2.25 is exact in binary, so %.1f meets a true tie and prints 2.2, rounding to the even
	// digit.
	EXPECT_EQ(Str(FString::Printf(TEXT("%.2f|%8.3f|%-8.1f|"), 3.14159, -2.5, 2.25)), u"3.14|  -2.500|2.2     |");
	EXPECT_EQ(Str(FString::Printf(TEXT("%g %g %g"), 0.0001, 1e20, 100.0)), u"0.0001 1e+20 100");
	// %.17g shows enough digits to expose the binary error in 0.1, while %g still drops trailing
	// zeros, so 7.0 prints as 7.
	EXPECT_EQ(Str(FString::Printf(TEXT("%.17g %.17g %.17g"), 0.1, 7.0, 0.5)), u"0.10000000000000001 7 0.5");
	EXPECT_EQ(Str(FString::Printf(TEXT("%e|%.1E"), 12345.678, 0.00012)), u"1.234568e+04|1.2E-04");
	EXPECT_EQ(Str(FString::Printf(TEXT("%.*f"), 1, 2.25)), u"2.2");
	EXPECT_EQ(Str(FString::Printf(TEXT("Coverage: %f%%"), 12.5)), u"Coverage: 12.500000%");
}

TEST(PrintfTest, FloatsUseADotWhateverTheProcessLocale)
{
	FCommaLocaleScope Locale;
	if (!Locale.IsActive())
	{
		GTEST_SKIP() << "no locale with a decimal comma is installed";
	}
	// Confirms that the switch really produced a comma before the test checks that Printf ignores
	// it; the scope must outlive the Printf call.
	ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
	EXPECT_EQ(Str(FString::Printf(TEXT("%f %.17g %g"), 1.5, 0.25, 2.5)), u"1.500000 0.25 2.5");
}

TEST(PrintfTest, StringAndCharacterConversions)
{
	const TCHAR* Name = TEXT("abc");
	const TCHAR* Null = nullptr;
	const FString Text(TEXT("\u00e9t\u00e9 \U0001F600"));
	EXPECT_EQ(Str(FString::Printf(TEXT("%s"), Name)), u"abc");
	EXPECT_EQ(Str(FString::Printf(TEXT("[%5s][%-5s][%.2s]"), Name, Name, Name)), u"[  abc][abc  ][ab]");
	EXPECT_EQ(Str(FString::Printf(TEXT("<%s>"), *Text)), u"<\u00e9t\u00e9 \U0001F600>");
	EXPECT_EQ(Str(FString::Printf(TEXT("%s"), *FString())), u"");
	// A null string argument prints "(null)" instead of being dereferenced.
	EXPECT_EQ(Str(FString::Printf(TEXT("%s"), Null)), u"(null)");
	// %c takes both a TCHAR and a narrow char, and width 3 pads the accented letter with two
	// spaces.
	EXPECT_EQ(Str(FString::Printf(TEXT("%c%c%3c"), TEXT('x'), 'y', TEXT('\u00e9'))), u"xy  \u00e9");
	EXPECT_EQ(Str(FString::Printf(TEXT("100%% %s"), TEXT("literal"))), u"100% literal");
	EXPECT_EQ(Str(FString::Printf(TEXT("no conversions"))), u"no conversions");
	EXPECT_EQ(Str(FString::Printf(TEXT(""))), u"");
}

TEST(PrintfTest, LongOutputIsNotTruncated)
{
	const FString Long = FString::Printf(TEXT("%300d|%.250f"), 1, 1.0);
	// The expected length is 300 for the padded 1, plus 1 for the bar, plus 2 + 250 for "1." and
	// its digits: 553 in all.
	EXPECT_EQ(Long.Len(), 300 + 1 + 2 + 250);
	// The padded field ends at index 299, so from 298 the text reads a space, the 1, then the bar.
	EXPECT_TRUE(Long.Mid(298).StartsWith(TEXT(" 1|1.0000000000"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Long.EndsWith(TEXT("0000000000"), ESearchCase::CaseSensitive));
	// %.0f writes 1e300 as 301 integer digits with no exponent.
	EXPECT_EQ(Str(FString::Printf(TEXT("%.0f"), 1e300)).size(), 301u);
}

TEST(SanitizeFloatTest, DropsTrailingZerosButKeepsTheMinimumFraction)
{
	struct FCase
	{
		double Value;
		int32 MinFractionalDigits;
		const char16_t* Expected;
	};
	// Values are rounded to six fractional digits, then trailing zeros are dropped down to
	// MinFractionalDigits. So 1.23456789 gives 1.234568, while 0.0000004 rounds to 0.0. A
	// rounded-away negative such as -0.0000004 keeps its sign, but -0.0 itself prints 0.0.
	// Infinities and NaN print as inf and nan with no fraction.
	const FCase Cases[] = {
		{12.5, 1, u"12.5"},
		{40.0, 1, u"40.0"},
		{2.0, 1, u"2.0"},
		{3.0, 1, u"3.0"},
		{0.1, 1, u"0.1"},
		{-3.25, 1, u"-3.25"},
		{1e-7, 1, u"0.0"},
		{123456789.0, 1, u"123456789.0"},
		{1.23456789, 1, u"1.234568"},
		{0.0000006, 1, u"0.000001"},
		{0.0000004, 1, u"0.0"},
		{-0.0000004, 1, u"-0.0"},
		{40.0, 0, u"40"},
		{12.5, 0, u"12.5"},
		{2.0, 2, u"2.00"},
		{2.125, 2, u"2.125"},
		{1.5, 8, u"1.50000000"},
		{-0.0, 1, u"0.0"},
		{1e21, 1, u"1000000000000000000000.0"},
		{std::numeric_limits<double>::infinity(), 1, u"inf"},
		{-std::numeric_limits<double>::infinity(), 1, u"-inf"},
		{std::numeric_limits<double>::quiet_NaN(), 1, u"nan"},
	};
	for (const FCase& Case : Cases)
	{
		// The case index in the message is the pointer difference into Cases.
		EXPECT_EQ(Str(FString::SanitizeFloat(Case.Value, Case.MinFractionalDigits)), Case.Expected)
			<< "case " << (&Case - Cases);
	}
	EXPECT_EQ(Str(FString::SanitizeFloat(7.25)), u"7.25") << "one fractional digit by default";
}

TEST(SanitizeFloatTest, UsesADotUnderACommaLocale)
{
	FCommaLocaleScope Locale;
	if (!Locale.IsActive())
	{
		GTEST_SKIP() << "no locale with a decimal comma is installed";
	}
	// Both a fractional value and one padded to the minimum digit must use a dot.
	EXPECT_EQ(Str(FString::SanitizeFloat(12.5)), u"12.5");
	EXPECT_EQ(Str(FString::SanitizeFloat(40.0)), u"40.0");
}
