/*
 * Checks that a GameAPI sends through whichever API it was given and that copies and assignments
 * keep that choice. It also checks that a callback still arrives after its GameAPI is destroyed,
 * and what BatchTrackAdEngagement writes to the log. A second fake service has an API of its own,
 * keyed other-api-key, and the two transports are told apart by request counts and by the key in
 * the signed authorization.
 */
#include "GameAPITestSupport.h"

#include <memory>

using namespace GameAPITest;
using TransportTest::PrivateKeyBody;
using TransportTest::ReadFixture;
using TransportTest::ToF;

namespace
{
/** A second service with an API of its own key, to tell which API a GameAPI went through. */
class GameAPIClassTest : public FGameAPITest
{
protected:
	// OtherService is declared before OtherClient, so it already exists when the body points
	// OtherClient at its endpoint. Both services answer any operation with an empty data object,
	// so every call here succeeds.
	GameAPIClassTest() : OtherClient(TEXT("other-api-key"), ToF(PrivateKeyBody()), EAPIEnv::PROD)
	{
		OtherService.SetPublicKeyPem(TransportTest::PublicKeyPem());
		OtherClient.SetURL(ToF(OtherService.GetEndpoint()));
		Service.SetDefaultResponse(FHttpTestResponse::Text(200, "{\"data\": {}}"));
		OtherService.SetDefaultResponse(FHttpTestResponse::Text(200, "{\"data\": {}}"));
	}

	// DeleteGameSpace serves only as a cheap operation whose request shows which service received
	// it.
	FOutcome<FDeleteGameSpaceResponse> DeleteThrough(GameAPI& Target)
	{
		return Run<FDeleteGameSpaceResponse>(
			[&Target](const TFunction<void(const FDeleteGameSpaceResponse&, bool)>& Callback)
			{ Target.DeleteGameSpace(TEXT("sp-1"), Callback); });
	}

	FFakeAdService OtherService;
	API OtherClient;
};

TEST_F(GameAPIClassTest, SetAPIAndAssignmentChooseTheTransport)
{
	Game.SetAPI(OtherClient);
	// After SetAPI only the other service sees the request, and its authorization carries the
	// other key.
	EXPECT_TRUE(DeleteThrough(Game).bSuccess);
	EXPECT_EQ(Service.GetRequestCount(), 0);
	ASSERT_EQ(OtherService.GetRequestCount(), 1);
	EXPECT_EQ(OtherService.VerifyAuthorization(OtherService.GetRequests()[0]).APIKey, "other-api-key");

	GameAPI Assigned(Client);
	Assigned = Game;
	GameAPI Copied(Assigned);
	EXPECT_TRUE(DeleteThrough(Assigned).bSuccess);
	EXPECT_TRUE(DeleteThrough(Copied).bSuccess);
	EXPECT_EQ(Service.GetRequestCount(), 0);
	// Three requests in all: the first call, then one each through Assigned and Copied. Both took
	// the other API from Game, even though Assigned was built on Client.
	EXPECT_EQ(OtherService.GetRequestCount(), 3);
}

TEST_F(GameAPIClassTest, AnAnswerArrivesAfterTheGameAPIIsGone)
{
	Service.ScriptResponse("ServeAd", FFakeAdService::Delayed(FHttpTestResponse::Text(200, ReadFixture("ServeAd.json")),
															  std::chrono::milliseconds(200)));
	const FOutcome<FServeAdResponse> Outcome = Run<FServeAdResponse>(
		[this](const TFunction<void(const FServeAdResponse&, bool)>& Callback)
		{
			// Temporary is destroyed when the lambda returns, before the answer delayed by 200 ms
			// arrives. The callback must still run once with the decoded ad.
			auto Temporary = std::make_unique<GameAPI>(Client);
			Temporary->ServeAd(TEXT("s-1"), FString(), FString(), FString(), Callback);
		});
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	EXPECT_EQ(Outcome.Value.ServeAd.AdId, TEXT("81e4c6a2-9f3b-4d7e-a1c5-0b8d2f4e6a93"));
}

TEST_F(GameAPIClassTest, BatchTrackAdEngagementLogsTheAdRecordsAndNoBrandedObjectRecord)
{
	FTrackEngagementBatchInput Batch;
	Batch.adEngagements.Emplace_GetRef().viewId = TEXT("v-1");
	Batch.adEngagements.Emplace();
	Batch.brandedObjectEngagements.Emplace_GetRef().viewId = TEXT("v-9");

	FOutputDeviceCapture Log;
	// The counter is shared, so the callback can keep it alive while the test ticks the host.
	const TSharedRef<int32> Calls = MakeShared<int32>(0);
	Game.BatchTrackAdEngagement(Batch, [Calls](const FTrackAdEngagementBatchResponse&, bool) { ++*Calls; });
	TArray<FString> Warnings;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == FName(TEXT("LogTemp")))
		{
			EXPECT_EQ(Line.Verbosity, ELogVerbosity::Warning);
			Warnings.Add(Line.Message);
		}
	}
	// The warnings are written during the call itself, before any answer arrives: first the count
	// of ad records, 2, then each ad record's viewId, the second being empty. The branded record
	// v-9 is not logged.
	ASSERT_EQ(Warnings.Num(), 3);
	EXPECT_EQ(Warnings[0], TEXT("BatchTrackAdEngagement: 2"));
	EXPECT_EQ(Warnings[1], TEXT("BatchTrackAdEngagement: v-1"));
	EXPECT_EQ(Warnings[2], TEXT("BatchTrackAdEngagement: "));
	// Ticks the host for up to 30 seconds until the callback has run, then requires exactly one
	// call.
	Host.TickUntil([&Calls] { return *Calls > 0; }, 30.0);
	EXPECT_EQ(*Calls, 1);
}
} // namespace
