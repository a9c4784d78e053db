/*
 * Tests FJsonObjectConverter::JsonObjectToUStruct on trees parsed from JSON text into the test
 * record types. Two parameterized tests are driven by two tables. Accepted inputs each come with a
 * check on the filled record. Rejected inputs each come with the property path and part of the
 * reason the failure must report. The remaining tests cover the full failure message, the template
 * overload, array replacement, values absent from the JSON, check and skip flags, strict mode, the
 * import callback, and the aborts on a null structure or destination.
 */
#include "ConverterTestTypes.h"
#include "JsonObjectConverter.h"
#include "Containers/StringConv.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Lets gtest print FString values as quoted UTF-8 in failure messages; it is found by
// argument-dependent lookup in the global namespace.
inline void PrintTo(const FString& Text, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*Text) << '"';
}

namespace
{
// On invalid JSON it records a failure and returns an empty object, so the calling test still
// runs.
TSharedRef<FJsonObject> ParseObject(const char* Json)
{
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(FString(UTF8_TO_TCHAR(Json)));
	const bool bParsed = FJsonSerializer::Deserialize(Reader, Object);
	EXPECT_TRUE(bParsed) << Json;
	return bParsed ? Object.ToSharedRef() : MakeShared<FJsonObject>();
}

std::string Utf8(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

struct FAcceptedCase
{
	const char* Name;
	const char* Json;
	// Runs on the record only after the conversion succeeded.
	std::function<void(const FConverterTestRecord&)> Check;
};

void PrintTo(const FAcceptedCase& Case, std::ostream* Stream)
{
	*Stream << Case.Json;
}

class JsonObjectConverterAcceptTest : public ::testing::TestWithParam<FAcceptedCase>
{
};

// The reason text is printed if conversion fails, and Check runs only once it has succeeded.
TEST_P(JsonObjectConverterAcceptTest, DecodesIntoTheRecord)
{
	FConverterTestRecord Record;
	FText Reason;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(GetParam().Json), FConverterTestRecord::StaticStruct(), &Record, 0, 0, false, &Reason))
		<< Utf8(Reason.ToString());
	GetParam().Check(Record);
}

