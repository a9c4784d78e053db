#include "API/API.h"
#include "API/CompletedAnswer.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
/** A log line the answer must leave: its category and message, at Error. */
struct FExpectedLine
{
	const TCHAR* Category;
	const TCHAR* Message;
};

/**
 * An answer read as the engine's tree reads it: names of any case, the last of a repeated name, and messages read
 * as FJsonObject::GetStringField reads them, log lines included.
 */
struct FAnswerCase
{
	const char* Name;
	const char* Body;
	bool bSuccess;
	const TCHAR* AdId;
	std::vector<FExpectedLine> Lines;
};

void PrintTo(const FAnswerCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const TCHAR* const LogTempName = TEXT("LogTemp");
const TCHAR* const LogJsonName = TEXT("LogJson");

const FAnswerCase AnswerCases[] = {
	{"ErrorsAsANumber",
	 R"({"errors": 5, "data": {"ServeAd": {"adId": "a"}}})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("GraphQL Errors: 5")}}},
	{"ErrorsAsAnObjectReadAsNoText",
	 R"({"errors": {"message": "x"}, "data": {"ServeAd": {"adId": "a"}}})",
	 true,
	 TEXT("a"),
	 {{LogJsonName, TEXT("Json Value of type 'Object' used as a 'String'.")}}},
	{"ErrorsNullReadAsNoText",
	 R"({"errors": null, "data": {"ServeAd": {"adId": "a"}}})",
	 true,
	 TEXT("a"),
	 {{LogJsonName, TEXT("Json Value of type 'Null' used as a 'String'.")}}},
	{"MessageAsANumber",
	 R"({"errors": [{"message": 7}, {"message": true}], "data": {}})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("GraphQL Errors: 7; true; ")}}},
	{"MessageNullStillCounts",
	 R"({"errors": [{"message": null}], "data": {}})",
	 false,
	 TEXT(""),
	 {{LogJsonName, TEXT("Json Value of type 'Null' used as a 'String'.")}, {LogTempName, TEXT("GraphQL Errors: ; ")}}},
	{"NamesOfAnyCase",
	 R"({"ERRORS": [{"MESSAGE": "m"}], "Data": {}})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("GraphQL Errors: m; ")}}},
	{"LastMessageOfAnErrorWins",
	 R"({"errors": [{"message": "a", "Message": "b"}]})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("GraphQL Errors: b; ")}}},
	{"LastErrorsWins",
	 R"({"errors": [{"message": "a"}], "Errors": [], "data": {"ServeAd": {"adId": "kept"}}})",
	 true,
	 TEXT("kept"),
	 {}},
	{"LastDataWins",
	 R"({"data": {"ServeAd": {"adId": "first"}}, "DATA": {"serveAd": {"ADID": "last"}}})",
	 true,
	 TEXT("last"),
	 {}},
	{"LastDataNullFails",
	 R"({"data": {"ServeAd": {"adId": "first"}}, "data": null})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("JSON response does not contain a 'data' field.")}}},
	{"EscapesAndSurrogatePairs",
	 R"({"data": {"ServeAd": {"adId": "caf\u00e9 \ud83d\ude00"}}})",
	 true,
	 TEXT("caf\u00e9 \U0001F600"),
	 {}},
	{"UnpairedSurrogateIsNoJson",
	 R"({"data": {"ServeAd": {"adId": "\ud83d"}}})",
	 false,
	 TEXT(""),
	 {{LogTempName, TEXT("Failed to deserialize JSON response.")}}},
	{"ConverterFailureNamesThePath",
	 R"({"data": {"ServeAd": {"adId": "a", "adType": "HOLOGRAM"}}})",
	 false,
	 TEXT(""),
	 {{LogJsonName, TEXT("JsonObjectToUStruct - Unable to parse ServeAdResponse.ServeAd.adType from JSON: 'HOLOGRAM' "
						 "names no value of EVantAdType.")},
	  {LogTempName, TEXT("Failed to deserialize JSON 'data' to type T.")}}},
};

class AnswerReadingTest : public ::testing::TestWithParam<FAnswerCase>
{
};

TEST_P(AnswerReadingTest, ReadsTheAnswerAsTheEnginesTreeWould)
{
	const FAnswerCase& Case = GetParam();
	const FHttpResponsePtr Response = MakeShared<FCompletedAnswer, ESPMode::ThreadSafe>(std::string(Case.Body));
	FOutputDeviceCapture Log;
	int32 Calls = 0;
	bool bSuccess = false;
	FString AdId;
	API::HandleGraphQLResponse<FServeAdResponse>(nullptr, Response, true,
												 [&](const FServeAdResponse& Answer, bool bInSuccess)
												 {
													 ++Calls;
													 bSuccess = bInSuccess;
													 AdId = Answer.ServeAd.AdId;
												 });
	EXPECT_EQ(Calls, 1);
	EXPECT_EQ(bSuccess, Case.bSuccess);
	EXPECT_EQ(AdId, Case.AdId);

	TArray<FCapturedLogLine> Lines;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Verbosity <= ELogVerbosity::Warning)
		{
			Lines.Add(Line);
		}
	}
	ASSERT_EQ(Lines.Num(), static_cast<int32>(Case.Lines.size()));
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		EXPECT_EQ(Lines[Index].Category, FName(Case.Lines[Index].Category));
		EXPECT_EQ(Lines[Index].Verbosity, ELogVerbosity::Error);
		EXPECT_EQ(Lines[Index].Message, Case.Lines[Index].Message);
	}
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerReadingTest, ::testing::ValuesIn(AnswerCases),
						 [](const ::testing::TestParamInfo<FAnswerCase>& Info)
						 { return std::string(Info.param.Name); });
} // namespace
