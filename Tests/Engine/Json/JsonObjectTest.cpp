/*
 * Tests FJsonObject and FJsonValue. Fields keep the order in which a name was first set, names
 * match without regard to case, object values share the pointer they were given, and scalar kinds
 * convert by fixed rules. Typed getters on a missing or mismatched field log to LogJson and return
 * a default, while the TryGet forms fail without logging. FOutputDeviceCapture records the log
 * lines those checks read, and Names lists keys in the iteration order of Values, which is what
 * the order checks compare.
 */
#include "JsonTestHelpers.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace JsonTest;

namespace
{
TArray<std::u16string> Names(const FJsonObject& Object)
{
	TArray<std::u16string> Result;
	for (const auto& Pair : Object.Values)
	{
		Result.Add(Str(Pair.Key));
	}
	return Result;
}

bool LoggedJson(const FOutputDeviceCapture& Capture, ELogVerbosity::Type Verbosity, const TCHAR* Message)
{
	// True when a line in category LogJson at the given verbosity carries exactly this text.
	return Capture.Contains(FName(TEXT("LogJson")), Verbosity, Message);
}
} // namespace

TEST(JsonObjectTest, MembersKeepTheOrderInWhichTheyWereFirstSet)
{
	FJsonObject Object;
	Object.SetStringField(TEXT("query"), TEXT("q"));
	Object.SetObjectField(TEXT("variables"), MakeShared<FJsonObject>());
	Object.SetNumberField(TEXT("count"), 1);
	Object.SetBoolField(TEXT("flag"), true);
	Object.SetArrayField(TEXT("list"), {});
	Object.SetStringField(TEXT("operationName"), TEXT("Op"));
	// Setting an existing name replaces its value in place: query stays first but now holds 2.
	Object.SetNumberField(TEXT("query"), 2);

	EXPECT_EQ(Names(Object),
		(TArray<std::u16string>{u"query", u"variables", u"count", u"flag", u"list", u"operationName"}));
	EXPECT_EQ(Object.GetNumberField(TEXT("query")), 2.0);
}

TEST(JsonObjectTest, NamesCompareWithoutCase)
{
	FJsonObject Object;
	Object.SetStringField(TEXT("adId"), TEXT("first"));
	Object.SetStringField(TEXT("other"), TEXT("x"));
	// The same name in another case replaces adId's value and spelling but keeps its first place,
	// as Names shows.
	Object.SetStringField(TEXT("ADID"), TEXT("second"));

	EXPECT_EQ(Object.Values.Num(), 2);
	EXPECT_TRUE(Object.HasField(TEXT("AdId")));
	EXPECT_EQ(Str(Object.GetStringField(TEXT("adid"))), u"second");
	EXPECT_EQ(Names(Object), (TArray<std::u16string>{u"ADID", u"other"}));

	// Removal also ignores case.
	Object.RemoveField(TEXT("AdID"));
	EXPECT_FALSE(Object.HasField(TEXT("adId")));
	EXPECT_EQ(Object.Values.Num(), 1);
}

TEST(JsonObjectTest, ObjectValuesShareTheObjectTheyWereGiven)
{
	const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
	FJsonObject Outer;
	Outer.SetObjectField(TEXT("inner"), Inner);
	Outer.SetField(TEXT("wrapped"), MakeShared<FJsonValueObject>(Inner));
	// Changed after both fields were set, and both still see the change, so the field holds the
	// given object rather than a copy.
	Inner->SetStringField(TEXT("late"), TEXT("seen"));

	EXPECT_EQ(Outer.GetObjectField(TEXT("inner")).Get(), Inner.Get());
	const TSharedPtr<FJsonObject>* Wrapped = nullptr;
	ASSERT_TRUE(Outer.TryGetObjectField(TEXT("wrapped"), Wrapped));
	EXPECT_EQ(Str((*Wrapped)->GetStringField(TEXT("late"))), u"seen");
}