INSTANTIATE_TEST_SUITE_P(
	Cases, JsonObjectConverterAcceptTest,
	::testing::Values(
		FAcceptedCase{"NamesWithoutRegardToCase", R"({"adid": "a-1", "COUNT": 5, "rAtIo": 1.5, "BENABLED": false})",
					  [](const FConverterTestRecord& R)
					  {
						  // Each member name matches its property ignoring case.
						  EXPECT_EQ(R.AdId, TEXT("a-1"));
						  EXPECT_EQ(R.Count, 5);
						  EXPECT_EQ(R.Ratio, 1.5f);
						  EXPECT_FALSE(R.bEnabled);
					  }},
		FAcceptedCase{"EmptyObjectKeepsEveryDefault", R"({})",
					  [](const FConverterTestRecord& R)
					  {
						  // CompareScriptStruct with flags 0 compares every property against a
						  // freshly constructed record.
						  const FConverterTestRecord Defaults;
						  EXPECT_TRUE(FConverterTestRecord::StaticStruct()->CompareScriptStruct(&R, &Defaults, 0));
					  }},
		FAcceptedCase{
			"NullsKeepTheDefaults",
			R"({"AdId": null, "Count": null, "Color": null, "Inner": null, "Items": null, "Object": null, "Title": null})",
			[](const FConverterTestRecord& R)
			{
				// A null member leaves its property exactly as constructed, whatever the
				// property's kind.
				const FConverterTestRecord Defaults;
				EXPECT_TRUE(FConverterTestRecord::StaticStruct()->CompareScriptStruct(&R, &Defaults, 0));
			}},
		FAcceptedCase{"UnknownMembersAreIgnored", R"({"Unknown": {"deep": [1, 2]}, "AdId": "kept", "Other": "x"})",
					  [](const FConverterTestRecord& R)
					  {
						  EXPECT_EQ(R.AdId, TEXT("kept"));
						  // Unknown members, even nested ones, are skipped without failing; Count
						  // keeps its default of 7.
						  EXPECT_EQ(R.Count, 7);
					  }},
		FAcceptedCase{"InheritedProperties", R"({"baseid": "b-2", "BaseCount": 11, "AdId": "own"})",
					  [](const FConverterTestRecord& R)
					  {
						  // Properties inherited from FConverterTestBase are read like the
						  // record's own, with names matched ignoring case.
						  EXPECT_EQ(R.BaseId, TEXT("b-2"));
						  EXPECT_EQ(R.BaseCount, 11);
						  EXPECT_EQ(R.AdId, TEXT("own"));
					  }},
		FAcceptedCase{"EveryScalarKind",
					  R"({"Precise": 0.1, "Small": 255, "Tag": "Lobby", "Title": "Welcome", "Names": ["a", "", "c"]})",
					  [](const FConverterTestRecord& R)
					  {
						  EXPECT_EQ(R.Precise, 0.1);
						  EXPECT_EQ(R.Small, 255);
						  EXPECT_EQ(R.Tag, FName(TEXT("Lobby")));
						  EXPECT_EQ(R.Title.ToString(), TEXT("Welcome"));
						  ASSERT_EQ(R.Names.Num(), 3);
						  EXPECT_EQ(R.Names[1], TEXT(""));
						  EXPECT_EQ(R.Names[2], TEXT("c"));
					  }},
		FAcceptedCase{"NumbersAndBooleansIntoStringsAsTheirText",
					  R"({"AdId": 42, "BaseId": 2.5, "Tag": -3, "Title": true, "Names": [1e21, 0.1, false]})",
					  [](const FConverterTestRecord& R)
					  {
						  // Numbers and booleans become their text: 42 gives "42", 2.5 gives
						  // "2.5", and true gives "true". 1e21 is compared with
						  // FString::SanitizeFloat using zero minimum fractional digits instead of
						  // a fixed literal.
						  EXPECT_EQ(R.AdId, TEXT("42"));
						  EXPECT_EQ(R.BaseId, TEXT("2.5"));
						  EXPECT_EQ(R.Tag, FName(TEXT("-3")));
						  EXPECT_EQ(R.Title.ToString(), TEXT("true"));
						  ASSERT_EQ(R.Names.Num(), 3);
						  EXPECT_EQ(R.Names[0], FString::SanitizeFloat(1e21, 0));
						  EXPECT_EQ(R.Names[1], TEXT("0.1"));
						  EXPECT_EQ(R.Names[2], TEXT("false"));
					  }},
		FAcceptedCase{"NumericStringsAndBooleansIntoNumbers",
					  R"({"Count": "-12", "Ratio": "0.75", "Precise": "3.5", "Small": "200", "BaseCount": true})",
					  [](const FConverterTestRecord& R)
					  {
						  // Numeric strings are parsed, and true into an integer gives 1.
						  EXPECT_EQ(R.Count, -12);
						  EXPECT_EQ(R.Ratio, 0.75f);
						  EXPECT_EQ(R.Precise, 3.5);
						  EXPECT_EQ(R.Small, 200);
						  EXPECT_EQ(R.BaseCount, 1);
					  }},
		FAcceptedCase{"IntegersCutFractionsTowardZero",
					  R"({"Count": 12.9, "BaseCount": -12.9, "Small": "7.8", "Inner": {"Count": -0.5}})",
					  [](const FConverterTestRecord& R)
					  {
						  // Fractions are cut toward zero: 12.9 gives 12, -12.9 gives -12, "7.8"
						  // gives 7 and -0.5 gives 0.
						  EXPECT_EQ(R.Count, 12);
						  EXPECT_EQ(R.BaseCount, -12);
						  EXPECT_EQ(R.Small, 7);
						  EXPECT_EQ(R.Inner.Count, 0);
					  }},
		FAcceptedCase{
			"IntegersAtTheEdgesOfTheirRange",
			R"({"Count": 2147483647, "BaseCount": -2147483648, "Small": 0, "Inner": {"Count": 2147483647.9}})",
			[](const FConverterTestRecord& R)
			{
				// 2147483647.9 truncates to 2147483647 and fits, whereas 2147483648 is rejected in
				// the rejection table.
				EXPECT_EQ(R.Count, 2147483647);
				// Written as -2147483647 - 1 because the literal 2147483648 does not fit in int,
				// so negating it would give a wider type.
				EXPECT_EQ(R.BaseCount, -2147483647 - 1);
				EXPECT_EQ(R.Small, 0);
				EXPECT_EQ(R.Inner.Count, 2147483647);
			}},
		FAcceptedCase{"BooleansFromNumbers", R"({"bEnabled": 0})",
					  [](const FConverterTestRecord& R) { EXPECT_FALSE(R.bEnabled); }},
		FAcceptedCase{"ShortEnumeratorNameInAnyCase", R"({"Color": "bLuE", "Legacy": "legacy_zero"})",
					  [](const FConverterTestRecord& R)
					  {
						  // Short enumerator names match ignoring case.
						  EXPECT_EQ(R.Color, EConverterTestColor::Blue);
						  EXPECT_EQ(R.Legacy, Legacy_Zero);
					  }},
		FAcceptedCase{"FullEnumeratorNameInAnyCase", R"({"Color": "econvertertestcolor::RED"})",
					  [](const FConverterTestRecord& R) { EXPECT_EQ(R.Color, EConverterTestColor::Red); }},
		FAcceptedCase{"EnumeratorWithADisplayNameByItsName", R"({"Color": "GREEN", "Legacy": "Legacy_One"})",
					  [](const FConverterTestRecord& R)
					  {
						  // "GREEN" is accepted by name, though Green's display name "Verde" is
						  // rejected in the rejection table.
						  EXPECT_EQ(R.Color, EConverterTestColor::Green);
						  EXPECT_EQ(R.Legacy, Legacy_One);
					  }},
		FAcceptedCase{"EnumeratorByItsValue", R"({"Color": 2, "Legacy": 0})",
					  [](const FConverterTestRecord& R)
					  {
						  // Values follow declaration order: Red is 0, Green 1 and Blue 2, so 2
						  // reads as Blue.
						  EXPECT_EQ(R.Color, EConverterTestColor::Blue);
						  EXPECT_EQ(R.Legacy, Legacy_Zero);
					  }},
		FAcceptedCase{"NestedStructureKeepsItsOwnDefaults", R"({"Inner": {"label": "in"}})",
					  [](const FConverterTestRecord& R)
					  {
						  // Members absent from the nested object keep FConverterTestInner's own
						  // defaults: Count 0, Color Blue and Scratch -1.
						  EXPECT_EQ(R.Inner.Label, TEXT("in"));
						  EXPECT_EQ(R.Inner.Count, 0);
						  EXPECT_EQ(R.Inner.Color, EConverterTestColor::Blue);
						  EXPECT_EQ(R.Inner.Scratch, -1);
					  }},
		FAcceptedCase{"ArrayOfStructuresElementByElement",
					  R"({"Items": [{"Label": "a", "Count": 1}, {"color": "red"}, null, {}]})",
					  [](const FConverterTestRecord& R)
					  {
						  // Four JSON elements give four elements. A null or empty element yields
						  // a default-constructed FConverterTestInner.
						  ASSERT_EQ(R.Items.Num(), 4);
						  EXPECT_EQ(R.Items[0].Label, TEXT("a"));
						  EXPECT_EQ(R.Items[0].Count, 1);
						  EXPECT_EQ(R.Items[0].Color, EConverterTestColor::Blue);
						  EXPECT_EQ(R.Items[1].Label, TEXT(""));
						  EXPECT_EQ(R.Items[1].Color, EConverterTestColor::Red);
						  for (int32 Index : {2, 3})
						  {
							  EXPECT_EQ(R.Items[Index].Count, 0);
							  EXPECT_EQ(R.Items[Index].Color, EConverterTestColor::Blue);
							  EXPECT_EQ(R.Items[Index].Scratch, -1);
						  }
					  }},
		FAcceptedCase{"ArrayOfEnumerations", R"({"Colors": ["green", "EConverterTestColor::Blue", "RED", null, 1]})",
					  [](const FConverterTestRecord& R)
					  {
						  // As the expectation shows, the null element becomes Red, the enumerator
						  // with value 0, and the value 1 becomes Green.
						  const TArray<EConverterTestColor> Expected = {
							  EConverterTestColor::Green, EConverterTestColor::Blue, EConverterTestColor::Red,
							  EConverterTestColor::Red, EConverterTestColor::Green};
						  EXPECT_TRUE(R.Colors == Expected);
					  }},
		FAcceptedCase{"EmptyArray", R"({"Items": [], "Colors": []})",
					  [](const FConverterTestRecord& R)
					  {
						  EXPECT_EQ(R.Items.Num(), 0);
						  EXPECT_EQ(R.Colors.Num(), 0);
					  }}),
	[](const ::testing::TestParamInfo<FAcceptedCase>& Info) { return std::string(Info.param.Name); });

