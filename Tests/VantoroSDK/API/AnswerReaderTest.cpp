#include "AnswerReaderDifference.h"
#include "ConverterTestTypes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
using AnswerReaderDifference::AnswerDifference;

FString Utf16Text(const std::u16string& Source)
{
	return FString(static_cast<int32>(Source.size()), Source.data());
}

/** An answer whose data holds Depth containers inside its member "Unknown", after the root and "data" themselves. */
std::u16string NestedAnswer(int32 Depth)
{
	std::u16string Text = u"{\"data\": {\"Unknown\": ";
	for (int32 Index = 0; Index < Depth; ++Index)
	{
		Text += Index % 2 ? u"[" : u"{\"x\": ";
	}
	Text += u"1";
	for (int32 Index = Depth - 1; Index >= 0; --Index)
	{
		Text += Index % 2 ? u"]" : u"}";
	}
	return Text + u", \"AdId\": \"after\", \"Inner\": {\"Label\": \"in\"}}}";
}

/** Answers whose text alone decides whether there is data: the reader must accept exactly what the engine accepts. */
const std::u16string AnswerTexts[] = {
	u"",
	u"   ",
	u"null",
	u"[{\"data\": {}}]",
	u"{\"data\": {}}x",
	u"{\"data\": {}} {}",
	std::u16string(u"{\"data\": {}}\0x", 14),
	u" \t\r\n{\"data\": {\"AdId\": \"a\"}} \t\r\n",
	u"{\"data\": {\"AdId\": nan}}",
	u"{\"data\": {\"Count\": 01}}",
	u"{\"data\": {\"Precise\": 1e309}}",
	u"{\"data\": {\"Precise\": -1e309}}",
	u"{\"data\": {\"Precise\": 1e-400, \"Ratio\": 5e-324}}",
	u"{\"data\": {\"AdId\": \"\\ud800\"}}",
	u"{\"data\": {\"AdId\": \"\\udc00\"}}",
	u"{\"data\": {\"\\udc00\": 1}}",
	u"{\"data\": {\"AdId\": \"\xD800\"}}",
	u"{\"data\": {\"AdId\": \"\xDC00\"}}",
	u"{\"data\": {\"AdId\": \"\xD83D\\ude00\"}}",
	u"{\"data\": {\"AdId\": \"\\ud83d\xDE00\"}}",
	u"{\"data\": {\"AdId\": \"\xD83D\xDE00 caf\u00e9\"}}",
	u"{'data': {}}",
	u"{\"data\": {\"Items\": [1]]}}",
	u"{\"data\": {\"Items\": [1,]}}",
	u"{\"data\": {\"Count\": 1,}}",
	NestedAnswer(510),
	NestedAnswer(511),
	// What the answer says besides its data.
	u"{\"errors\": 5, \"data\": {}}",
	u"{\"errors\": {\"message\": \"x\"}, \"data\": {\"AdId\": \"a\"}}",
	u"{\"errors\": null, \"data\": {\"AdId\": \"a\"}}",
	u"{\"errors\": [{\"message\": 7}, {\"message\": true}, 3, [], {\"Message\": null}], \"data\": {}}",
	u"{\"errors\": [], \"ERRORS\": [{\"MESSAGE\": \"m\", \"message\": \"last\"}], \"Data\": {}}",
	u"{\"errors\": [{\"message\": \"\"}], \"data\": {\"AdId\": \"a\"}}",
	u"{\"data\": {\"AdId\": \"first\"}, \"DATA\": {\"adid\": \"last\"}}",
	u"{\"data\": {\"AdId\": \"first\"}, \"data\": null}",
	u"{\"data\": [{\"AdId\": \"a\"}]}",
	u"{\"data\": \"x\"}",
	u"{}",
};

class AnswerReaderTextTest : public ::testing::TestWithParam<std::u16string>
{
};

TEST_P(AnswerReaderTextTest, ReadsTheAnswerAsTheEngineDoes)
{
	const FString Text = Utf16Text(GetParam());
	EXPECT_EQ(AnswerDifference(Text, FConverterTestRecord::StaticStruct()), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, AnswerReaderTextTest, ::testing::ValuesIn(AnswerTexts));

/** Every property of the record present. */
const char* const FullRecord =
	R"({"BaseId": "b", "BaseCount": 1, "AdId": "a", "Count": 2, "Ratio": 0.5, "Precise": 0.25, "Small": 3,
	"bEnabled": true, "Tag": "t", "Title": "T", "Color": "red", "Legacy": 0,
	"Inner": {"Label": "l", "Count": 1, "Color": "blue", "Scratch": 2},
	"Items": [{"Label": "i", "Count": 1, "Color": "green", "Scratch": 0}], "Colors": ["red"], "Names": ["n"],
	"Note": "n", "Object": null})";

