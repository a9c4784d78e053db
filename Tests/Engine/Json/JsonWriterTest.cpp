/*
 * Pins the exact text the JSON writer produces. A table of layout cases drives three parameterized
 * tests: exact pretty text, exact condensed text, and a round trip. Each case pairs a tree builder
 * with its expected pretty and condensed output. The round trip parses the pretty text and
 * compares condensed writes of both trees. Separate tests cover string escaping, numbers against
 * printf's %.17g on fixed and random doubles and under a decimal-comma locale, the deferred output
 * of Close, and the default print policy.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>

using namespace JsonTest;

namespace
{
// Name becomes the test name and its printed form. Build is a function so each test gets a freshly
// built tree.
struct FLayoutCase
{
	const char* Name;
	std::function<TSharedRef<FJsonObject>()> Build;
	const char16_t* Pretty;
	const char16_t* Condensed;
};

// The pretty expectations encode the layout rules: CRLF line ends, tab indents and ": " after
// names. An object member's braces start on their own line below its name. Numbers, booleans and
// nulls in an array share a line between "[ " and " ]". An empty array prints "[]", and an empty
// object prints "{", CRLF, "}".
const FLayoutCase LayoutCases[] = {
	{"EmptyRoot", [] { return Object({}); }, u"{\r\n}", u"{}"},
	{"ScalarMembers",
		[] {
			return Object({{TEXT("s"), Text(TEXT("v"))}, {TEXT("n"), Num(7)}, {TEXT("t"), Bool(true)},
				{TEXT("f"), Bool(false)}, {TEXT("z"), Null()}});
		},
		u"{\r\n\t\"s\": \"v\",\r\n\t\"n\": 7,\r\n\t\"t\": true,\r\n\t\"f\": false,\r\n\t\"z\": null\r\n}",
		u"{\"s\":\"v\",\"n\":7,\"t\":true,\"f\":false,\"z\":null}"},
	{"RequestBody",
		[] {
			return Object({{TEXT("query"), Text(TEXT("mutation X { X }"))},
				{TEXT("variables"), ObjectValue({{TEXT("adSurfaceId"), Text(TEXT("abc"))}})},
				{TEXT("operationName"), Text(TEXT("DeleteAdSurface"))}});
		},
		u"{\r\n\t\"query\": \"mutation X { X }\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"adSurfaceId\": \"abc\"\r\n\t},"
		u"\r\n\t\"operationName\": \"DeleteAdSurface\"\r\n}",
		u"{\"query\":\"mutation X { X }\",\"variables\":{\"adSurfaceId\":\"abc\"},\"operationName\":\"DeleteAdSurface\"}"},
	{"EmptyObjectMember", [] { return Object({{TEXT("variables"), ObjectValue({})}}); },
		u"{\r\n\t\"variables\":\r\n\t{\r\n\t}\r\n}", u"{\"variables\":{}}"},
	{"EmptyArrayMember", [] { return Object({{TEXT("a"), Array({})}}); }, u"{\r\n\t\"a\": []\r\n}",
		u"{\"a\":[]}"},
	{"NumbersShareALine", [] { return Object({{TEXT("a"), Array({Num(1), Num(2.5), Num(-3)})}}); },
		u"{\r\n\t\"a\": [ 1, 2.5, -3 ]\r\n}", u"{\"a\":[1,2.5,-3]}"},
	{"BooleansAndNullsShareALine", [] { return Object({{TEXT("a"), Array({Bool(true), Bool(false), Null()})}}); },
		u"{\r\n\t\"a\": [ true, false, null ]\r\n}", u"{\"a\":[true,false,null]}"},
	{"StringsOneALine", [] { return Object({{TEXT("a"), Array({Text(TEXT("x")), Text(TEXT("y"))})}}); },
		u"{\r\n\t\"a\": [\r\n\t\t\"x\",\r\n\t\t\"y\"\r\n\t]\r\n}", u"{\"a\":[\"x\",\"y\"]}"},
	{"ObjectsInAnArray",
		[] { return Object({{TEXT("a"), Array({ObjectValue({{TEXT("b"), Num(1)}}), ObjectValue({})})}}); },
		u"{\r\n\t\"a\": [\r\n\t\t{\r\n\t\t\t\"b\": 1\r\n\t\t},\r\n\t\t{\r\n\t\t}\r\n\t]\r\n}",
		u"{\"a\":[{\"b\":1},{}]}"},
	{"ArraysInAnArray",
		[] { return Object({{TEXT("a"), Array({Array({Num(1)}), Array({}), Array({Text(TEXT("s"))})})}}); },
		u"{\r\n\t\"a\": [\r\n\t\t[ 1 ],\r\n\t\t[],\r\n\t\t[\r\n\t\t\t\"s\"\r\n\t\t]\r\n\t]\r\n}",
		u"{\"a\":[[1],[],[\"s\"]]}"},
	{"MixedArray",
		[] {
			// The expected text shows the array line rule traced element by element. 1 stays
			// inline after "[ ", while the string "x" starts a new line, and so does 2 after it.
			// true then joins 2's line, the object starts a new line, and null and "y" each follow
			// on new lines. So a string or object starts a new line, and so does any element after
			// one.
			return Object({{TEXT("a"),
				Array({Num(1), Text(TEXT("x")), Num(2), Bool(true), ObjectValue({}), Null(), Text(TEXT("y"))})}});
		},
		u"{\r\n\t\"a\": [ 1,\r\n\t\t\"x\",\r\n\t\t2, true,\r\n\t\t{\r\n\t\t},\r\n\t\tnull,\r\n\t\t\"y\"\r\n\t]\r\n}",
		u"{\"a\":[1,\"x\",2,true,{},null,\"y\"]}"},
	{"MembersAfterArrays",
		[] {
			return Object({{TEXT("a"), Array({Num(1)})}, {TEXT("b"), Array({Text(TEXT("s"))})},
				{TEXT("c"), Array({})}, {TEXT("d"), Text(TEXT("e"))}});
		},
		u"{\r\n\t\"a\": [ 1 ],\r\n\t\"b\": [\r\n\t\t\"s\"\r\n\t],\r\n\t\"c\": [],\r\n\t\"d\": \"e\"\r\n}",
		u"{\"a\":[1],\"b\":[\"s\"],\"c\":[],\"d\":\"e\"}"},
	{"DeepNesting",
		[] {
			return Object({{TEXT("a"), ObjectValue({{TEXT("b"), ObjectValue({{TEXT("c"), Array({ObjectValue({})})}})}})},
				{TEXT("z"), Num(0)}});
		},
		u"{\r\n\t\"a\":\r\n\t{\r\n\t\t\"b\":\r\n\t\t{\r\n\t\t\t\"c\": [\r\n\t\t\t\t{\r\n\t\t\t\t}\r\n\t\t\t]\r\n\t\t}\r\n\t},"
		u"\r\n\t\"z\": 0\r\n}",
		u"{\"a\":{\"b\":{\"c\":[{}]}},\"z\":0}"},
	{"NullPointersWriteNull",
		[] {
			// Covers four kinds of empty pointer, all printed as null: a null member value, a null
			// object field, an object value wrapping a null object, and a null array element.
			TSharedRef<FJsonObject> Root = Object({{TEXT("p"), TSharedPtr<FJsonValue>()}});
			Root->SetObjectField(TEXT("o"), TSharedPtr<FJsonObject>());
			Root->SetField(TEXT("v"), MakeShared<FJsonValueObject>(TSharedPtr<FJsonObject>()));
			Root->SetField(TEXT("a"), Array({TSharedPtr<FJsonValue>(), Num(1)}));
			return Root;
		},
		u"{\r\n\t\"p\": null,\r\n\t\"o\": null,\r\n\t\"v\": null,\r\n\t\"a\": [ null, 1 ]\r\n}",
		u"{\"p\":null,\"o\":null,\"v\":null,\"a\":[null,1]}"},
};

// Gives gtest a readable parameter description; the std::function member could not be printed
// otherwise.
void PrintTo(const FLayoutCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class JsonLayoutTest : public testing::TestWithParam<FLayoutCase>
{
};

// Wraps the number as the only member of a condensed object, so the expected text is {"n":...}
// with no layout around it.
std::u16string OneNumber(double Value)
{
	return WriteCondensed(Object({{TEXT("n"), Num(Value)}}));
}

// The reference formatting for the random-double test. 64 bytes is ample, since %.17g output of a
// finite double is well under 30 characters. The output is ASCII, so widening each char to
// char16_t keeps it intact.
std::u16string PrintfG17(double Value)
{
	char Buffer[64];
	std::snprintf(Buffer, sizeof(Buffer), "%.17g", Value);
	return std::u16string(Buffer, Buffer + std::char_traits<char>::length(Buffer));
}

/** Switches LC_ALL to the first installed locale whose decimal separator is a comma, for one test. */
class FCommaDecimalLocale
{
public:
	FCommaDecimalLocale()
	{
		// Copied into a std::string because the pointer setlocale returns may be overwritten by
		// the next setlocale call.
		Saved = std::setlocale(LC_ALL, nullptr);
		for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR",
				 "ru_RU.UTF-8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8"})
		{
			// A locale can install successfully yet still use a point, so the decimal separator
			// itself is checked.
			if (std::setlocale(LC_ALL, Name) != nullptr && std::localeconv()->decimal_point[0] == ',')
			{
				bActive = true;
				return;
			}
		}
		// No candidate worked: the original locale is restored and bActive stays false, which
		// makes the test skip.
		std::setlocale(LC_ALL, Saved.c_str());
	}
	// Restores on every exit path, including a skip, so later tests run in the original locale.
	~FCommaDecimalLocale() { std::setlocale(LC_ALL, Saved.c_str()); }

	bool bActive = false;