// Path is matched after "ConverterTestRecord." and Reason as a substring, so a case needs only the
// distinctive part of the message.
struct FRejectedCase
{
	const char* Name;
	const char* Json;
	/** Where the failure is, and a part of why. */
	const char* Path;
	const char* Reason;
};

void PrintTo(const FRejectedCase& Case, std::ostream* Stream)
{
	*Stream << Case.Json;
}

class JsonObjectConverterRejectTest : public ::testing::TestWithParam<FRejectedCase>
{
};

TEST_P(JsonObjectConverterRejectTest, FailsTheWholeStructure)
{
	FConverterTestRecord Record;
	FText Reason;
	// Any single failing property fails the whole conversion and fills Reason.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(GetParam().Json), FConverterTestRecord::StaticStruct(), &Record, 0, 0, false, &Reason));
	const std::string Text = Utf8(Reason.ToString());
	// The prefix must contain the structure name without its F, the dotted path and " from JSON:
	// ".
	EXPECT_NE(Text.find(std::string("Unable to parse ConverterTestRecord.") + GetParam().Path + " from JSON: "),
			  std::string::npos)
		<< Text;
	EXPECT_NE(Text.find(GetParam().Reason), std::string::npos) << Text;
}

// Paths use dots for nested structures and [index] for array elements. For example, the second
// element's Color is Items[1].Color.
INSTANTIATE_TEST_SUITE_P(
	Cases, JsonObjectConverterRejectTest,
	::testing::Values(
		FRejectedCase{"EnumeratorDisplayName", R"({"Color": "Verde"})", "Color",
					  "'Verde' names no value of EConverterTestColor"},
		FRejectedCase{"UnknownEnumerator", R"({"Color": "Purple"})", "Color", "'Purple' names no value"},
		FRejectedCase{"EmptyEnumeratorName", R"({"Color": ""})", "Color", "'' names no value"},
		FRejectedCase{"GeneratedMaxIsNoValue", R"({"Color": "EConverterTestColor_MAX"})", "Color", "names no value"},
		FRejectedCase{"ShortNameWithAnotherEnumeration", R"({"Color": "EOther::Red"})", "Color", "names no value"},
		FRejectedCase{"UnknownByteEnumerator", R"({"Legacy": "Legacy_Two"})", "Legacy",
					  "names no value of EConverterTestLegacy"},
		FRejectedCase{"EnumeratorValueOutOfRange", R"({"Color": 3})", "Color", "3 is no value of EConverterTestColor"},
		FRejectedCase{"EnumeratorValueWithAFraction", R"({"Color": 1.5})", "Color", "1.5 is no value"},
		FRejectedCase{"EnumerationFromABoolean", R"({"Color": true})", "Color",
					  "expected an enumerator name, got a boolean"},
		FRejectedCase{"UnknownEnumeratorInANestedStructure", R"({"AdId": "x", "Inner": {"Color": "Pink"}})",
					  "Inner.Color", "'Pink' names no value"},
		FRejectedCase{"UnknownEnumeratorInAnArrayElement", R"({"Items": [{}, {"Color": "Pink"}]})", "Items[1].Color",
					  "'Pink' names no value"},
		FRejectedCase{"UnknownEnumeratorInAnArrayOfEnumerations", R"({"Colors": ["red", "pink"]})", "Colors[1]",
					  "'pink' names no value"},
		FRejectedCase{"ArrayForAStructure", R"({"Inner": [1]})", "Inner", "expected an object, got an array"},
		FRejectedCase{"ObjectForAnArray", R"({"Items": {"Label": "a"}})", "Items", "expected an array, got an object"},
		FRejectedCase{"StringForAnArray", R"({"Names": "a"})", "Names", "expected an array, got a string"},
		FRejectedCase{"StringForAStructure", R"({"Inner": "a"})", "Inner", "expected an object, got a string"},
		FRejectedCase{"ObjectForAString", R"({"AdId": {}})", "AdId", "expected a string, got an object"},
		FRejectedCase{"ArrayForAString", R"({"Tag": ["a"]})", "Tag", "expected a string, got an array"},
		FRejectedCase{"ArrayForANumber", R"({"Count": [1]})", "Count", "expected a number, got an array"},
		FRejectedCase{"ObjectForABoolean", R"({"bEnabled": {}})", "bEnabled", "expected a boolean, got an object"},
		FRejectedCase{"StringForABoolean", R"({"bEnabled": "true"})", "bEnabled", "expected a boolean, got a string"},
		FRejectedCase{"TextThatIsNoNumber", R"({"Count": "12abc"})", "Count", "not numeric"},
		FRejectedCase{"ExponentInANumericString", R"({"Ratio": "1e5"})", "Ratio", "not numeric"},
		FRejectedCase{"IntegerAboveInt32", R"({"Count": 2147483648})", "Count", "outside the range of int32"},
		FRejectedCase{"IntegerBelowInt32", R"({"BaseCount": -2147483649})", "BaseCount", "outside the range of int32"},
		FRejectedCase{"NumericStringAboveInt32", R"({"Count": "99999999999"})", "Count", "outside the range of int32"},
		FRejectedCase{"ByteAbove255", R"({"Small": 256})", "Small", "outside the range of uint8"},
		FRejectedCase{"NegativeByte", R"({"Small": -1})", "Small", "outside the range of uint8"},
		FRejectedCase{"NumberAboveFloat", R"({"Ratio": 1e39})", "Ratio", "outside the range of float"},
		FRejectedCase{"ObjectReferenceFromJson", R"({"Object": "/Game/Thing"})", "Object",
					  "properties are not read from JSON"},
		FRejectedCase{"BaseMemberOfTheWrongKind", R"({"BaseId": []})", "BaseId", "expected a string, got an array"}),
	[](const ::testing::TestParamInfo<FRejectedCase>& Info) { return std::string(Info.param.Name); });