/** The data of an answer, read into the record and into the case twins. */
const std::string DataCases[] = {
	"{}",
	FullRecord,
	// Repeated names in any case: the last wins, also over a valid or an invalid earlier one, and a last null skips.
	R"({"adId": "a", "ADID": "b", "AdId": "c"})",
	R"({"AdId": "x", "adid": null})",
	R"({"Count": [1], "count": 5})",
	R"({"count": 5, "Count": [1]})",
	R"({"Small": 255, "SMALL": 256})",
	R"({"Inner": {"Label": "a"}, "inner": {"COUNT": 4}})",
	R"({"BASEID": "first", "baseId": "last", "link": "12", "Unrelated": 1})",
	R"({"link": "x"})",
	// Nulls at every level.
	R"({"AdId": null, "Count": null, "Inner": null, "Items": [null, {"label": null}], "Colors": [null], "Object": null})",
	R"({"BaseId": "b", "Note": "n", "Scratch": 1, "Inner": {"Scratch": 4, "Label": "l"}})",
	// Escapes, surrogate pairs and null characters in strings and names.
	R"({"AdId": "\u00e9\ud83d\ude00\u0000x", "Names": ["\u0000", "\t\"\\/"], "Tag": "caf\u00e9", "Title": "\u2028"})",
	R"({"Ad\u0000Id": "null in the name", "adId\u0000": "other", "\u0041dId": "escaped name"})",
	// Numbers at the edges of the double and of each property, into strings, numbers and booleans.
	R"({"AdId": 1e308, "BaseId": -0, "Tag": 1e-400, "Names": [123456789012345678901234567890, 0.1, -1.5e-3, 5e-324]})",
	R"({"Count": 123456789012345678901234567890})",
	R"({"Count": 2147483647.9, "BaseCount": -2147483648.9, "Small": 255.9})",
	R"({"Count": 2147483648})",
	R"({"Count": -2147483649})",
	R"({"Small": -1})",
	R"({"Ratio": 1e39})",
	R"({"Ratio": 3.4028234663852886e38, "Precise": 1e308, "Count": -0.9})",
	R"({"Count": " 12"})",
	R"({"Count": "1e5", "Precise": "-0.000001"})",
	R"({"bEnabled": "true"})",
	R"({"bEnabled": 2, "Inner": {"Count": true}})",
	R"({"Title": 12.5, "Tag": false, "AdId": true})",
	// Enumerations by name and value.
	R"({"Color": "bLuE", "Legacy": "legacy_zero"})",
	R"({"Color": "econvertertestcolor::RED", "Legacy": "EConverterTestLegacy::Legacy_One"})",
	R"({"Color": "Verde"})",
	R"({"Color": 2, "Legacy": 1})",
	R"({"Color": 1.5})",
	R"({"Color": 3})",
	R"({"Color": "EConverterTestColor_MAX"})",
	R"({"Legacy": "EConverterTestLegacy_MAX"})",
	R"({"Color": true})",
	R"({"Color": ""})",
	R"({"Colors": ["green", null, 1, "BLUE"]})",
	R"({"Colors": ["red", "pink"]})",
	// Kinds that do not fit.
	R"({"Inner": [1]})",
	R"({"Items": {"Label": "a"}})",
	R"({"Names": "a"})",
	R"({"Inner": "a"})",
	R"({"AdId": {}})",
	R"({"Tag": ["a"]})",
	R"({"Title": {"a": 1}})",
	R"({"Count": {"a": 1}})",
	R"({"bEnabled": []})",
	R"({"Object": "/Game/Thing"})",
	// Structures and arrays of them, with failures deep inside, after parts that the reader fills itself.
	R"({"Items": [{"Label": "a", "Count": 1}, {"color": "red"}, null, {}], "Colors": []})",
	R"({"Items": [{}, {"Count": "x"}], "AdId": "before"})",
	R"({"Items": [{"Label": "a"}, {"Count": "7"}], "Colors": ["red", 1], "AdId": "before"})",
	R"({"Inner": {"Inner": {"Label": "ignored"}}, "Items": [{"Items": []}]})",
};

class AnswerReaderDataTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(AnswerReaderDataTest, FillsTheStructureAsTheConverterDoes)
{
	const FString Text = FString(TEXT("{\"data\": ")) + UTF8_TO_TCHAR(GetParam().c_str()) + TEXT("}");
	EXPECT_EQ(AnswerDifference(Text, FConverterTestRecord::StaticStruct()), "");
	EXPECT_EQ(AnswerDifference(Text, FConverterTestCaseTwins::StaticStruct()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerReaderDataTest, ::testing::ValuesIn(DataCases));

/** The data of Text read into Record; false when there is none or it does not fit. */
bool Read(const TCHAR* Text, FConverterTestRecord& Record)
{
	FVantJsonAnswerReader Reader;
	return Reader.Read(Text) && Reader.Decode(FConverterTestRecord::StaticStruct(), &Record, FString(), std::numeric_limits<int64>::max()) ==
										EVantAnswerDecode::Decoded;
}

TEST(AnswerReaderTest, FillsEveryKindOfPropertyAnAnswerHolds)
{
	FConverterTestRecord Record;
	ASSERT_TRUE(Read(TEXT("{\"data\": {\"adid\": \"x\", \"COUNT\": -3.7, \"Ratio\": 0.25, \"Precise\": 1e-300, ")
						 TEXT("\"bEnabled\": false, \"Tag\": \"t\", \"Title\": \"T\", \"Color\": \"BLUE\", ")
							 TEXT("\"Items\": [{\"Label\": \"a\"}, null], \"Names\": [\"n\", null]}}"),
					 Record));
	EXPECT_EQ(Record.AdId, TEXT("x"));
	EXPECT_EQ(Record.Count, -3);
	EXPECT_EQ(Record.Ratio, 0.25f);
	EXPECT_EQ(Record.Precise, 1e-300);
	EXPECT_FALSE(Record.bEnabled);
	EXPECT_EQ(Record.Tag, FName(TEXT("t")));
	EXPECT_EQ(Record.Title.ToString(), TEXT("T"));
	EXPECT_EQ(Record.Color, EConverterTestColor::Blue);
	ASSERT_EQ(Record.Items.Num(), 2);
	EXPECT_EQ(Record.Items[0].Label, TEXT("a"));
	EXPECT_EQ(Record.Items[1].Color, EConverterTestColor::Blue);
	EXPECT_EQ(Record.Names, (TArray<FString>{TEXT("n"), FString()}));
	EXPECT_EQ(Record.BaseId, TEXT("base-default"));
}
} // namespace
