/*
 * Tests the JSON reader through FJsonSerializer::Deserialize. It covers which texts parse and to
 * what values, which fail, the wording and character offset of errors, the object overload's
 * refusal of other roots, single use of a reader, repeated names and the nesting limit. Reparse is
 * the common path: it parses any value, checks that success leaves no error and failure leaves no
 * value, and turns the result into condensed text inside {"v": ...} so scalars can be compared as
 * strings.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace JsonTest;

namespace
{
FString Text16(const std::u16string& Source)
{
	// Passes the length explicitly so embedded null characters stay in the text.
	return FString(static_cast<int32>(Source.size()), Source.data());
}

/** Parses any value and writes it back condensed inside {"v": ...}, or returns the reader's error. */
std::u16string Reparse(const std::u16string& Source, bool& bOutParsed)
{
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text16(Source));
	TSharedPtr<FJsonValue> Value;
	bOutParsed = FJsonSerializer::Deserialize(Reader, Value);
	if (!bOutParsed)
	{
		EXPECT_FALSE(Value.IsValid());
		return Str(Reader->GetErrorMessage());
	}
	EXPECT_TRUE(Reader->GetErrorMessage().IsEmpty());
	TSharedRef<FJsonObject> Wrapper = MakeShared<FJsonObject>();
	// Wrapping lets a scalar root go through WriteCondensed, which takes an object.
	Wrapper->SetField(TEXT("v"), Value);
	return WriteCondensed(Wrapper);
}

// Depth copies of Open, then Inner, then Depth copies of Close; for example, Nested(2, "[", "1",
// "]") is [[1]].
std::u16string Nested(int32 Depth, const std::u16string& Open, const std::u16string& Inner, const std::u16string& Close)
{
	std::u16string Result;
	for (int32 Index = 0; Index < Depth; ++Index)
	{
		Result += Open;
	}
	Result += Inner;
	for (int32 Index = 0; Index < Depth; ++Index)
	{
		Result += Close;
	}
	return Result;
}
} // namespace

TEST(JsonReaderTest, ValidTextReadsToTheExpectedValues)
{
	// Numbers come back as doubles: written with 17 significant digits where needed (0.1), rounded
	// to the nearest double for long integers (9007199254740993 becomes 2^53 = 9007199254740992)
	// and underflowing to a signed zero. An escaped slash is written back plainly.
	const struct
	{
		std::u16string Source;
		std::u16string Expected;
	} Cases[] = {
		{u"{\"a\":\"b\",\"n\":[1,-2.5,true,false,null],\"o\":{}}",
			u"{\"v\":{\"a\":\"b\",\"n\":[1,-2.5,true,false,null],\"o\":{}}}"},
		{u" \t\r\n[ 1 , \"x\" ] \t\r\n", u"{\"v\":[1,\"x\"]}"},
		{u"\"just a string\"", u"{\"v\":\"just a string\"}"},
		{u"null", u"{\"v\":null}"},
		{u"\"\\u00e9\\u20AC \\\" \\\\ \\/ \\b\\f\\n\\r\\t\"", u"{\"v\":\"\u00e9\u20ac \\\" \\\\ / \\b\\f\\n\\r\\t\"}"},
		{u"\"\\ud83d\\ude00\"", u"{\"v\":\"\U0001F600\"}"},
		{u"\"\U0001F600 \u00e9\"", u"{\"v\":\"\U0001F600 \u00e9\"}"},
		{u"\"a\\u0000b\"", u"{\"v\":\"a\\u0000b\"}"},
		{u"-0", u"{\"v\":-0}"},
		{u"-0.0", u"{\"v\":-0}"},
		{u"0.1", u"{\"v\":0.10000000000000001}"},
		{u"1E2", u"{\"v\":100}"},
		{u"12345678901234567890", u"{\"v\":1.2345678901234567e+19}"},
		{u"123456789012345678901234567890", u"{\"v\":1.2345678901234568e+29}"},
		{u"9007199254740993", u"{\"v\":9007199254740992}"},
		{u"1e-400", u"{\"v\":0}"},
		{u"-1e-400", u"{\"v\":-0}"},
		{u"4.9e-324", u"{\"v\":4.9406564584124654e-324}"},
		{u"1.7976931348623157e308", u"{\"v\":1.7976931348623157e+308}"},
	};
	for (const auto& Case : Cases)
	{
		bool bParsed = false;
		EXPECT_EQ(Reparse(Case.Source, bParsed), Case.Expected);
		EXPECT_TRUE(bParsed);
	}
}