TEST(JsonObjectTest, FieldPresenceAndKinds)
{
	FJsonObject Object;
	Object.SetField(TEXT("nothing"), TSharedPtr<FJsonValue>());
	Object.SetObjectField(TEXT("noObject"), TSharedPtr<FJsonObject>());
	Object.SetArrayField(TEXT("list"), {Num(1), Text(TEXT("a"))});

	EXPECT_FALSE(Object.HasField(TEXT("missing")));
	// A field holding a null value pointer counts as absent for HasField.
	EXPECT_FALSE(Object.HasField(TEXT("nothing")));
	EXPECT_FALSE(Object.TryGetField(TEXT("missing")).IsValid());
	// A null object pointer is stored as a JSON null, so the field exists with type Null.
	EXPECT_TRUE(Object.HasTypedField<EJson::Null>(TEXT("noObject")));
	EXPECT_TRUE(Object.HasTypedField<EJson::Array>(TEXT("list")));
	EXPECT_FALSE(Object.HasTypedField<EJson::Object>(TEXT("list")));

	const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
	// Lookup ignores case, so LIST finds list.
	ASSERT_TRUE(Object.TryGetArrayField(TEXT("LIST"), List));
	ASSERT_EQ(List->Num(), 2);
	EXPECT_EQ(Str((*List)[1]->AsString()), u"a");
	const TSharedPtr<FJsonObject>* NoObject = nullptr;
	EXPECT_FALSE(Object.TryGetObjectField(TEXT("list"), NoObject));
	EXPECT_FALSE(Object.TryGetArrayField(TEXT("nothing"), List));
	// TryGetObjectField fails on a null object field instead of handing out a null pointer.
	EXPECT_FALSE(Object.TryGetObjectField(TEXT("noObject"), NoObject));
}

TEST(JsonObjectTest, ValuesConvertBetweenScalarKindsAsTheEngineAllows)
{
	// For each value, whether TryGetString, TryGetNumber and TryGetBool succeed and what they
	// return; the As forms give an empty string, 0 or false where the conversion fails. Strings
	// read as numbers only in plain decimal form (1e5 fails) and never as bools, even "true".
	// Numbers are true when non-zero, bools convert to 1 and 0, and null, array and object convert
	// to nothing.
	const struct
	{
		TSharedPtr<FJsonValue> Value;
		bool bHasString;
		std::u16string String;
		bool bHasNumber;
		double Number;
		bool bHasBool;
		bool bBool;
	} Cases[] = {
		{Text(TEXT("12.5")), true, u"12.5", true, 12.5, false, false},
		{Text(TEXT("-3")), true, u"-3", true, -3.0, false, false},
		{Text(TEXT("1e5")), true, u"1e5", false, 0.0, false, false},
		{Text(TEXT("abc")), true, u"abc", false, 0.0, false, false},
		{Text(TEXT("true")), true, u"true", false, 0.0, false, false},
		{Num(7), true, u"7", true, 7.0, true, true},
		{Num(0.5), true, u"0.5", true, 0.5, true, true},
		{Num(-0.25), true, u"-0.25", true, -0.25, true, true},
		{Num(0), true, u"0", true, 0.0, true, false},
		{Bool(true), true, u"true", true, 1.0, true, true},
		{Bool(false), true, u"false", true, 0.0, true, false},
		{Null(), false, u"", false, 0.0, false, false},
		{Array({Num(1)}), false, u"", false, 0.0, false, false},
		{ObjectValue({}), false, u"", false, 0.0, false, false},
	};
	for (const auto& Case : Cases)
	{
		// The sentinels "unchanged", 42 and true show that a failed TryGet leaves its output
		// untouched.
		FString String(TEXT("unchanged"));
		EXPECT_EQ(Case.Value->TryGetString(String), Case.bHasString);
		EXPECT_EQ(Str(String), Case.bHasString ? Case.String : u"unchanged");
		EXPECT_EQ(Str(Case.Value->AsString()), Case.String);

		double Number = 42.0;
		EXPECT_EQ(Case.Value->TryGetNumber(Number), Case.bHasNumber);
		EXPECT_EQ(Number, Case.bHasNumber ? Case.Number : 42.0);
		EXPECT_EQ(Case.Value->AsNumber(), Case.Number);

		bool bValue = true;
		EXPECT_EQ(Case.Value->TryGetBool(bValue), Case.bHasBool);
		EXPECT_EQ(bValue, Case.bHasBool ? Case.bBool : true);
		EXPECT_EQ(Case.Value->AsBool(), Case.bBool);
	}
}

