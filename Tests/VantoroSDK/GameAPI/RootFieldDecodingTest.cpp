/*
 * Checks how a GraphQL answer is decoded when a root field is selected: the field of that name
 * under "data" fills the response structure's one property, matched without regard to case, while
 * missing or null fields keep the default and errors, null data or an undecodable field fail. The
 * table runs through Game.DeleteAdSurface via Run, which ticks the fixture until the callback ran.
 * The fixed tests call Client directly, passing the answer's name and then the root field, to
 * cover an array property and an empty root field; a death test covers a structure with several
 * properties.
 */
#include "GameAPITestSupport.h"

#include "API/CompletedAnswer.h"

#include <ostream>

using namespace GameAPITest;

namespace
{
/** An answer to DeleteAdSurface, whose structure's property AdSurfaceDeleted takes the root field DeleteAdSurface. */
struct FRootFieldCase
{
	// Used both as the generated test name and as the printed case.
	const char* Name;
	const char* Body;
	// Expected success flag, then the expected AdSurfaceDeleted.
	bool bSuccess;
	bool bDeleted;
};

// The third case has the same body as WithoutARootFieldTheStructureIsDecodedByName but expects
// false: with a root field selected, a member named like the property is ignored.
const FRootFieldCase RootFieldCases[] = {
	{"RootFieldFillsTheProperty", "{\"data\": {\"DeleteAdSurface\": true}}", true, true},
	{"RootFieldWithoutRegardToCase", "{\"data\": {\"deleteADSURFACE\": true}}", true, true},
	{"MemberNamedLikeThePropertyIsNotRead", "{\"data\": {\"AdSurfaceDeleted\": true, \"DeleteAdSurface\": false}}",
	 true, false},
	{"MissingRootFieldKeepsTheDefault", "{\"data\": {\"DeleteGameSpace\": true}}", true, false},
	{"NullRootFieldKeepsTheDefault", "{\"data\": {\"DeleteAdSurface\": null}}", true, false},
	{"UndecodableRootFieldFails", "{\"data\": {\"DeleteAdSurface\": {\"deleted\": true}}}", false, false},
	{"ErrorsFailBesideTheRootField", "{\"errors\": [{\"message\": \"denied\"}], \"data\": {\"DeleteAdSurface\": true}}",
	 false, false},
	{"NoDataFails", "{\"data\": null}", false, false},
};

// Makes gtest print only the name on failure rather than the structure's bytes.
void PrintTo(const FRootFieldCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class RootFieldDecodingTest : public FGameAPITest, public ::testing::WithParamInterface<FRootFieldCase>
{
};

TEST_P(RootFieldDecodingTest, KeepsTheDecodingRulesAroundTheSelectedRootField)
{
	const FRootFieldCase& Case = GetParam();
	Service.ScriptAnswer("DeleteAdSurface", Case.Body);
	const FOutcome<FAdSurfaceDeleteResponse> Outcome =
		Run<FAdSurfaceDeleteResponse>([this](const TFunction<void(const FAdSurfaceDeleteResponse&, bool)>& Callback)
									  { Game.DeleteAdSurface(TEXT("s-1"), Callback); });
	// Exactly one: Run ticks three frames after the first call, so a second call would be counted
	// here.
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_EQ(Outcome.bSuccess, Case.bSuccess);
	EXPECT_EQ(Outcome.Value.AdSurfaceDeleted, Case.bDeleted);
}

INSTANTIATE_TEST_SUITE_P(Answers, RootFieldDecodingTest, ::testing::ValuesIn(RootFieldCases),
						 [](const ::testing::TestParamInfo<FRootFieldCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(RootFieldDecodingTest, AnArrayRootFieldFillsAnArrayProperty)
{
	// Both members hold arrays; only "Served", the selected root field, may fill BatchServeAd, so
	// two items must arrive, not zero.
	Service.ScriptAnswer("Served", "{\"data\": {\"BatchServeAd\": [], \"Served\": [{\"adSurfaceId\": \"s-1\", "
								   "\"ads\": [{\"adId\": \"a-1\"}]}, {\"adSurfaceId\": \"s-2\"}]}}");
	const FOutcome<FBatchServeAdResponse> Outcome = Run<FBatchServeAdResponse>(
		[this](const TFunction<void(const FBatchServeAdResponse&, bool)>& Callback)
		{
			Client.SendGraphQLRequest<FBatchServeAdResponse>(TEXT("query Served { Served { adSurfaceId } }"),
															 FGraphQLVariables(), TEXT("Served"), TEXT("Served"),
															 Callback);
		});
	EXPECT_EQ(Outcome.Calls, 1);
	EXPECT_TRUE(Outcome.bSuccess);
	ASSERT_EQ(Outcome.Value.BatchServeAd.Num(), 2);
	EXPECT_EQ(Outcome.Value.BatchServeAd[0].Ads.Num(), 1);
	EXPECT_EQ(Outcome.Value.BatchServeAd[1].AdSurfaceId, TEXT("s-2"));
}

TEST_F(RootFieldDecodingTest, WithoutARootFieldTheStructureIsDecodedByName)
{
	Service.ScriptAnswer("DeleteAdSurface", "{\"data\": {\"AdSurfaceDeleted\": true, \"DeleteAdSurface\": false}}");
	const FOutcome<FAdSurfaceDeleteResponse> Outcome = Run<FAdSurfaceDeleteResponse>(
		[this](const TFunction<void(const FAdSurfaceDeleteResponse&, bool)>& Callback)
		{
			Client.SendGraphQLRequest<FAdSurfaceDeleteResponse>(TEXT("q"), FGraphQLVariables(), TEXT("DeleteAdSurface"),
																FString(), Callback);
		});
	EXPECT_TRUE(Outcome.bSuccess);
	EXPECT_TRUE(Outcome.Value.AdSurfaceDeleted);
}

// Decoding by root field requires a structure with exactly one property; the regex allows the type
// name with or without its F prefix.
TEST(RootFieldDecodingDeathTest, AStructureWithMoreThanOnePropertyIsAProgrammingError)
{
	// The threadsafe style runs the test again in a fresh process rather than forking one that
	// holds the engine's state.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	API Client;
	// A completed answer built directly lets HandleGraphQLResponse run with no transport and a
	// null request.
	const FHttpResponsePtr Response =
		MakeShared<FCompletedAnswer, ESPMode::ThreadSafe>(std::string("{\"data\": {\"GameSpaceSearch\": {\"items\": []}}}"));
	EXPECT_DEATH(Client.HandleGraphQLResponse<FGameSpaceList>(nullptr, Response, true, TEXT("GameSpaceSearch"),
															  [](const FGameSpaceList&, bool) {}),
				 "one property of F?GameSpaceList, which has 3");
}
} // namespace
