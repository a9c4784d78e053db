/*
 * Checks FGraphQLVariables. Its add calls append name and JSON value pairs in call order, and a
 * repeated name adds a second entry instead of replacing the first. An object is held by the
 * caller's pointer, while an array keeps the elements it had when it was added.
 */
#include "API/Data/GameAPIDataStructs.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

#include <gtest/gtest.h>

TEST(GraphQLVariablesTest, AddersAppendInCallOrderAndKeepRepeatedNames)
{
	FGraphQLVariables Variables;
	TSharedPtr<FJsonObject> Signals = MakeShared<FJsonObject>();
	Signals->SetStringField(TEXT("carrier"), TEXT("Telia"));
	TArray<TSharedPtr<FJsonValue>> Entries;
	Entries.Add(MakeShared<FJsonValueString>(TEXT("first")));
	Entries.Add(MakeShared<FJsonValueNumber>(7));

	Variables.AddString(TEXT("adSurfaceId"), TEXT("abc"));
	Variables.AddObject(TEXT("signals"), Signals);
	Variables.AddArray(TEXT("batchServeAdInput"), Entries);
	// The same name again, with an empty string, becomes a fourth entry and does not replace the
	// first.
	Variables.AddString(TEXT("adSurfaceId"), TEXT(""));

	ASSERT_EQ(Variables.Variables.Num(), 4);
	EXPECT_EQ(Variables.Variables[0].Name, TEXT("adSurfaceId"));
	EXPECT_EQ(Variables.Variables[0].Value->Type, EJson::String);
	EXPECT_EQ(Variables.Variables[0].Value->AsString(), TEXT("abc"));

	EXPECT_EQ(Variables.Variables[1].Name, TEXT("signals"));
	ASSERT_EQ(Variables.Variables[1].Value->Type, EJson::Object);
	EXPECT_EQ(Variables.Variables[1].Value->AsObject(), Signals)
		<< "the variable holds the caller's object, not a copy";

	EXPECT_EQ(Variables.Variables[2].Name, TEXT("batchServeAdInput"));
	ASSERT_EQ(Variables.Variables[2].Value->Type, EJson::Array);
	const TArray<TSharedPtr<FJsonValue>>& Stored = Variables.Variables[2].Value->AsArray();
	ASSERT_EQ(Stored.Num(), 2);
	EXPECT_EQ(Stored[0], Entries[0]);
	EXPECT_EQ(Stored[1]->AsNumber(), 7);

	EXPECT_EQ(Variables.Variables[3].Name, TEXT("adSurfaceId"));
	EXPECT_EQ(Variables.Variables[3].Value->Type, EJson::String) << "an empty string is still a string value";
	EXPECT_EQ(Variables.Variables[3].Value->AsString(), TEXT(""));
}

TEST(GraphQLVariablesTest, LaterChangesToTheCallersArrayDoNotReachTheVariable)
{
	FGraphQLVariables Variables;
	TArray<TSharedPtr<FJsonValue>> Entries;
	Entries.Add(MakeShared<FJsonValueString>(TEXT("kept")));
	Variables.AddArray(TEXT("scopes"), Entries);
	// Added after AddArray, so the stored array still has one element. The array itself is copied,
	// though its elements are shared pointers, since Stored[0] equals Entries[0] in the test
	// above.
	Entries.Add(MakeShared<FJsonValueString>(TEXT("late")));
	EXPECT_EQ(Variables.Variables[0].Value->AsArray().Num(), 1);
}
