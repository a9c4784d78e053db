/*
 * Tests FCString and FCStringAnsi number parsing, comparison and search, plus FChar
 * classification. Atoi and Atod read the longest valid prefix and give 0 when there is none, and
 * Atoi clamps out-of-range values to the type's limits instead of wrapping. Float parsing uses '.'
 * as the decimal point even when the C locale uses a comma.
 */
#include "Misc/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(CStringTest, AtoiReadsTheLongestIntegerPrefix)
{
	struct FCase
	{
		const TCHAR* Text;
		int32 Expected;
	};
	// "1e3" stops at 'e' and "0x1A" stops at 'x', since neither is integer syntax. "- 5" gives 0
	// because the sign must touch a digit, and the Arabic-Indic digit does not count as a digit.
	const FCase Cases[] = {
		{TEXT(" 42abc"), 42},
		{TEXT("-7"), -7},
		{TEXT("+3"), 3},
		{TEXT("abc"), 0},
		{TEXT(""), 0},
		{TEXT("1e3"), 1},
		{TEXT("  -0.5x"), 0},
		{TEXT("\t\n 12 34"), 12},
		{TEXT("- 5"), 0},
		{TEXT("0x1A"), 0},
		{TEXT("007"), 7},
		{TEXT("2147483647"), INT32_MAX},
		{TEXT("2147483648"), INT32_MAX},
		{TEXT("-2147483649"), INT32_MIN},
		{TEXT("99999999999999999999999"), INT32_MAX},
		{TEXT("\u0663"), 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected) << "case " << (&Case - Cases);
	}
	EXPECT_EQ(FCString::Atoi64(TEXT("-9223372036854775808")), INT64_MIN);
	EXPECT_EQ(FCString::Atoi64(TEXT("9223372036854775808")), INT64_MAX);
	EXPECT_EQ(FCString::Atoi64(TEXT("12345678901")), 12345678901);
	// A null pointer is read as 0 rather than dereferenced.
	EXPECT_EQ(FCString::Atoi(nullptr), 0);
	EXPECT_EQ(FCStringAnsi::Atoi(" -12x"), -12);
}

TEST(CStringTest, AtofReadsTheLongestNumberPrefixInTheCLocale)
{
	struct FCase
	{
		const TCHAR* Text;
		double Expected;
	};
	// "1e" reads 1 because a bare exponent mark is not consumed, and "1,5" stops at the comma.
	// 1e999 overflows to infinity, and 1e-999 underflows to 0.
	const FCase Cases[] = {
		{TEXT(" 42abc"), 42.0},
		{TEXT("-7"), -7.0},
		{TEXT("+3"), 3.0},
		{TEXT("abc"), 0.0},
		{TEXT("1e3"), 1000.0},
		{TEXT("1e"), 1.0},
		{TEXT("  -0.5x"), -0.5},
		{TEXT(".25"), 0.25},
		{TEXT("1,5"), 1.0},
		{TEXT("1.5.5"), 1.5},
		{TEXT("0.1"), 0.1},
		{TEXT("1e999"), std::numeric_limits<double>::infinity()},
		{TEXT("-1e999"), -std::numeric_limits<double>::infinity()},
		{TEXT("1e-999"), 0.0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FCString::Atod(Case.Text), Case.Expected) << "case " << (&Case - Cases);
		// Atof must equal the double result narrowed to float.
		EXPECT_EQ(FCString::Atof(Case.Text), static_cast<float>(Case.Expected)) << "case " << (&Case - Cases);
	}
	EXPECT_TRUE(std::isnan(FCString::Atod(TEXT("nan"))));
	EXPECT_EQ(FCStringAnsi::Atod("2.5e1"), 25.0);
}

TEST(CStringTest, AtofIgnoresACommaDecimalLocale)
{
	const char* Found = nullptr;
	// Tries common locales that use a decimal comma and skips the test if none is installed.
	for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
	{
		if (std::setlocale(LC_ALL, Name))
		{
			Found = Name;
			break;
		}
	}
	if (!Found)
	{
		GTEST_SKIP() << "no locale with a decimal comma is installed";
	}
	EXPECT_EQ(FCString::Atof(TEXT("1.5")), 1.5f);
	EXPECT_EQ(FCString::Atof(TEXT("1,5")), 1.0f);
	// EXPECT failures do not return, so the C locale is always restored here for later tests.
	std::setlocale(LC_ALL, "C");
}