private:
	std::string Saved;
};
} // namespace

TEST_P(JsonLayoutTest, PrettyFormIsExact)
{
	EXPECT_EQ(WritePretty(GetParam().Build()), std::u16string(GetParam().Pretty));
}

TEST_P(JsonLayoutTest, CondensedFormHasNoLayout)
{
	EXPECT_EQ(WriteCondensed(GetParam().Build()), std::u16string(GetParam().Condensed));
}

TEST_P(JsonLayoutTest, PrettyTextReadsBackToTheSameDocument)
{
	const TSharedRef<FJsonObject> Root = GetParam().Build();
	const std::u16string Pretty = WritePretty(Root);

	TSharedPtr<FJsonObject> Parsed;
	// ASSERT so a failed parse stops the test before Parsed, which would be null, is turned into a
	// reference.
	ASSERT_TRUE(FJsonSerializer::Deserialize(
		TJsonReaderFactory<TCHAR>::Create(FString(static_cast<int32>(Pretty.size()), Pretty.data())), Parsed));
	// Comparing condensed writes of both trees checks the content while ignoring the whitespace
	// the pretty form adds.
	EXPECT_EQ(WriteCondensed(Parsed.ToSharedRef()), WriteCondensed(Root));
}

// The name generator uses each case's Name, so names in LayoutCases must be unique and valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Json, JsonLayoutTest, testing::ValuesIn(LayoutCases),
	[](const testing::TestParamInfo<FLayoutCase>& Info) { return std::string(Info.param.Name); });