// The first two elements are valid, so the reason names Items[2].Color. The whole message is
// compared, including the final period.
TEST(JsonObjectConverterTest, FailureReasonNamesThePathAndTheCause)
{
	FConverterTestRecord Record;
	FText Reason;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Items": [{"Color": "red"}, {"Count": 1}, {"Color": "Teal"}]})"), &Record, 0, 0, false,
		&Reason));
	EXPECT_EQ(Reason.ToString(), TEXT("Unable to parse ConverterTestRecord.Items[2].Color from JSON: 'Teal' names no "
									  "value of EConverterTestColor."));
}

// The template overload takes the structure from its pointer argument's type, here
// FConverterTestInner.
TEST(JsonObjectConverterTest, TemplateFormUsesTheStructureOfItsArgument)
{
	FConverterTestInner Inner;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(ParseObject(R"({"label": "t", "count": 4})"), &Inner));
	EXPECT_EQ(Inner.Label, TEXT("t"));
	EXPECT_EQ(Inner.Count, 4);
}

// The three prepared elements are discarded, not merged. The two new elements start from defaults,
// so Label is "" and Count is 0 in both. The null element keeps Color Blue, and the one null
// enumeration becomes Red.
TEST(JsonObjectConverterTest, ArraysReplaceWhatTheyHeld)
{
	FConverterTestRecord Record;
	Record.Items.SetNum(3);
	for (FConverterTestInner& Item : Record.Items)
	{
		Item.Label = TEXT("old");
		Item.Count = 99;
	}
	Record.Colors = {EConverterTestColor::Blue, EConverterTestColor::Blue};

	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Items": [{"Color": "red"}, null], "Colors": [null]})"), &Record));
	ASSERT_EQ(Record.Items.Num(), 2);
	for (const FConverterTestInner& Item : Record.Items)
	{
		EXPECT_EQ(Item.Label, TEXT(""));
		EXPECT_EQ(Item.Count, 0);
	}
	EXPECT_EQ(Record.Items[0].Color, EConverterTestColor::Red);
	EXPECT_EQ(Record.Items[1].Color, EConverterTestColor::Blue);
	ASSERT_EQ(Record.Colors.Num(), 1);
	EXPECT_EQ(Record.Colors[0], EConverterTestColor::Red);
}

