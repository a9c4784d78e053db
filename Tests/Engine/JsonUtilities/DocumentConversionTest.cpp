/*
 * Checks that converting an FJsonDocument gives the same outcome as converting the FJsonObject
 * tree parsed from the same text. Each string in RecordCases is parsed both ways.
 * ConversionDifference then compares the two conversions into FConverterTestRecord and
 * FConverterTestCaseTwins in every mode of Modes, expecting an empty string. The cases cover
 * repeated and differently cased names, nulls, escapes, numeric edges, enumerations, mismatched
 * kinds, nested failures and deep nesting. Direct tests then cover case-folded names, a long array
 * of structures, and the abort on a non-object root.
 */
#include "ConverterTestTypes.h"
#include "JsonConversionDifference.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using JsonConversionDifference::ConversionDifference;

/** How the converter is asked to read; each case is read in every way. */
struct FConversionMode
{
	const char* Name;
	int64 CheckFlags;
	int64 SkipFlags;
	bool bStrictMode;
};

// Combines check flags, skip flags and strict mode. StrictWithoutTransient pairs strict mode with
// skipping transient properties, which then need no member.
const FConversionMode Modes[] = {
	{"Plain", 0, 0, false},
	{"Strict", 0, 0, true},
	{"OnlyEditable", CPF_Edit, 0, false},
	{"StrictWithoutTransient", 0, CPF_Transient, true},
};

/** Every property of the record present, so that strict mode gets past the first one. */
const char* const FullRecord =
	R"({"BaseId": "b", "BaseCount": 1, "AdId": "a", "Count": 2, "Ratio": 0.5, "Precise": 0.25, "Small": 3,
	"bEnabled": true, "Tag": "t", "Title": "T", "Color": "red", "Legacy": 0,
	"Inner": {"Label": "l", "Count": 1, "Color": "blue", "Scratch": 2},
	"Items": [{"Label": "i", "Count": 1, "Color": "green", "Scratch": 0}], "Colors": ["red"], "Names": ["n"],
	"Note": "n", "Object": null})";

// Builds nesting that alternates between an object with member "x" at even depths and an array at
// odd ones. The closers run in reverse index order so brackets match. For example, Depth 2 gives
// {"Unknown": {"x": []}, ...}. Members after the unknown one must still be read.
std::string DeeplyNestedUnknownMember(int32 Depth)
{
	std::string Text = "{\"Unknown\": ";
	for (int32 Index = 0; Index < Depth; ++Index)
	{
		// For the 500 used below, the last opener is at odd index 499, so the innermost value is
		// an empty array.
		Text += Index % 2 ? "[" : "{\"x\": ";
	}
	for (int32 Index = Depth - 1; Index >= 0; --Index)
	{
		Text += Index % 2 ? "]" : "}";
	}
	return Text + ", \"AdId\": \"after\", \"Inner\": {\"Label\": \"in\"}}";
}

// Every case must be valid JSON, since both parsers are asserted to accept it before any
// conversion is compared.
const std::string RecordCases[] = {
	"{}",
	FullRecord,
	// Repeated names in any case: the last wins, also over a valid or an invalid earlier one, and a last null skips.
	R"({"adId": "a", "ADID": "b", "AdId": "c"})",
	R"({"AdId": "x", "adid": null})",
	R"({"Count": [1], "count": 5})",
	R"({"count": 5, "Count": [1]})",
	R"({"Small": 255, "SMALL": 256})",
	R"({"Inner": {"Label": "a"}, "inner": {"COUNT": 4}})",
	// Nulls at every level.
	R"({"AdId": null, "Count": null, "Inner": null, "Items": [null, {"label": null}], "Colors": [null], "Object": null})",
	R"({"BaseId": "b", "Note": "n", "Scratch": 1, "Inner": {"Scratch": 4, "Label": "l"}})",
	// Escapes, surrogate pairs and null characters in strings and names.
	R"({"AdId": "\u00e9\ud83d\ude00\u0000x", "Names": ["\u0000", "\t\"\\/"], "Tag": "caf\u00e9", "Title": "\u2028"})",
	R"({"Ad\u0000Id": "null in the name", "adId\u0000": "other", "\u0041dId": "escaped name"})",
	// Numbers at the edges of the double, into strings, numbers and booleans.
	R"({"AdId": 1e308, "BaseId": -0, "Tag": 1e-400, "Names": [123456789012345678901234567890, 0.1, -1.5e-3, 5e-324]})",
	R"({"Count": 123456789012345678901234567890})",
	R"({"Ratio": 1e39})",
	R"({"Precise": 1e308, "Ratio": -0, "Count": -0.9, "BaseCount": 2147483647.5, "Small": 255.9})",
	R"({"Count": " 12"})",
	R"({"Count": "+1"})",
	R"({"Count": "1."})",
	R"({"Count": ".5"})",
	R"({"Count": "-"})",
	R"({"Count": ""})",
	R"({"Count": "1e5"})",
	R"({"Precise": "-0.000001", "Ratio": "340282346638528859811704183484516925440.5"})",
	R"({"bEnabled": "true"})",
	R"({"bEnabled": 2, "Inner": {"Count": true}})",
	R"({"bEnabled": 0.0})",
	R"({"Title": 12.5, "Tag": false, "AdId": true})",
	// Enumerations by name and value.
	R"({"Color": "bLuE", "Legacy": "legacy_zero"})",
	R"({"Color": "econvertertestcolor::RED", "Legacy": "EConverterTestLegacy::Legacy_One"})",
	R"({"Color": "Verde"})",
	R"({"Color": 2, "Legacy": 1})",
	R"({"Color": 1.5})",
	R"({"Color": 3})",
	R"({"Color": "EConverterTestColor_MAX"})",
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
	// Structures and arrays of them, with failures deep inside and partly filled arrays.
	R"({"Items": [{"Label": "a", "Count": 1}, {"color": "red"}, null, {}], "Colors": []})",
	R"({"Items": [{}, {"Count": "x"}], "AdId": "before"})",
	R"({"Inner": {"Inner": {"Label": "ignored"}}, "Items": [{"Items": []}]})",
	DeeplyNestedUnknownMember(500),
};

class DocumentConversionTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DocumentConversionTest, ReadsTheRecordAsTheTreeDoes)
{
	// Both parsers receive the same converted text, so any difference comes from the conversion,
	// not the input.
	const FString Text = UTF8_TO_TCHAR(GetParam().c_str());
	TSharedPtr<FJsonObject> Tree;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Tree));
	FJsonDocument Document;
	ASSERT_TRUE(Document.Parse(FString(Text)));
	for (const FConversionMode& Mode : Modes)
	{
		// The same document and tree are compared against both structure types in every mode, so
		// the case-twin rules are checked on every input too.
		EXPECT_EQ(ConversionDifference(Document.GetRoot(), Tree.ToSharedRef(), FConverterTestRecord::StaticStruct(),
									   Mode.CheckFlags, Mode.SkipFlags, Mode.bStrictMode),
				  "")
			<< Mode.Name;
		EXPECT_EQ(ConversionDifference(Document.GetRoot(), Tree.ToSharedRef(), FConverterTestCaseTwins::StaticStruct(),
									   Mode.CheckFlags, Mode.SkipFlags, Mode.bStrictMode),
				  "")
			<< Mode.Name;
	}
}

// No name generator is given, so the cases are named by their index in RecordCases.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentConversionTest, ::testing::ValuesIn(RecordCases));

/** Reads Json's root into Value through the document. */
template <typename StructType> bool ReadDocument(const char* Json, StructType& Value, FText* OutReason = nullptr)
{
	FJsonDocument Document;
	// EXPECT rather than ASSERT, since the function must return a bool; a failed parse is reported
	// and conversion still runs.
	EXPECT_TRUE(Document.Parse(FString(UTF8_TO_TCHAR(Json)))) << Json;
	// No check or skip flags, not strict, and an optional reason output.
	return FJsonObjectConverter::JsonObjectToUStruct(Document.GetRoot(), &Value, 0, 0, false, OutReason);
}

// Both BaseId and baseid receive "last": the last of the case variants wins and fills every
// property with that name ignoring case. "12" likewise fills the string Link and the integer LINK.
// With "x", Link accepts the text but LINK does not, so the reason names
// ConverterTestCaseTwins.LINK.
TEST(DocumentConversionTest, NamesDifferingInCaseFillEveryPropertyOfThatName)
{
	FConverterTestCaseTwins Twins;
	ASSERT_TRUE(ReadDocument(R"({"BASEID": "first", "baseId": "last", "link": "12", "Unrelated": 1})", Twins));
	EXPECT_EQ(Twins.BaseId, TEXT("last"));
	EXPECT_EQ(Twins.baseid, TEXT("last"));
	EXPECT_EQ(Twins.Link, TEXT("12"));
	EXPECT_EQ(Twins.LINK, 12);

	FText Reason;
	EXPECT_FALSE(ReadDocument(R"({"link": "x"})", Twins, &Reason));
	EXPECT_EQ(Reason.ToString(),
			  TEXT("Unable to parse ConverterTestCaseTwins.LINK from JSON: expected a number, got a string that is not "
				   "numeric."));
}

// 300 elements with names in other cases check that every element is read and matched. The last
// element carries index 299 in both fields, and Color keeps its Blue default since no element sets
// it.
TEST(DocumentConversionTest, AStructureReadsManyElementsWithOneListOfItsProperties)
{
	std::string Json = "{\"Items\": [";
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Json += (Index ? ",{\"label\": \"" : "{\"label\": \"") + std::to_string(Index) +
				"\", \"COUNT\": " + std::to_string(Index) + "}";
	}
	Json += "]}";
	FConverterTestRecord Record;
	ASSERT_TRUE(ReadDocument(Json.c_str(), Record));
	ASSERT_EQ(Record.Items.Num(), 300);
	EXPECT_EQ(Record.Items[299].Label, TEXT("299"));
	EXPECT_EQ(Record.Items[299].Count, 299);
	EXPECT_EQ(Record.Items[0].Color, EConverterTestColor::Blue);
}

// A root that is an array, and a default-constructed document value, both end the process rather
// than returning false.
TEST(DocumentConversionDeathTest, NeedsAnObject)
{
	FJsonDocument Document;
	ASSERT_TRUE(Document.Parse(TEXT("[1]")));
	FConverterTestRecord Record;
	EXPECT_DEATH(FJsonObjectConverter::JsonObjectToUStruct(Document.GetRoot(), &Record), "");
	EXPECT_DEATH(FJsonObjectConverter::JsonObjectToUStruct(FJsonDocumentValue(), &Record), "");
}
} // namespace