TEST(JsonObjectTest, IntegersRoundHalfAwayFromZeroWithinRange)
{
	// Every failed conversion must leave this value in place.
	const double Unset = 12345;
	// Rounding happens before the range check. 2147483647.5 rounds to 2147483648, too large for
	// int32 but fine for uint32, and -2.5 rounds to -3, which uint32 refuses. 2^63 fails int64,
	// -2^63 fits exactly, and NaN fails all three.
	const struct
	{
		double Number;
		bool bInt32;
		int32 Int32;
		bool bUInt32;
		uint32 UInt32;
		bool bInt64;
		int64 Int64;
	} Cases[] = {
		{2.5, true, 3, true, 3u, true, 3},
		{-2.5, true, -3, false, 0u, true, -3},
		{-0.4, true, 0, true, 0u, true, 0},
		{2147483647.4, true, 2147483647, true, 2147483647u, true, 2147483647},
		{2147483647.5, false, 0, true, 2147483648u, true, 2147483648},
		{-2147483648.4, true, -2147483647 - 1, false, 0u, true, -2147483648LL},
		{4294967295.0, false, 0, true, 4294967295u, true, 4294967295LL},
		{4294967296.0, false, 0, false, 0u, true, 4294967296LL},
		{-9223372036854775808.0, false, 0, false, 0u, true, std::numeric_limits<int64>::min()},
		{9223372036854775808.0, false, 0, false, 0u, false, 0},
		{std::nan(""), false, 0, false, 0u, false, 0},
	};
	for (const auto& Case : Cases)
	{
		const TSharedPtr<FJsonValue> Value = Num(Case.Number);
		int32 Int32 = static_cast<int32>(Unset);
		uint32 UInt32 = static_cast<uint32>(Unset);
		int64 Int64 = static_cast<int64>(Unset);
		EXPECT_EQ(Value->TryGetNumber(Int32), Case.bInt32) << Case.Number;
		EXPECT_EQ(Value->TryGetNumber(UInt32), Case.bUInt32) << Case.Number;
		EXPECT_EQ(Value->TryGetNumber(Int64), Case.bInt64) << Case.Number;
		EXPECT_EQ(Int32, Case.bInt32 ? Case.Int32 : static_cast<int32>(Unset)) << Case.Number;
		EXPECT_EQ(UInt32, Case.bUInt32 ? Case.UInt32 : static_cast<uint32>(Unset)) << Case.Number;
		EXPECT_EQ(Int64, Case.bInt64 ? Case.Int64 : static_cast<int64>(Unset)) << Case.Number;
	}

	int32 FromText = 0;
	// Strings convert too: 41.5 read from text rounds to 42.
	EXPECT_TRUE(Text(TEXT("41.5"))->TryGetNumber(FromText));
	EXPECT_EQ(FromText, 42);
}