TEST(JsonWriterTest, StringsAndNamesAreEscapedByTheFixedTable)
{
	const FString Value(u"q\" b\\ s/ \b\t\n\f\r \x01\x1f\x7f \u00e9\u20ac\U0001F600");
	// A one-character string holding an unpaired high surrogate, to show it is written out
	// untouched.
	const FString LoneSurrogate(1, u"\xD800");
	const TSharedRef<FJsonObject> Root =
		Object({{TEXT("n\"a\\me\n"), MakeShared<FJsonValueString>(Value)},
			{TEXT("lone"), MakeShared<FJsonValueString>(LoneSurrogate)}});

	const std::u16string Escaped = u"\"q\\\" b\\\\ s/ \\b\\t\\n\\f\\r \\u0001\\u001f\x7f \u00e9\u20ac\U0001F600\"";
	EXPECT_EQ(WritePretty(Root),
		u"{\r\n\t\"n\\\"a\\\\me\\n\": " + Escaped + u",\r\n\t\"lone\": \"" + std::u16string(1, u'\xD800') +
			u"\"\r\n}");
	EXPECT_EQ(WriteCondensed(Root),
		u"{\"n\\\"a\\\\me\\n\":" + Escaped + u",\"lone\":\"" + std::u16string(1, u'\xD800') + u"\"}");
}