// Only members present in the JSON are written. Count stays at the caller's 123, and inside Inner,
// Label keeps "set" while Count becomes 2.
TEST(JsonObjectConverterTest, MissingMembersKeepValuesTheCallerSet)
{
	FConverterTestRecord Record;
	Record.Count = 123;
	Record.Inner.Label = TEXT("set");
	ASSERT_TRUE(
		FJsonObjectConverter::JsonObjectToUStruct(ParseObject(R"({"AdId": "x", "Inner": {"Count": 2}})"), &Record));
	EXPECT_EQ(Record.Count, 123);
	EXPECT_EQ(Record.Inner.Label, TEXT("set"));
	EXPECT_EQ(Record.Inner.Count, 2);
}

// With CPF_Edit as check flags, only AdId and bEnabled are read. The invalid Color is never read,
// so conversion succeeds, Count keeps 7 and BaseId keeps its default.
TEST(JsonObjectConverterTest, CheckFlagsReadOnlyPropertiesThatHaveOne)
{
	FConverterTestRecord Record;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"AdId": "x", "bEnabled": false, "Count": 1, "BaseId": "b", "Color": "Nonsense"})"), &Record,
		CPF_Edit));
	EXPECT_EQ(Record.AdId, TEXT("x"));
	EXPECT_FALSE(Record.bEnabled);
	EXPECT_EQ(Record.Count, 7);
	EXPECT_EQ(Record.BaseId, TEXT("base-default"));
}