TEST(JsonReaderTest, InvalidTextFailsWithAReason)
{
	// Covers trailing content, comments, non-JSON number forms, overflow to infinity, raw control
	// characters, bad escapes, lone or reversed surrogates (escaped or raw) and content after a
	// null character.
	const std::u16string Cases[] = {
		u"",
		u"  \r\n",
		u"{",
		u"{}x",
		u"{} {}",
		u"[1] ]",
		u"1 2",
		u"[1,]",
		u"{\"a\":1,}",
		u"{'a':1}",
		u"{a:1}",
		u"{\"a\" 1}",
		u"// comment\n{}",
		u"{} // comment",
		u"NaN",
		u"Infinity",
		u"01",
		u"1.",
		u".5",
		u"+1",
		u"1e400",
		u"-1e400",
		u"\"tab\tinside\"",
		u"\"unterminated",
		u"\"\\x41\"",
		u"\"\\ud800\"",
		u"\"\\udc00\"",
		u"\"\\ud800\\u0041\"",
		u"\"\\ude00\\ud83d\"",
		u"{\"\\udc00\":1}",
		std::u16string(u"\"a") + char16_t(0xD800) + u"b\"",
		std::u16string(u"\"a") + char16_t(0xDC00) + u"\"",
		std::u16string(u"{}\0garbage", 10),
		std::u16string(u"[1\0]", 4),
	};
	for (const std::u16string& Case : Cases)
	{
		bool bParsed = true;
		const std::u16string Error = Reparse(Case, bParsed);
		EXPECT_FALSE(bParsed) << testing::PrintToString(Case);
		EXPECT_FALSE(Error.empty()) << testing::PrintToString(Case);
	}
}

TEST(JsonReaderTest, ErrorMessageNamesTheFailureAndItsOffset)
{
	bool bParsed = true;
	// Offset 8 is the x after {"a":1} and one space.
	EXPECT_EQ(Reparse(u"{\"a\":1} x", bParsed),
		u"The document root must not be followed by other values. (at character 8)");
	// The offset is 10, the end of the 10-character text, not the position of the escape.
	EXPECT_EQ(Reparse(u"\"ok\\udc00\"", bParsed), u"Unpaired UTF-16 surrogate in a string (at character 10)");
	// The null character at offset 2 itself counts as a following value.
	EXPECT_EQ(Reparse(std::u16string(u"{}\0{}", 5), bParsed),
		u"The document root must not be followed by other values. (at character 2)");
}

TEST(JsonReaderTest, ObjectReadingRefusesOtherRoots)
{
	for (const char16_t* Source : {u"[1]", u"1", u"\"x\"", u"null", u"true"})
	{
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(FString(Source));
		TSharedPtr<FJsonObject> Object;
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object)) << testing::PrintToString(Source);
		EXPECT_FALSE(Object.IsValid());
		// The wrong-root message carries no offset.
		EXPECT_EQ(Str(Reader->GetErrorMessage()), u"The JSON value is not an object.");
	}

	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(TEXT("{\"data\":{\"id\":3}}")), Object));
	EXPECT_EQ(Object->GetObjectField(TEXT("data"))->GetNumberField(TEXT("id")), 3.0);
}

TEST(JsonReaderTest, AReaderServesOneParse)
{
	FString Text(TEXT("{\"a\":[1,\"x\"]}"));
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(MoveTemp(Text));
	TSharedPtr<FJsonObject> First;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Reader, First));
	EXPECT_EQ(WriteCondensed(First.ToSharedRef()), u"{\"a\":[1,\"x\"]}");

	TSharedPtr<FJsonObject> Second;
	// The first parse consumed the reader's input, so a second parse sees an empty document at
	// offset 0.
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Second));
	EXPECT_EQ(Str(Reader->GetErrorMessage()), u"The document is empty. (at character 0)");
}