// These cases show the writer matches %.17g rather than the shortest round-trip form. For example,
// 0.1 prints 17 significant digits. 1e16 stays fixed, but 1e17 switches to an exponent because its
// decimal exponent 17 reaches the precision. 1e-7 also uses an exponent, because its exponent -8
// is below -4. 9007199254740993 is not representable and arrives as ...992, and -0.0 keeps its
// sign.
TEST(JsonWriterTest, NumbersAreWrittenAsPrintfG17)
{
	const struct
	{
		double Value;
		const char16_t* Expected;
	} Cases[] = {
		{7, u"7"},
		{0.5, u"0.5"},
		{-2.5, u"-2.5"},
		{100, u"100"},
		{123456789, u"123456789"},
		{0.1, u"0.10000000000000001"},
		{1.0 / 3.0, u"0.33333333333333331"},
		{-0.0, u"-0"},
		{1e16, u"10000000000000000"},
		{1e17, u"1e+17"},
		{1e21, u"1e+21"},
		{9007199254740993.0, u"9007199254740992"},
		{1e-7, u"9.9999999999999995e-08"},
		{DBL_MAX, u"1.7976931348623157e+308"},
		{std::numeric_limits<double>::denorm_min(), u"4.9406564584124654e-324"},
	};
	for (const auto& Case : Cases)
	{
		// Streams the failing value so the failing case can be identified.
		EXPECT_EQ(OneNumber(Case.Value), u"{\"n\":" + std::u16string(Case.Expected) + u"}") << Case.Value;
	}
}

TEST(JsonWriterTest, NumbersMatchTheCLibraryOnRandomDoubles)
{
	// A fixed seed makes any failing double reproducible from run to run.
	std::mt19937_64 Random(20240611);
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		double Value = 0.0;
		do
		{
			// Random 64-bit patterns reach every exponent, including subnormals. The loop redraws
			// until the value is finite, so NaN and infinities are left out.
			const uint64 Bits = Random();
			std::memcpy(&Value, &Bits, sizeof(Value));
		} while (!std::isfinite(Value));
		// ASSERT stops at the first mismatch instead of reporting up to 2000 of them.
		ASSERT_EQ(OneNumber(Value), u"{\"n\":" + PrintfG17(Value) + u"}");
	}
}

TEST(JsonWriterTest, NumbersKeepTheDecimalPointUnderACommaLocale)
{
	// The locale change lasts only for this test's scope; the destructor undoes it.
	FCommaDecimalLocale Locale;
	if (!Locale.bActive)
	{
		GTEST_SKIP() << "no locale with a decimal comma is installed";
	}
	// Each expected text uses a point even though the locale's separator is a comma, so number
	// output must not follow LC_NUMERIC.
	EXPECT_EQ(OneNumber(0.5), u"{\"n\":0.5}");
	EXPECT_EQ(OneNumber(1e21), u"{\"n\":1e+21}");
	EXPECT_EQ(OneNumber(-1234.0625), u"{\"n\":-1234.0625}");
}

TEST(JsonWriterTest, CloseReplacesTheOutputWithTheWholeDocument)
{
	FString Out(TEXT("old text"));
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out);
	// The false argument keeps Serialize from closing the writer, so nothing reaches Out yet and
	// the old text remains.
	EXPECT_TRUE(FJsonSerializer::Serialize(Object({{TEXT("a"), Num(1)}}), Writer, false));
	EXPECT_EQ(Str(Out), u"old text");

	// Close writes the whole document and replaces the earlier contents of Out instead of
	// appending to them.
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Str(Out), u"{\r\n\t\"a\": 1\r\n}");

	Out = TEXT("changed since");
	// A second Close still returns true but writes nothing, so the caller's later change to Out
	// survives.
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Str(Out), u"changed since");
}

TEST(JsonWriterTest, DefaultPolicyIsPretty)
{
	FString Out;
	// The defaulted template arguments give the pretty layout, as the inline "[ 1 ]" in the
	// expected text shows.
	EXPECT_TRUE(FJsonSerializer::Serialize(Object({{TEXT("a"), Array({Num(1)})}}), TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Str(Out), u"{\r\n\t\"a\": [ 1 ]\r\n}");
}

