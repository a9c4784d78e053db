/*
 * Checks how the subsystem batches ad and branded-object engagement records and sends them as one
 * BatchTrackEngagement request. Each test fills the buffer through AdRecord and BrandedRecord,
 * sends it, and compares the recorded request bodies with text built by ReportBody. Report waits
 * for both the request and the logged answer before a test reads the buffer, because the buffer
 * only changes once the answer is handled. The cases cover success, failure (records kept and sent
 * again), records added while a report is on its way, the report sent when the game ends, and
 * merging of ad records by view id.
 */
#include "SubsystemTestSupport.h"

#include <functional>
#include <ostream>

using namespace SubsystemTest;

namespace
{
// One data point of a record; Angle is only read for ad records, so the branded fixtures leave it
// empty.
struct FSample
{
	const char* Angle;
	int32 Milliseconds;
	const char* Coverage;
};

struct FRecord
{
	const char* ViewId;
	std::vector<FSample> Samples;
};

// Converts a fixture into the subsystem's ad record, keeping samples in order.
FTrackAdEngagementInput AdRecord(const FRecord& Record)
{
	FTrackAdEngagementInput Input;
	Input.viewId = ToF(Record.ViewId);
	for (const FSample& Sample : Record.Samples)
	{
		FTrackAdEngagementDataInput Data;
		Data.angleView = ToF(Sample.Angle);
		Data.timeInMilliseconds = Sample.Milliseconds;
		Data.screenCoveragePercentage = ToF(Sample.Coverage);
		Input.data.Add(Data);
	}
	return Input;
}

// Same as AdRecord for branded objects; the sample's Angle is dropped because the branded data
// input has no angle field.
FTrackBrandedObjectEngagementInput BrandedRecord(const FRecord& Record)
{
	FTrackBrandedObjectEngagementInput Input;
	Input.viewId = ToF(Record.ViewId);
	for (const FSample& Sample : Record.Samples)
	{
		FTrackBrandedObjectEngagementDataInput Data;
		Data.timeInMilliseconds = Sample.Milliseconds;
		Data.screenCoveragePercentage = ToF(Sample.Coverage);
		Input.data.Add(Data);
	}
	return Input;
}

/** The pretty JSON of one record array, at the report's nesting depth, written out by hand. */
std::string RecordsText(const std::vector<FRecord>& Records, bool bWithAngle)
{
	// An empty array is written inline as "[]", with no line break, as the expected body puts it.
	if (Records.empty())
	{
		return "[]";
	}
	std::string Text = "[\r\n";
	for (size_t RecordIndex = 0; RecordIndex < Records.size(); ++RecordIndex)
	{
		const FRecord& Record = Records[RecordIndex];
		// Records sit four tabs deep and their fields five, matching the tab indentation and CRLF
		// line ends of the expected body.
		Text += "\t\t\t\t{\r\n\t\t\t\t\t\"viewId\": \"" + std::string(Record.ViewId) + "\",\r\n\t\t\t\t\t\"data\": ";
		if (Record.Samples.empty())
		{
			Text += "[]";
		}
		else
		{
			Text += "[\r\n";
			for (size_t SampleIndex = 0; SampleIndex < Record.Samples.size(); ++SampleIndex)
			{
				const FSample& Sample = Record.Samples[SampleIndex];
				Text += "\t\t\t\t\t\t{\r\n";
				if (bWithAngle)
				{
					Text += "\t\t\t\t\t\t\t\"angleView\": \"" + std::string(Sample.Angle) + "\",\r\n";
				}
				Text += "\t\t\t\t\t\t\t\"timeInMilliseconds\": " + std::to_string(Sample.Milliseconds) + ",\r\n";
				Text += "\t\t\t\t\t\t\t\"screenCoveragePercentage\": \"" + std::string(Sample.Coverage) + "\"\r\n";
				// Only the last sample closes without a comma; for one record with two samples the
				// first closes with "},", the second with "}".
				Text += SampleIndex + 1 < Record.Samples.size() ? "\t\t\t\t\t\t},\r\n" : "\t\t\t\t\t\t}\r\n";
			}
			Text += "\t\t\t\t\t]";
		}
		Text += RecordIndex + 1 < Records.size() ? "\r\n\t\t\t\t},\r\n" : "\r\n\t\t\t\t}\r\n";
	}
	// The closing bracket goes back to three tabs, the depth of the adEngagements and
	// brandedObjectEngagements keys.
	return Text + "\t\t\t]";
}

std::string ReportBody(const std::vector<FRecord>& AdRecords, const std::vector<FRecord>& BrandedRecords)
{
	// adEngagements always comes before brandedObjectEngagements, and an empty side still appears
	// as "[]", so a body with only branded records starts its input with "adEngagements": [].
	return "{\r\n\t\"query\": \"mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { "
		   "BatchTrackEngagement(input: $input)}\",\r\n\t\"variables\":\r\n\t{\r\n\t\t\"input\":\r\n\t\t{\r\n"
		   "\t\t\t\"adEngagements\": " +
		   RecordsText(AdRecords, true) +
		   ",\r\n\t\t\t\"brandedObjectEngagements\": " + RecordsText(BrandedRecords, false) +
		   "\r\n\t\t}\r\n\t},\r\n\t\"operationName\": \"BatchTrackEngagement\"\r\n}";
}

// BannerA has two samples, so tests that add it twice can check that samples are appended rather
// than records duplicated.
const FRecord BannerA{"view-A", {{"12.5", 200, "3.0"}, {"40.0", 400, "5.5"}}};
const FRecord BannerB{"view-B", {{"7.25", 600, "2.0"}}};
const FRecord CrateC{"view-C", {{"", 250, "9.0"}}};
const FRecord CrateD{"view-D", {{"", 500, "1.5"}, {"", 750, "1.75"}}};

class EngagementReportTest : public FSubsystemTest
{
protected:
	// Bodies come back in the order RequestsFor lists them, so tests can compare a first and a
	// second report.
	std::vector<std::string> ReportBodies() const
	{
		std::vector<std::string> Bodies;
		for (const FRecordedHttpRequest& Request : RequestsFor("BatchTrackEngagement"))
		{
			Bodies.push_back(Request.Body);
		}
		return Bodies;
	}

