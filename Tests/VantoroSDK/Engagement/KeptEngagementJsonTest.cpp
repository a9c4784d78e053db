// The text of kept engagement files: what is read, what is refused, and that a record's counted size is exactly what
// it takes in the file, which is what keeps every file within the limit that the next game checks.

#include "BytesFileHandle.h"
#include "Engagement/VantKeptEngagementJson.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
// Copies the text's bytes without a terminating zero, as a file would hold them.
TArray<uint8> Bytes(const std::string& Text)
{
	TArray<uint8> Result;
	Result.Append(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
	return Result;
}

// FailingAt goes to the byte handle; the reads that must succeed use the default -1.
VantKeptEngagementJson::ERead ReadFile(TArray<uint8> File, FTrackEngagementBatchInput& Records, int64 FailingAt = -1)
{
	FBytesFileHandle Handle(MoveTemp(File), FailingAt);
	return VantKeptEngagementJson::Read(Handle, Records);
}

// Any outcome other than ERead::Records, such as Failed, counts as refused.
bool Read(const std::string& Text, FTrackEngagementBatchInput& Records)
{
	return ReadFile(Bytes(Text), Records) == VantKeptEngagementJson::ERead::Records;
}

// The counts default to zero, so a refused case also checks that nothing was read into Records.
struct FReadCase
{
	const char* Name;
	std::string Text;
	bool bRecords;
	/** When read: the ad records, the samples of the first, its first time, the branded-object records. */
	int32 AdRecords = 0;
	int32 FirstSamples = 0;
	int32 FirstTime = 0;
	int32 BORecords = 0;
};

// GoogleTest prints a failing case with this, giving its name instead of texts that can run to
// millions of characters.
void PrintTo(const FReadCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

// Its time, 400, is what the cases starting with it expect as FirstTime.
const std::string AdSample = R"({"angleView": "12.5", "timeInMilliseconds": 400, "screenCoveragePercentage": "3.0"})";

// Cases: 41.9 must come back as 41, 3000000000 lies beyond int32 and is refused, 512 nested arrays
// are read past, and a million are refused.
const FReadCase ReadCases[] = {
	{"PrettyTextOfEarlierVersions",
	 "{\r\n\t\"adEngagements\": [\r\n\t\t{\r\n\t\t\t\"viewId\": \"v\",\r\n\t\t\t\"data\": [" + AdSample +
		 "]\r\n\t\t}\r\n\t],\r\n\t\"brandedObjectEngagements\": []\r\n}\r\n",
	 true, 1, 1, 400, 0},
	{"BothKinds",
	 R"({"adEngagements": [{"viewId": "a", "data": [)" + AdSample + "," + AdSample +
		 R"(]}, {"viewId": "b", "data": []}], "brandedObjectEngagements": [{"viewId": "o", "data": [{"timeInMilliseconds": 7, "screenCoveragePercentage": "1.0"}]}]})",
	 true, 2, 2, 400, 1},
	{"UnknownMembersOfEveryShapeArePassedOver",
	 R"({"version": {"a": [1, {"b": null}], "c": true}, "adEngagements": [{"extra": [[]], "viewId": "v", "data": [{"x": "y", "timeInMilliseconds": 9}]}], "more": 1})",
	 true, 1, 1, 9, 0},
	{"AngleOfABrandedSampleIsNoMemberOfIt",
	 R"({"brandedObjectEngagements": [{"viewId": "o", "data": [{"angleView": {"deep": []}, "timeInMilliseconds": 3}]}]})",
	 true, 0, 0, 0, 1},
	{"TimeTruncatedToWholeMilliseconds", R"({"adEngagements": [{"viewId": "v", "data": [{"timeInMilliseconds": 41.9}]}]})",
	 true, 1, 1, 41, 0},
	{"EmptyObject", "{}", true},
	{"Nothing", "", false},
	{"NoObject", "[]", false},
	{"CutShort", R"({"adEngagements": [{"viewId": "v", "data": [)", false},
	{"SomethingAfterTheObject", "{} {}", false},
	{"RecordsAreNoArray", R"({"adEngagements": {"viewId": "v"}})", false},
	{"ViewIdIsNoText", R"({"adEngagements": [{"viewId": 5}]})", false},
	{"TimeIsNoNumber", R"({"adEngagements": [{"viewId": "v", "data": [{"timeInMilliseconds": "5"}]}]})", false},
	{"TimeOutOfRange", R"({"adEngagements": [{"viewId": "v", "data": [{"timeInMilliseconds": 3000000000}]}]})", false},
	{"NullRecord", R"({"adEngagements": [null]})", false},
	{"AnUnknownValueNestedAsDeepAsTheEngineReads",
	 R"({"x": )" + std::string(512, '[') + std::string(512, ']') + R"(, "adEngagements": [{"viewId": "v"}]})", true, 1},
	{"AnUnknownValueNestedDeeperIsRefusedBeforeItTakesTheStack",
	 R"({"x": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}", false},
};

class KeptEngagementJsonReadTest : public testing::TestWithParam<FReadCase>
{
};

TEST_P(KeptEngagementJsonReadTest, ReadsKeptRecordsAndRefusesEverythingElse)
{
	const FReadCase& Case = GetParam();
	FTrackEngagementBatchInput Records;
	ASSERT_EQ(Read(Case.Text, Records), Case.bRecords);
	EXPECT_EQ(Records.adEngagements.Num(), Case.AdRecords);
	EXPECT_EQ(Records.brandedObjectEngagements.Num(), Case.BORecords);
	// Samples are checked only on the first ad record.
	if (Case.AdRecords > 0)
	{
		ASSERT_EQ(Records.adEngagements[0].data.Num(), Case.FirstSamples);
		if (Case.FirstSamples > 0)
		{
			EXPECT_EQ(Records.adEngagements[0].data[0].timeInMilliseconds, Case.FirstTime);
		}
	}
}

// GoogleTest accepts only letters, digits and underscores in these names, hence the case names in
// the table.
INSTANTIATE_TEST_SUITE_P(Texts, KeptEngagementJsonReadTest, testing::ValuesIn(ReadCases),
						 [](const testing::TestParamInfo<FReadCase>& Info) { return std::string(Info.param.Name); });

// Ad record Index gets Index % 3 samples, cycling 0, 1, 2, with times -7 and 999993, so empty
// data, a minus sign and seven-digit numbers are all measured.
FTrackEngagementBatchInput SomeRecords(int32 AdRecords, int32 BORecords)
{
	FTrackEngagementBatchInput Records;
	for (int32 Index = 0; Index < AdRecords; ++Index)
	{
		FTrackAdEngagementInput Record;
		// Quotes, a backslash, control characters and text beyond ASCII all take more than one byte in the file.
		Record.viewId = FString::Printf(TEXT("view-%d \"q\" \\ \t\n\x01 \u00e9\u20ac\U0001F600"), Index);
		for (int32 Sample = 0; Sample < Index % 3; ++Sample)
		{
			FTrackAdEngagementDataInput Data;
			Data.angleView = TEXT("45.25");
			Data.timeInMilliseconds = -7 + Sample * 1000000;
			Data.screenCoveragePercentage = TEXT("0.5");
			Record.data.Add(Data);
		}
		Records.adEngagements.Add(Record);
	}
	for (int32 Index = 0; Index < BORecords; ++Index)
	{
		FTrackBrandedObjectEngagementInput Record;
		Record.viewId = FString::Printf(TEXT("object-%d"), Index);
		FTrackBrandedObjectEngagementDataInput Data;
		Data.timeInMilliseconds = Index;
		Data.screenCoveragePercentage = TEXT("99.0");
		Record.data.Add(Data);
		Records.brandedObjectEngagements.Add(Record);
	}
	return Records;
}

struct FSizeCase
{
	int32 AdRecords;
	int32 BORecords;
};

class KeptEngagementJsonWriteTest : public testing::TestWithParam<FSizeCase>
{
};

TEST_P(KeptEngagementJsonWriteTest, AFileIsAsLargeAsItsRecordsCountedAndReadsBackTheSame)
{
	const FTrackEngagementBatchInput Records = SomeRecords(GetParam().AdRecords, GetParam().BORecords);
	// A file's counted size is the empty file plus each record's SizeOf, the same sum the store
	// uses against its limit.
	int64 Counted = VantKeptEngagementJson::EmptyFileSize();
	for (const FTrackAdEngagementInput& Record : Records.adEngagements)
	{
		Counted += VantKeptEngagementJson::SizeOf(Record);
	}
	for (const FTrackBrandedObjectEngagementInput& Record : Records.brandedObjectEngagements)
	{
		Counted += VantKeptEngagementJson::SizeOf(Record);
	}
	const TArray<uint8> File = VantKeptEngagementJson::Write(Records, Counted);
	// Each counted record carries a comma; the first of each list has none.
	const int64 FirstsOfLists = (Records.adEngagements.IsEmpty() ? 0 : 1) + (Records.brandedObjectEngagements.IsEmpty() ? 0 : 1);
	// For {5, 3} the file is Counted - 2, for {1, 0} Counted - 1, and for {0, 0} exactly
	// EmptyFileSize.
	EXPECT_EQ(File.Num(), Counted - FirstsOfLists);

	FTrackEngagementBatchInput Back;
	// Reading the written bytes back must give every field as it was written, escaped characters
	// included.
	ASSERT_EQ(ReadFile(File, Back), VantKeptEngagementJson::ERead::Records);
	ASSERT_EQ(Back.adEngagements.Num(), Records.adEngagements.Num());
	for (int32 Index = 0; Index < Back.adEngagements.Num(); ++Index)
	{
		EXPECT_EQ(Back.adEngagements[Index].viewId, Records.adEngagements[Index].viewId);
		ASSERT_EQ(Back.adEngagements[Index].data.Num(), Records.adEngagements[Index].data.Num());
		for (int32 Sample = 0; Sample < Back.adEngagements[Index].data.Num(); ++Sample)
		{
			const FTrackAdEngagementDataInput& Read = Back.adEngagements[Index].data[Sample];
			const FTrackAdEngagementDataInput& Written = Records.adEngagements[Index].data[Sample];
			EXPECT_EQ(Read.angleView, Written.angleView);
			EXPECT_EQ(Read.timeInMilliseconds, Written.timeInMilliseconds);
			EXPECT_EQ(Read.screenCoveragePercentage, Written.screenCoveragePercentage);
		}
	}
	ASSERT_EQ(Back.brandedObjectEngagements.Num(), Records.brandedObjectEngagements.Num());
	for (int32 Index = 0; Index < Back.brandedObjectEngagements.Num(); ++Index)
	{
		EXPECT_EQ(Back.brandedObjectEngagements[Index].viewId, Records.brandedObjectEngagements[Index].viewId);
		// Each branded record has one sample, so only its coverage text is compared.
		EXPECT_EQ(Back.brandedObjectEngagements[Index].data[0].screenCoveragePercentage, TEXT("99.0"));
	}
}

TEST(KeptEngagementJsonTest, AFileThatCannotBeReadToItsEndIsNoBadTextAndYieldsNothing)
{
	// Far past the reader's first chunk, so that the failure comes in the middle of the text.
	const TArray<uint8> File = VantKeptEngagementJson::Write(SomeRecords(3000, 0));
	ASSERT_GT(File.Num(), 200 * 1024);
	// Failing at the first byte, in the middle and at the last byte must each give Failed, never a
	// partial list of records.
	for (const int64 FailingAt : {int64{0}, int64{100 * 1024}, static_cast<int64>(File.Num()) - 1})
	{
		SCOPED_TRACE(FailingAt);
		FTrackEngagementBatchInput Records;
		EXPECT_EQ(ReadFile(File, Records, FailingAt), VantKeptEngagementJson::ERead::Failed);
		EXPECT_TRUE(Records.adEngagements.IsEmpty());
	}
	FTrackEngagementBatchInput Records;
	// The same bytes read with no failure give all 3000 records, so the failures above come from
	// the handle alone.
	EXPECT_EQ(ReadFile(File, Records), VantKeptEngagementJson::ERead::Records);
	EXPECT_EQ(Records.adEngagements.Num(), 3000);
}

// No records, one record of each kind alone, and both kinds together, which covers the list-first
// comma cases of the size check.
INSTANTIATE_TEST_SUITE_P(Records, KeptEngagementJsonWriteTest,
						 testing::Values(FSizeCase{0, 0}, FSizeCase{1, 0}, FSizeCase{0, 1}, FSizeCase{5, 3}));
} // namespace
