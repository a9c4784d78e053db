/*
 * Pins the behaviour of FString. Covered areas are storage with a terminator, Latin-1 widening of
 * ANSI text, case rules for comparison and search, Find, Split, Replace and ParseIntoArray. It
 * also covers substring clamping, trimming, case mapping, IsNumeric, building and path joining,
 * and range-for iteration. Many helpers ignore case by default while Equals and Compare do not,
 * and the tests check both sides. Results are compared as char16_t strings through Str; Strs does
 * the same for an array.
 */
#include "CoreTestStrings.h"

#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TArray<std::u16string> Strs(const TArray<FString>& Values)
{
	TArray<std::u16string> Result;
	for (const FString& Value : Values)
	{
		Result.Add(Str(Value));
	}
	return Result;
}
} // namespace

TEST(StringTest, EmptyStringHasNoAllocationAndAnEmptyText)
{
	const FString Empty;
	EXPECT_EQ(Empty.Len(), 0);
	EXPECT_TRUE(Empty.IsEmpty());
	// An empty FString holds no characters, not even a terminator, yet operator* still yields a
	// pointer to empty text, so callers may dereference it. "abc" stores 4 units, the last one a
	// terminator.
	EXPECT_EQ(Empty.GetCharArray().Num(), 0);
	ASSERT_NE(*Empty, nullptr);
	EXPECT_EQ(**Empty, TEXT('\0'));

	const FString Text(TEXT("abc"));
	EXPECT_EQ(Text.Len(), 3);
	EXPECT_EQ(Text.GetCharArray().Num(), 4);
	EXPECT_EQ(Text.GetCharArray().Last(), TEXT('\0'));
}

TEST(StringTest, AnsiTextWidensEachByteAsLatin1)
{
	// Each narrow char is widened by byte value, so 0xE9 becomes U+00E9 rather than being decoded
	// as UTF-8. A u8 literal, by contrast, is decoded into its accented letter and emoji.
	const FString Text("A\xE9z");
	ASSERT_EQ(Text.Len(), 3);
	EXPECT_EQ(Text[1], TCHAR(0xE9));
	EXPECT_EQ(Str(FString(u8"\u00e9\U0001F600")), u"\u00e9\U0001F600");
}

TEST(StringTest, EqualityAndOrderingIgnoreCaseButEqualsAndCompareDoNotByDefault)
{
	const FString Lower(TEXT("hello")), Upper(TEXT("HELLO"));
	EXPECT_TRUE(Lower == Upper);
	EXPECT_TRUE(Lower == TEXT("HeLLo"));
	EXPECT_TRUE(TEXT("HeLLo") == Lower);
	EXPECT_FALSE(Lower != Upper);
	EXPECT_FALSE(Lower.Equals(Upper));
	EXPECT_TRUE(Lower.Equals(Upper, ESearchCase::IgnoreCase));
	// Compare is positive here because 'h' sorts after 'H' by code unit.
	EXPECT_GT(Lower.Compare(Upper), 0);
	EXPECT_EQ(Lower.Compare(Upper, ESearchCase::IgnoreCase), 0);
	// < ignores case, so neither hello nor HELLO orders first, and "apple" sorts before "Banana"
	// even though 'B' is below 'a' by code unit.
	EXPECT_FALSE(Lower < Upper);
	EXPECT_FALSE(Upper < Lower);
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
	// The hash ignores case to agree with ==, so case variants land on the same key in hashed
	// containers.
	EXPECT_EQ(GetTypeHash(Lower), GetTypeHash(Upper));
	EXPECT_NE(GetTypeHash(Lower), GetTypeHash(FString(TEXT("hellp"))));
	EXPECT_FALSE(FString(TEXT("a")) == FString(TEXT("a ")));
}

struct FSearchCase
{
	const TCHAR* Haystack;
	const TCHAR* Needle;
	ESearchCase::Type SearchCase;
	ESearchDir::Type SearchDir;
	int32 StartPosition;
	int32 Expected;
};