	/** Every report answer the subsystem has handled, successful or not. */
	int32 AnswersHandled() const
	{
		// A failed answer logs at Error and a successful one at Warning; adding both counts lets
		// Report wait without knowing which outcome the service scripted.
		return CountLines(Answers, ELogVerbosity::Warning, TEXT("Tracking data sent")) +
			   CountLines(Answers, ELogVerbosity::Error, TEXT("Tracking data not sent"));
	}

	/**
	 * Sends the buffer and waits until its answer was handled; false when it did not go out or was not answered,
	 * and the caller stops there.
	 */
	[[nodiscard]] bool Report(UVantAPISubsystem& Subsystem, size_t ReportsBefore)
	{
		// The count is taken before sending, so an answer handled earlier in the test does not end
		// the wait at once.
		const int32 Before = AnswersHandled();
		Subsystem.SendTrackingData();
		// ReportsBefore is the number of report requests already recorded; for the second report
		// of a test it is 1, so the wait needs a total of 2.
		return AwaitRequests(ReportsBefore + 1) && Await([this, Before] { return AnswersHandled() > Before; });
	}

	// Lives as long as the fixture, so AnswersHandled sees every answer of the test, unlike the
	// per-test Log captures.
	FOutputDeviceCapture Answers;
};

struct FReportCase
{
	const char* Name;
	std::vector<FRecord> AdRecords;
	std::vector<FRecord> BrandedRecords;
};

// Lets gtest print only the case name instead of the vectors' bytes.
void PrintTo(const FReportCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FReportCase ReportCases[] = {
	{"AdRecordsOnly", {BannerA, BannerB}, {}},
	{"BrandedRecordsOnly", {}, {CrateC}},
	{"Both", {BannerA}, {CrateC, CrateD}},
	{"RecordWithoutSamples", {{"view-E", {}}}, {}},
};

class EngagementReportBodyTest : public EngagementReportTest, public ::testing::WithParamInterface<FReportCase>
{
};

// Each case is run through a real send, then the buffer must be empty on both sides, because a
// success removes what went out.
TEST_P(EngagementReportBodyTest, SendsEveryBufferedRecordInOneRequest)
{
	const FReportCase& Case = GetParam();
	UVantAPISubsystem* Subsystem = StartQuietGame();
	for (const FRecord& Record : Case.AdRecords)
	{
		Subsystem->AddAdEngagementInput(AdRecord(Record));
	}
	for (const FRecord& Record : Case.BrandedRecords)
	{
		Subsystem->AddBOEngagementInput(BrandedRecord(Record));
	}
	// Created after the records are buffered, so it counts only lines logged by this report.
	FOutputDeviceCapture Log;
	ASSERT_TRUE(Report(*Subsystem, 0));

	EXPECT_EQ(ReportBodies(), std::vector<std::string>{ReportBody(Case.AdRecords, Case.BrandedRecords)});
	// The front of all recorded requests must carry a valid signature.
	EXPECT_TRUE(Service.VerifyAuthorization(Service.GetRequests().front()).bSignatureValid);
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning, TEXT("Tracking data sent")), 1);
	EXPECT_TRUE(Subsystem->GetTrackingBatch().adEngagements.IsEmpty()) << "what the service took is gone";
	EXPECT_TRUE(Subsystem->GetTrackingBatch().brandedObjectEngagements.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buffers, EngagementReportBodyTest, ::testing::ValuesIn(ReportCases),
						 [](const ::testing::TestParamInfo<FReportCase>& Info)
						 { return std::string(Info.param.Name); });

// Ticking and stopping the game covers both the explicit send and the one at game end; with
// nothing buffered, neither may record a request.
TEST_F(EngagementReportTest, EmptyBufferSendsNothing)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->SendTrackingData();
	Host->TickFrames(10);
	StopGame();
	EXPECT_TRUE(ReportBodies().empty());
}