TEST(JsonReaderTest, RepeatedNameKeepsTheFirstPlaceAndTheLastValue)
{
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(
		TJsonReaderFactory<TCHAR>::Create(TEXT("{\"a\":1,\"b\":2,\"a\":{\"x\":true},\"B\":\"last\"}")), Object));
	// b keeps its place, but B's spelling and value win, just as the later a's value does.
	EXPECT_EQ(WriteCondensed(Object.ToSharedRef()), u"{\"a\":{\"x\":true},\"B\":\"last\"}");
}

TEST(JsonReaderTest, NestingIsBoundedAtTheLimit)
{
	const int32 Limit = FJsonSerializer::MaxNestingDepth;
	// Each shape nests LevelsPerOpen containers per repetition around an innermost value of InnerLevels.
	const struct
	{
		std::u16string Open;
		std::u16string Inner;
		std::u16string Close;
		int32 LevelsPerOpen;
		int32 InnerLevels;
	} Shapes[] = {
		{u"[", u"1", u"]", 1, 0},
		{u"{\"a\":", u"{}", u"}", 1, 1},
		{u"[{\"a\":", u"1", u"}]", 2, 0},
	};
	for (const auto& Shape : Shapes)
	{
		// The number of repetitions that reaches exactly Limit levels. The object shape counts its
		// inner {} as one level and so gets Limit - 1; the mixed shape adds two levels per
		// repetition and so gets Limit / 2, and the ASSERT below then requires Limit to be even.
		const int32 AtLimit = (Limit - Shape.InnerLevels) / Shape.LevelsPerOpen;
		ASSERT_EQ(AtLimit * Shape.LevelsPerOpen + Shape.InnerLevels, Limit);

		bool bParsed = false;
		Reparse(Nested(AtLimit, Shape.Open, Shape.Inner, Shape.Close), bParsed);
		EXPECT_TRUE(bParsed) << testing::PrintToString(Shape.Open);

		const std::u16string Error = Reparse(Nested(AtLimit + 1, Shape.Open, Shape.Inner, Shape.Close), bParsed);
		EXPECT_FALSE(bParsed) << testing::PrintToString(Shape.Open);
		// rfind at position 0 checks that the message starts with this prefix.
		EXPECT_EQ(Error.rfind(u"Nesting too deep", 0), 0u) << testing::PrintToString(Error);
	}
}

TEST(JsonReaderTest, DepthBombFailsCleanly)
{
	for (const std::u16string& Unit : {std::u16string(u"["), std::u16string(u"{\"a\":")})
	{
		std::u16string Bomb;
		// 100000 openers and no closers: the reader must stop at the depth limit before reaching
		// the end, so the error is about nesting rather than an unterminated document.
		for (int32 Index = 0; Index < 100000; ++Index)
		{
			Bomb += Unit;
		}
		bool bParsed = true;
		const std::u16string Error = Reparse(Bomb, bParsed);
		EXPECT_FALSE(bParsed);
		EXPECT_EQ(Error.rfind(u"Nesting too deep", 0), 0u) << testing::PrintToString(Error);
	}
}

TEST(JsonReaderTest, NumbersReadAsDoubles)
{
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(
		TJsonReaderFactory<TCHAR>::Create(TEXT("{\"big\":18446744073709551616,\"neg\":-0,\"frac\":2.5e-3}")),
		Object));
	// 2^64 is beyond int64 but is exact as a double.
	EXPECT_EQ(Object->GetNumberField(TEXT("big")), 18446744073709551616.0);
	// -0 keeps its sign bit after parsing.
	EXPECT_TRUE(std::signbit(Object->GetNumberField(TEXT("neg"))));
	EXPECT_EQ(Object->GetNumberField(TEXT("frac")), 2.5e-3);
	EXPECT_TRUE(Object->HasTypedField<EJson::Number>(TEXT("big")));
}