TEST(StringTest, FindHonoursCaseDirectionAndStart)
{
	// INDEX_NONE searches the whole string, and an empty needle matches at 0. FromEnd accepts only
	// matches lying wholly before StartPosition. From 8, the case-sensitive match at 6 would run
	// to 9, so 0 is returned. From 6, the match at 3 ends exactly at 6 and counts.
	const FSearchCase Cases[] = {
		{TEXT("Hello World"), TEXT("world"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 6},
		{TEXT("Hello World"), TEXT("world"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT("abcABCabc"), TEXT("ABC"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 3},
		{TEXT("abcABCabc"), TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 3},
		{TEXT("abcABCabc"), TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 6},
		{TEXT("abcABCabc"), TEXT("abc"), ESearchCase::CaseSensitive, ESearchDir::FromEnd, 8, 0},
		{TEXT("abcABCabc"), TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 6, 3},
		{TEXT("abc"), TEXT("abcd"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT("abc"), TEXT("c"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 99, INDEX_NONE},
		{TEXT("abc"), TEXT(""), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{TEXT(""), TEXT("a"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, INDEX_NONE},
	};
	for (const FSearchCase& Case : Cases)
	{
		EXPECT_EQ(FString(Case.Haystack).Find(Case.Needle, Case.SearchCase, Case.SearchDir, Case.StartPosition),
				  Case.Expected)
			<< "case " << (&Case - Cases);
	}
}

TEST(StringTest, SearchHelpersIgnoreCaseByDefault)
{
	const FString Text(TEXT("Content-Type: TEXT/html"));
	EXPECT_TRUE(Text.Contains(TEXT("text/HTML")));
	EXPECT_FALSE(Text.Contains(TEXT("text/HTML"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.StartsWith(TEXT("content")));
	EXPECT_FALSE(Text.StartsWith(TEXT("content"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.EndsWith(TEXT("HTML")));
	EXPECT_FALSE(Text.EndsWith(TEXT("HTML"), ESearchCase::CaseSensitive));
	// An empty prefix or suffix never matches, unlike an empty needle in Find.
	EXPECT_FALSE(Text.StartsWith(TEXT("")));
	EXPECT_FALSE(Text.EndsWith(TEXT("")));
	EXPECT_FALSE(FString(TEXT("ab")).EndsWith(TEXT("xab")));

	FString Left, Right;
	// Split divides around the first match and drops it. The case-insensitive ": text" is found at
	// 12, leaving "Content-Type" and "/html".
	EXPECT_TRUE(Text.Split(TEXT(": text"), &Left, &Right));
	EXPECT_EQ(Str(Left), u"Content-Type");
	EXPECT_EQ(Str(Right), u"/html");
	EXPECT_FALSE(Text.Split(TEXT(": text"), &Left, &Right, ESearchCase::CaseSensitive));
	EXPECT_EQ(Str(Left), u"Content-Type") << "a failed split leaves the outputs alone";

	FString Path(TEXT("a/b/c"));
	// FromEnd splits at the last slash. Path is both the source and the right-hand output, and it
	// ends up holding "c".
	EXPECT_TRUE(Path.Split(TEXT("/"), &Left, &Path, ESearchCase::CaseSensitive, ESearchDir::FromEnd));
	EXPECT_EQ(Str(Left), u"a/b");
	EXPECT_EQ(Str(Path), u"c");
}

TEST(StringTest, ReplaceIsOneLeftToRightPassOverNonOverlappingMatches)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* From;
		const TCHAR* To;
		ESearchCase::Type SearchCase;
		const char16_t* Expected;
		int32 Count;
	};
	// Matches are taken left to right without overlap, and replacement text is not rescanned.
	// "aaa" gives one match plus a leftover "a", and "b" to "bb" stays "abbc". An empty From
	// replaces nothing, and ReplaceInline returns the count.
	const FCase Cases[] = {
		{TEXT("aaa"), TEXT("aa"), TEXT("b"), ESearchCase::IgnoreCase, u"ba", 1},
		{TEXT("aaaa"), TEXT("aa"), TEXT("b"), ESearchCase::IgnoreCase, u"bb", 2},
		{TEXT("abc"), TEXT("b"), TEXT("bb"), ESearchCase::IgnoreCase, u"abbc", 1},
		{TEXT("AbAB"), TEXT("ab"), TEXT("x"), ESearchCase::IgnoreCase, u"xx", 2},
		{TEXT("AbAB"), TEXT("ab"), TEXT("x"), ESearchCase::CaseSensitive, u"AbAB", 0},
		{TEXT("a: b, c: d"), TEXT(": "), TEXT(":"), ESearchCase::IgnoreCase, u"a:b, c:d", 2},
		{TEXT("abc"), TEXT(""), TEXT("x"), ESearchCase::IgnoreCase, u"abc", 0},
		{TEXT("a=b=="), TEXT("="), TEXT("*"), ESearchCase::CaseSensitive, u"a*b**", 3},
		{TEXT("line\nbreak"), TEXT("\n"), TEXT(""), ESearchCase::CaseSensitive, u"linebreak", 1},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text(Case.Text);
		EXPECT_EQ(Str(Text.Replace(Case.From, Case.To, Case.SearchCase)), Case.Expected);
		FString Inline(Case.Text);
		EXPECT_EQ(Inline.ReplaceInline(Case.From, Case.To, Case.SearchCase), Case.Count);
		EXPECT_EQ(Str(Inline), Case.Expected);
	}
}

TEST(StringTest, ParseIntoArrayMatchesDelimiterWithCaseAndCullsEmptyPieces)
{
	TArray<FString> Pieces;
	// Culling drops the empty pieces from the leading, trailing and doubled spaces, leaving 3.
	EXPECT_EQ(FString(TEXT(" v  1 2 ")).ParseIntoArray(Pieces, TEXT(" "), true), 3);
	EXPECT_EQ(Strs(Pieces), (TArray<std::u16string>{u"v", u"1", u"2"}));

	// Without culling every delimiter splits, so two delimiters give three pieces, empty ones
	// included.
	EXPECT_EQ(FString(TEXT("7//5")).ParseIntoArray(Pieces, TEXT("/"), false), 3);
	EXPECT_EQ(Strs(Pieces), (TArray<std::u16string>{u"7", u"", u"5"}));

	EXPECT_EQ(FString(TEXT("/a/")).ParseIntoArray(Pieces, TEXT("/"), false), 3);
	EXPECT_EQ(Strs(Pieces), (TArray<std::u16string>{u"", u"a", u""}));

	// The delimiter matches with case, so the upper-case X does not split.
	EXPECT_EQ(FString(TEXT("300x250X1")).ParseIntoArray(Pieces, TEXT("x"), true), 2);
	EXPECT_EQ(Strs(Pieces), (TArray<std::u16string>{u"300", u"250X1"}));

	// A tab is not the space delimiter. An empty source or an empty delimiter yields 0 pieces.
	EXPECT_EQ(FString(TEXT("a\tb")).ParseIntoArray(Pieces, TEXT(" "), true), 1);
	EXPECT_EQ(FString().ParseIntoArray(Pieces, TEXT(","), false), 0);
	EXPECT_EQ(FString(TEXT("a,b")).ParseIntoArray(Pieces, TEXT(""), false), 0);

	FString Self(TEXT("x,y"));
	Pieces = {Self};
	// The source is an element of the output array, so it must be read in full before the array's
	// contents are replaced.
	Pieces[0].ParseIntoArray(Pieces, TEXT(","));
	EXPECT_EQ(Strs(Pieces), (TArray<std::u16string>{u"x", u"y"}));
}

TEST(StringTest, ParseIntoArrayLinesSplitsOnCrLfCrAndLf)
{
	TArray<FString> Lines;
	const FString Text(TEXT("v 1\r\nvt 2\rvn 3\n\n\r\nf 4\r\n"));
	// \r\n, \r and \n each end a line. The default culls the two empty lines, leaving 4.
	EXPECT_EQ(Text.ParseIntoArrayLines(Lines), 4);
	EXPECT_EQ(Strs(Lines), (TArray<std::u16string>{u"v 1", u"vt 2", u"vn 3", u"f 4"}));

	// Without culling, the \n after \r\n gives an empty line and the final \r gives a trailing
	// empty one.
	EXPECT_EQ(FString(TEXT("a\r\n\nb\r")).ParseIntoArrayLines(Lines, false), 4);
	EXPECT_EQ(Strs(Lines), (TArray<std::u16string>{u"a", u"", u"b", u""}));

	EXPECT_EQ(FString(TEXT("\n\r\n")).ParseIntoArrayLines(Lines), 0);
}

TEST(StringTest, SubstringsClampTheirCounts)
{
	// Counts and positions are clamped to the string. Left(99) is the whole string, and negative
	// counts give empty text. Mid(-2, 4) keeps the part of [-2, 2) that lies inside, "ab".
	const FString Text(TEXT("abcdef"));
	EXPECT_EQ(Str(Text.Left(2)), u"ab");
	EXPECT_EQ(Str(Text.Left(99)), u"abcdef");
	EXPECT_EQ(Str(Text.Left(-1)), u"");
	EXPECT_EQ(Str(Text.Right(2)), u"ef");
	EXPECT_EQ(Str(Text.LeftChop(2)), u"abcd");
	EXPECT_EQ(Str(Text.RightChop(2)), u"cdef");
	EXPECT_EQ(Str(Text.RightChop(9)), u"");
	EXPECT_EQ(Str(Text.Mid(2, 3)), u"cde");
	EXPECT_EQ(Str(Text.Mid(4)), u"ef");
	EXPECT_EQ(Str(Text.Mid(-2, 4)), u"ab");
	EXPECT_EQ(Str(Text.Mid(9, 1)), u"");
	EXPECT_EQ(Str(Text.Mid(1, -1)), u"");

	FString Inline(Text);
	// "abcdef" becomes "bcde", then "bcd", then "cd".
	Inline.MidInline(1, 4);
	Inline.LeftChopInline(1);
	Inline.RightChopInline(1);
	EXPECT_EQ(Str(Inline), u"cd");
}

TEST(StringTest, TrimCaseReverseAndNumeric)
{
	EXPECT_EQ(Str(FString(TEXT(" \t a b \r\n")).TrimStartAndEnd()), u"a b");
	EXPECT_EQ(Str(FString(TEXT("  a ")).TrimStart()), u"a ");
	EXPECT_EQ(Str(FString(TEXT("  a ")).TrimEnd()), u"  a");
	EXPECT_EQ(Str(FString(TEXT(" \n ")).TrimStartAndEnd()), u"");
	// Case mapping changes only ASCII letters; the accented letters pass through.
	EXPECT_EQ(Str(FString(TEXT("aZ_\u00e9")).ToUpper()), u"AZ_\u00e9");
	EXPECT_EQ(Str(FString(TEXT("aZ_\u00c9")).ToLower()), u"az_\u00c9");
	EXPECT_EQ(Str(FString(TEXT("abc")).Reverse()), u"cba");

	// The cases allow one optional sign, digits and at most one dot, with no exponent or spaces. A
	// lone "-" passes and empty text fails.
	const std::pair<const TCHAR*, bool> Numeric[] = {
		{TEXT("123"), true},  {TEXT("-1.5"), true}, {TEXT("+3"), true},	 {TEXT("1.2.3"), false},
		{TEXT("1e3"), false}, {TEXT(""), false},	{TEXT(" 1"), false}, {TEXT("-"), true},
	};
	for (const auto& Case : Numeric)
	{
		EXPECT_EQ(FString(Case.first).IsNumeric(), Case.second) << "case " << (&Case - Numeric);
	}
}

TEST(StringTest, AppendingInsertingAndRemoving)
{
	FString Text(TEXT("ab"));
	Text += TEXT("cd");
	Text += FString(TEXT("ef"));
	Text.AppendChar(TEXT('g'));
	Text.AppendInt(-42);
	// Appending two units from Text's own buffer must give "abcdefg-42ab", 12 units.
	Text.Append(*Text, 2); // from itself
	EXPECT_EQ(Str(Text), u"abcdefg-42ab");
	Text.InsertAt(0, TEXT('<'));
	Text.InsertAt(Text.Len(), FString(TEXT(">")));
	// After the brackets are inserted, RemoveAt(1, 7) drops "abcdefg", leaving "<-42ab>".
	Text.RemoveAt(1, 7);
	EXPECT_EQ(Str(Text), u"<-42ab>");

	EXPECT_EQ(Str(FString(TEXT("a")) + TEXT("b") + FString(TEXT("c"))), u"abc");
	EXPECT_EQ(Str(TEXT("x") + FString(TEXT("y"))), u"xy");
	EXPECT_EQ(Str(FString::FromInt(INT32_MIN)), u"-2147483648");
	EXPECT_EQ(Str(FString::Chr(TEXT('q'))), u"q");

	// operator/ joins with exactly one slash, keeps an existing trailing one without doubling it,
	// and adds none after an empty left side.
	EXPECT_EQ(Str(FString(TEXT("Saved")) / TEXT("Cache")), u"Saved/Cache");
	EXPECT_EQ(Str(FString(TEXT("Saved/")) / TEXT("Cache")), u"Saved/Cache");
	EXPECT_EQ(Str(FString() / TEXT("Cache")), u"Cache");

	FString Prefixed(TEXT("LogTemp: x"));
	// RemoveFromStart ignores case by default and returns whether it removed anything.
	EXPECT_TRUE(Prefixed.RemoveFromStart(TEXT("logtemp: ")));
	EXPECT_FALSE(Prefixed.RemoveFromEnd(TEXT("y")));
	EXPECT_EQ(Str(Prefixed), u"x");

	const TArray<FString> Parts{FString(TEXT("a")), FString(TEXT("b")), FString(TEXT("c"))};
	EXPECT_EQ(Str(FString::Join(Parts, TEXT(", "))), u"a, b, c");

	int32 Index = 0;
	EXPECT_TRUE(FString(TEXT("a.b.c")).FindChar(TEXT('.'), Index));
	EXPECT_EQ(Index, 1);
	EXPECT_TRUE(FString(TEXT("a.b.c")).FindLastChar(TEXT('.'), Index));
	EXPECT_EQ(Index, 3);
	// A failed search sets Index to INDEX_NONE rather than leaving the earlier 3.
	EXPECT_FALSE(FString(TEXT("abc")).FindLastChar(TEXT('.'), Index));
	EXPECT_EQ(Index, INDEX_NONE);
}

TEST(StringTest, RangedForVisitsCodeUnitsWithoutTheTerminator)
{
	std::u16string Seen;
	// Iteration stops before the terminator, and an empty string yields nothing at all.
	for (const TCHAR Char : FString(TEXT("xyz")))
	{
		Seen += Char;
	}
	EXPECT_EQ(Seen, u"xyz");
	for (const TCHAR Char : FString())
	{
		ADD_FAILURE() << static_cast<int>(Char);
	}
}