TEST(CStringTest, StrtoiReportsWhereItStopped)
{
	const TCHAR* Text = TEXT("  ff zz");
	TCHAR* End = nullptr;
	// Base 16 skips the two spaces and reads "ff" as 255. End then points at the space after it,
	// Text + 4.
	EXPECT_EQ(FCString::Strtoi(Text, &End, 16), 255);
	EXPECT_EQ(End, Text + 4);
	// Base 0 takes the base from the prefix, so 0x1A reads as 26.
	EXPECT_EQ(FCString::Strtoi(TEXT("0x1A"), nullptr, 0), 26);
	EXPECT_EQ(FCString::Strtoi(Text + 4, &End, 10), 0);
	EXPECT_EQ(End, Text + 4) << "nothing read leaves End at the start";
}

TEST(CStringTest, ComparisonAndSearch)
{
	EXPECT_EQ(FCString::Strcmp(TEXT("abc"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Strcmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_EQ(FCString::Stricmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Stricmp(TEXT("ab"), TEXT("abc")), 0);
	// '_' is 0x5F, above 'Z' at 0x5A but below 'z' at 0x7A. The result therefore depends on
	// folding to upper case.
	EXPECT_GT(FCString::Stricmp(TEXT("a_"), TEXT("aZ")), 0) << "letters fold to upper case, '_' sorts after them";
	EXPECT_EQ(FCString::Strncmp(TEXT("abcX"), TEXT("abcY"), 3), 0);
	EXPECT_EQ(FCString::Strnicmp(TEXT("ABCX"), TEXT("abcY"), 3), 0);
	// Strlen counts TCHAR units. The expected 2 means a character outside the Basic Multilingual
	// Plane takes a surrogate pair.
	EXPECT_EQ(FCString::Strlen(TEXT("\U0001F600")), 2);

	const TCHAR* Hay = TEXT("Hello World");
	EXPECT_EQ(FCString::Strstr(Hay, TEXT("World")), Hay + 6);
	EXPECT_EQ(FCString::Strstr(Hay, TEXT("world")), nullptr);
	EXPECT_EQ(FCString::Stristr(Hay, TEXT("WORLD")), Hay + 6);
	EXPECT_EQ(FCString::Strchr(Hay, TEXT('o')), Hay + 4);
	// The first 'o' is in "Hello" at index 4, and the last is in "World" at index 7.
	EXPECT_EQ(FCString::Strrchr(Hay, TEXT('o')), Hay + 7);
}

TEST(CharTest, ClassificationIsAscii)
{
	EXPECT_EQ(FChar::ToUpper(TEXT('a')), TEXT('A'));
	// Only ASCII letters change case; é is returned unchanged.
	EXPECT_EQ(FChar::ToUpper(TEXT('\u00e9')), TEXT('\u00e9'));
	EXPECT_EQ(FChar::ToLower(TEXT('Z')), TEXT('z'));
	EXPECT_EQ(FChar::ToLower(TEXT('[')), TEXT('['));
	EXPECT_TRUE(FChar::IsDigit(TEXT('9')));
	EXPECT_FALSE(FChar::IsDigit(TEXT('\u0663')));
	EXPECT_TRUE(FChar::IsWhitespace(TEXT('\v')));
	EXPECT_FALSE(FChar::IsWhitespace(TEXT('\u00a0')));
	EXPECT_TRUE(FChar::IsAlpha(TEXT('q')));
	EXPECT_FALSE(FChar::IsAlpha(TEXT('@')));
	EXPECT_TRUE(FChar::IsAlnum(TEXT('7')));
	EXPECT_TRUE(FChar::IsHexDigit(TEXT('F')));
	EXPECT_FALSE(FChar::IsHexDigit(TEXT('g')));
	EXPECT_TRUE(FChar::IsPunct(TEXT('!')));
}