// After the first report succeeds, the second body holds only BannerB, not BannerA or CrateC
// again.
TEST_F(EngagementReportTest, SecondReportAfterASuccessSendsOnlyWhatCameAfter)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	ASSERT_TRUE(Report(*Subsystem, 0));
	Subsystem->AddAdEngagementInput(AdRecord(BannerB));
	ASSERT_TRUE(Report(*Subsystem, 1));

	EXPECT_EQ(ReportBodies(), (std::vector<std::string>{ReportBody({BannerA}, {CrateC}), ReportBody({BannerB}, {})}));
}

TEST_F(EngagementReportTest, SecondReportAfterAFailureSendsEverythingAgain)
{
	// Every report in this test is answered 500 until ScriptAnswer replaces the script for the
	// second report.
	Service.ScriptResponse("BatchTrackEngagement", FFakeAdService::Status(500));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	FOutputDeviceCapture Log;
	ASSERT_TRUE(Report(*Subsystem, 0));
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning, TEXT("Tracking data sent")), 0);
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Tracking data not sent")), 1);

	Service.ScriptAnswer("BatchTrackEngagement", TransportTest::ReadFixture("BatchTrackEngagement.json"));
	Subsystem->AddAdEngagementInput(AdRecord(BannerB));
	ASSERT_TRUE(Report(*Subsystem, 1));

	EXPECT_EQ(ReportBodies(),
			  (std::vector<std::string>{ReportBody({BannerA}, {CrateC}), ReportBody({BannerA, BannerB}, {CrateC})}));
	EXPECT_TRUE(Subsystem->GetTrackingBatch().adEngagements.IsEmpty());
}

TEST_F(EngagementReportTest, RecordsAddedWhileTheReportIsOnItsWayStayForTheNext)
{
	// The 200 ms delay keeps the first report on its way while the next records are added.
	Service.ScriptResponse(
		"BatchTrackEngagement",
		FFakeAdService::Delayed(FHttpTestResponse::Text(200, "{\"data\": {}}"), std::chrono::milliseconds(200)));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->SendTrackingData();
	Subsystem->AddAdEngagementInput(AdRecord(BannerB));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	ASSERT_TRUE(Await([this] { return AnswersHandled() > 0; }));

	const FTrackEngagementBatchInput& Batch = Subsystem->GetTrackingBatch();
	// Only the records added after SendTrackingData may be left once the answer is handled;
	// BannerA must have been removed.
	ASSERT_EQ(Batch.adEngagements.Num(), 1);
	EXPECT_EQ(Batch.adEngagements[0].viewId, TEXT("view-B"));
	ASSERT_EQ(Batch.brandedObjectEngagements.Num(), 1);
	EXPECT_EQ(Batch.brandedObjectEngagements[0].viewId, TEXT("view-C"));
}

TEST_F(EngagementReportTest, GameEndReportsTheBuffer)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateD));
	// No explicit send: the report comes from stopping the game.
	StopGame();

	// The two BannerA records share a view id, so they go out as one record with all four samples
	// in insertion order.
	const FRecord BannerATwice{"view-A",
							   {BannerA.Samples[0], BannerA.Samples[1], BannerA.Samples[0], BannerA.Samples[1]}};
	EXPECT_EQ(ReportBodies(), std::vector<std::string>{ReportBody({BannerATwice}, {CrateD})});
}

// Buffered is what the test adds; Merged is both the ad list expected in the body and what the
// buffer must hold afterwards.
struct FMergeCase
{
	const char* Name;
	std::vector<FRecord> Buffered;
	std::vector<FRecord> Merged;
};