TEST(JsonObjectTest, TypedGettersConvertAndDefault)
{
	FJsonObject Object;
	Object.SetNumberField(TEXT("number"), -3.9);
	Object.SetNumberField(TEXT("huge"), 1e10);
	Object.SetStringField(TEXT("text"), TEXT("17"));
	Object.SetBoolField(TEXT("flag"), true);

	EXPECT_EQ(Str(Object.GetStringField(TEXT("number"))), u"-3.9");
	// GetIntegerField truncates toward zero, so -3.9 gives -3, whereas TryGetNumberField into an
	// int32 rounds to -4 below.
	EXPECT_EQ(Object.GetIntegerField(TEXT("number")), -3);
	// Out of range, GetIntegerField clamps: 1e10 gives the int32 maximum.
	EXPECT_EQ(Object.GetIntegerField(TEXT("huge")), std::numeric_limits<int32>::max());
	EXPECT_EQ(Object.GetNumberField(TEXT("text")), 17.0);
	EXPECT_EQ(Object.GetIntegerField(TEXT("flag")), 1);
	EXPECT_TRUE(Object.GetBoolField(TEXT("flag")));

	FString String;
	EXPECT_TRUE(Object.TryGetStringField(TEXT("flag"), String));
	EXPECT_EQ(Str(String), u"true");
	double Number = 0;
	// Both case-insensitive lookup and string-to-number conversion apply here.
	EXPECT_TRUE(Object.TryGetNumberField(TEXT("TEXT"), Number));
	EXPECT_EQ(Number, 17.0);
	int32 Integer = 0;
	EXPECT_TRUE(Object.TryGetNumberField(TEXT("number"), Integer));
	EXPECT_EQ(Integer, -4);
	bool bFlag = false;
	EXPECT_TRUE(Object.TryGetBoolField(TEXT("flag"), bFlag));
	EXPECT_TRUE(bFlag);
	// A numeric string does not convert to a bool.
	EXPECT_FALSE(Object.TryGetBoolField(TEXT("text"), bFlag));
	EXPECT_FALSE(Object.TryGetStringField(TEXT("missing"), String));
	EXPECT_FALSE(Object.TryGetNumberField(TEXT("missing"), Number));
}

TEST(JsonObjectTest, MismatchesLogAndReturnDefaults)
{
	FJsonObject Object;
	Object.SetStringField(TEXT("text"), TEXT("abc"));
	Object.SetObjectField(TEXT("object"), MakeShared<FJsonObject>());

	// Records log output from this point on.
	FOutputDeviceCapture Capture;
	EXPECT_EQ(Object.GetNumberField(TEXT("text")), 0.0);
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Error, TEXT("Json Value of type 'String' used as a 'Number'.")));

	EXPECT_TRUE(Object.GetStringField(TEXT("object")).IsEmpty());
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Error, TEXT("Json Value of type 'Object' used as a 'String'.")));

	EXPECT_TRUE(Object.GetArrayField(TEXT("object")).IsEmpty());
	// A mismatched array field logs a wrong-type warning and then the error for a null value used
	// as an array, so both lines are expected.
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Warning, TEXT("Field object is of the wrong type.")));
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Error, TEXT("Json Value of type 'Null' used as a 'Array'.")));

	EXPECT_FALSE(Object.GetObjectField(TEXT("missing")).IsValid());
	// A missing field logs the not-found warning, and the getter returns an invalid pointer.
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Warning, TEXT("Field missing was not found.")));

	EXPECT_FALSE(Object.GetBoolField(TEXT("text")));
	EXPECT_TRUE(LoggedJson(Capture, ELogVerbosity::Error, TEXT("Json Value of type 'String' used as a 'Boolean'.")));

	// Cleared so the empty check below sees only what the TryGet calls log.
	Capture.Clear();
	FString String;
	double Number = 0;
	const TSharedPtr<FJsonObject>* Inner = nullptr;
	EXPECT_FALSE(Object.TryGetNumberField(TEXT("text"), Number));
	EXPECT_FALSE(Object.TryGetStringField(TEXT("object"), String));
	EXPECT_FALSE(Object.TryGetObjectField(TEXT("text"), Inner));
	EXPECT_TRUE(Capture.GetLines().IsEmpty());
}