// The CPF_Transient skip flag applies inside nested structures and array elements too. Note and
// both Scratch values keep their defaults, while the other members are read.
TEST(JsonObjectConverterTest, SkipFlagsLeavePropertiesAloneAtEveryLevel)
{
	FConverterTestRecord Record;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Note": "n", "Count": 1, "Inner": {"Scratch": 5, "Count": 2}, "Items": [{"Scratch": 6}]})"),
		&Record, 0, CPF_Transient));
	EXPECT_EQ(Record.Note, TEXT("note"));
	EXPECT_EQ(Record.Count, 1);
	EXPECT_EQ(Record.Inner.Scratch, -1);
	EXPECT_EQ(Record.Inner.Count, 2);
	ASSERT_EQ(Record.Items.Num(), 1);
	EXPECT_EQ(Record.Items[0].Scratch, -1);
}

// In strict mode, a member set to null counts as present, as Color shows. A missing Count fails,
// with a reason naming the property.
TEST(JsonObjectConverterTest, StrictModeFailsOnAMissingMember)
{
	FConverterTestInner Inner;
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Label": "a", "Count": 1, "Color": null, "Scratch": 0})"), &Inner, 0, 0, true));

	FText Reason;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Label": "a", "Color": "red", "Scratch": 0})"), &Inner, 0, 0, true, &Reason));
	EXPECT_EQ(Reason.ToString(),
			  TEXT("Unable to parse ConverterTestInner.Count from JSON: the JSON object has no member of that name."));

	// A skipped property needs no member.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(ParseObject(R"({"Label": "a", "Count": 1, "Color": "red"})"),
														  &Inner, 0, CPF_Transient, true));
}

TEST(JsonObjectConverterTest, ImportCallbackComesFirstAndCanDecline)
{
	TArray<FString> Seen;
	FJsonObjectConverter::CustomImportCallback Callback;
	// Each property is offered to the callback before normal import. Returning true treats it as
	// handled; returning false falls back to normal import. Five calls are seen: Object, AdId,
	// Count, Colors, and the Colors inner property for its one element.
	Callback.BindLambda(
		[&Seen](const TSharedPtr<FJsonValue>& Value, FProperty* Property, void* OutValue)
		{
			Seen.Add(Property->GetName());
			if (Property->GetName() == TEXT("Object"))
			{
				// Reporting Object as handled without writing anything avoids the rejection its
				// string would otherwise cause.
				return true;
			}
			if (Property->GetName() == TEXT("AdId"))
			{
				*static_cast<FString*>(OutValue) = TEXT("custom:") + Value->AsString();
				return true;
			}
			return false;
		});

	FConverterTestRecord Record;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
		ParseObject(R"({"Object": "/Game/Thing", "AdId": "a", "Count": 3, "Colors": ["blue"]})"),
		FConverterTestRecord::StaticStruct(), &Record, 0, 0, false, nullptr, &Callback));
	EXPECT_EQ(Record.AdId, TEXT("custom:a"));
	EXPECT_EQ(Record.Count, 3);
	ASSERT_EQ(Record.Colors.Num(), 1);
	EXPECT_EQ(Record.Colors[0], EConverterTestColor::Blue);
	EXPECT_TRUE(Seen.Contains(TEXT("Object")));
	// Array elements go through the callback too, under the array's inner property.
	EXPECT_EQ(Seen.Num(), 5);
}

// A null structure or a null destination ends the process rather than returning false.
TEST(JsonObjectConverterDeathTest, NeedsAStructureAndAValue)
{
	FConverterTestRecord Record;
	EXPECT_DEATH(FJsonObjectConverter::JsonObjectToUStruct(ParseObject("{}"), nullptr, &Record), "");
	EXPECT_DEATH(
		FJsonObjectConverter::JsonObjectToUStruct(ParseObject("{}"), FConverterTestRecord::StaticStruct(), nullptr),
		"");
}
} // namespace