void PrintTo(const FMergeCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

const FMergeCase MergeCases[] = {
	{"ViewIdsWithoutCaseInFirstSeenOrder",
	 {{"A", {{"1.0", 1, "1.0"}}}, {"b", {{"2.0", 2, "2.0"}}}, {"B", {{"3.0", 3, "3.0"}}}, {"a", {{"4.0", 4, "4.0"}}}},
	 {{"A", {{"1.0", 1, "1.0"}, {"4.0", 4, "4.0"}}}, {"b", {{"2.0", 2, "2.0"}, {"3.0", 3, "3.0"}}}}},
	{"TwoCopiesOfOneRecordKeepEverySample",
	 {{"v", {{"1.0", 1, "1.0"}}}, {"v", {{"1.0", 1, "1.0"}, {"2.0", 2, "2.0"}}}},
	 {{"v", {{"1.0", 1, "1.0"}, {"1.0", 1, "1.0"}, {"2.0", 2, "2.0"}}}}},
	{"RecordsWithoutViewIdAreDropped", {{"", {{"1.0", 1, "1.0"}}}, {"v", {}}, {"", {}}}, {{"v", {}}}},
	{"OnlyRecordsWithoutViewIdStillReport", {{"", {{"1.0", 1, "1.0"}}}}, {}},
};

class EngagementMergeTest : public EngagementReportTest, public ::testing::WithParamInterface<FMergeCase>
{
};

TEST_P(EngagementMergeTest, ReportsTheAdRecordsMergedByViewId)
{
	const FMergeCase& Case = GetParam();
	// A 503 keeps the buffer, so the test can read the merged list back from it after the report.
	Service.ScriptResponse("BatchTrackEngagement", FFakeAdService::Status(503));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	for (const FRecord& Record : Case.Buffered)
	{
		Subsystem->AddAdEngagementInput(AdRecord(Record));
	}
	ASSERT_TRUE(Report(*Subsystem, 0));

	EXPECT_EQ(ReportBodies(), std::vector<std::string>{ReportBody(Case.Merged, {})});
	const TArray<FTrackAdEngagementInput>& Kept = Subsystem->GetTrackingBatch().adEngagements;
	ASSERT_EQ(Kept.Num(), static_cast<int32>(Case.Merged.size())) << "the buffer holds the merged list";
	for (int32 Index = 0; Index < Kept.Num(); ++Index)
	{
		EXPECT_EQ(Kept[Index].viewId, ToF(Case.Merged[Index].ViewId));
		EXPECT_EQ(Kept[Index].data.Num(), static_cast<int32>(Case.Merged[Index].Samples.size()));
	}
}

INSTANTIATE_TEST_SUITE_P(Buffers, EngagementMergeTest, ::testing::ValuesIn(MergeCases),
						 [](const ::testing::TestParamInfo<FMergeCase>& Info) { return std::string(Info.param.Name); });

// Branded records are not merged: two CrateC records go out as two entries.
TEST_F(EngagementReportTest, BrandedRecordsOfOneViewGoOutApart)
{
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	ASSERT_TRUE(Report(*Subsystem, 0));
	EXPECT_EQ(ReportBodies(), std::vector<std::string>{ReportBody({}, {CrateC, CrateC})});
}
} // namespace

namespace
{
// A second send while the first is on its way takes only the records added since, so BannerA
// appears once in each body rather than merged.
TEST_F(EngagementReportTest, ReportWhileAnotherIsOnItsWayLeavesThatOnesRecordsOut)
{
	Service.ScriptResponse(
		"BatchTrackEngagement",
		FFakeAdService::Delayed(FHttpTestResponse::Text(200, "{\"data\": {}}"), std::chrono::milliseconds(200)));
	UVantAPISubsystem* Subsystem = StartQuietGame();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddBOEngagementInput(BrandedRecord(CrateC));
	Subsystem->SendTrackingData();
	Subsystem->AddAdEngagementInput(AdRecord(BannerA));
	Subsystem->AddAdEngagementInput(AdRecord(BannerB));
	Subsystem->SendTrackingData();
	ASSERT_TRUE(Await([this] { return AnswersHandled() >= 2; }));

	const std::vector<std::string> Bodies = ReportBodies();
	ASSERT_EQ(Bodies.size(), 2u);
	const std::vector<std::string> Expected = {ReportBody({BannerA}, {CrateC}), ReportBody({BannerA, BannerB}, {})};
	// Either order is accepted because the two requests may be recorded in either order.
	EXPECT_TRUE((Bodies == Expected || Bodies == std::vector<std::string>{Expected[1], Expected[0]}));
	EXPECT_TRUE(Subsystem->GetTrackingBatch().adEngagements.IsEmpty());
	EXPECT_TRUE(Subsystem->GetTrackingBatch().brandedObjectEngagements.IsEmpty());
}
} // namespace
