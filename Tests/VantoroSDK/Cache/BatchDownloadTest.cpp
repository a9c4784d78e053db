/*
 * Tests VantStorageManager::BatchDownloadTextures. DownloadBatch records how often its callback
 * ran and what it last received. The cases check that an empty list answers synchronously with
 * success. They check that a mix of delayed, cached, fast and repeated URLs answers exactly once,
 * after the last file, with paths in URL order and one request per distinct URL. They also check
 * that one failing URL leaves an empty slot and fails the whole batch.
 */
#include "Cache/CacheTestSupport.h"

using namespace CacheTest;
using TransportTest::ReadFile;

namespace
{
struct FBatchOutcome
{
	int32 Calls = 0;
	TArray<FString> Paths;
	bool bSuccess = false;
};

class BatchDownloadTest : public FCacheTest
{
protected:
	// The outcome is shared, so the callback can write into it after this helper returns. Calls
	// counts invocations, so a second answer is caught.
	TSharedRef<FBatchOutcome> DownloadBatch(const TArray<FString>& Urls)
	{
		TSharedRef<FBatchOutcome> Outcome = MakeShared<FBatchOutcome>();
		VantStorageManager::BatchDownloadTextures(Urls,
												  [Outcome](const TArray<FString>& Paths, bool bSuccess)
												  {
													  ++Outcome->Calls;
													  Outcome->Paths = Paths;
													  Outcome->bSuccess = bSuccess;
												  });
		return Outcome;
	}
};
} // namespace

TEST_F(BatchDownloadTest, NoUrlsAnswerAtOnceWithSuccess)
{
	const TSharedRef<FBatchOutcome> Outcome = DownloadBatch({});
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_TRUE(Outcome->Paths.IsEmpty());
}

TEST_F(BatchDownloadTest, AnswersOnceAfterTheLastWithPathsInUrlOrder)
{
	Service.ServeFile("/slow.png", Late(Ok("slow")));
	Service.ServeFile("/fast.png", Ok("fast"));
	const FString Cached = Url("/cached.png");
	// Placed under its digest name, this URL is a cache hit and never reaches the service.
	PutInCache(CacheNameOf(ToU16(Cached)), "cached");
	const TArray<FString> Urls = {Url("/slow.png"), Cached, Url("/fast.png"), Url("/slow.png")};

	const TSharedRef<FBatchOutcome> Outcome = DownloadBatch(Urls);
	EXPECT_EQ(Outcome->Calls, 0);
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	// Three more frames after the first answer give a stray second call time to show.
	Host.TickFrames(3);

	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bSuccess);
	ASSERT_EQ(Outcome->Paths.Num(), 4);
	for (int32 Index = 0; Index < Urls.Num(); ++Index)
	{
		EXPECT_EQ(Outcome->Paths[Index], CachePathOf(Urls[Index])) << Index;
	}
	EXPECT_EQ(ReadFile(ToStd(Outcome->Paths[0])), "slow");
	// /slow.png appears at indices 0 and 3 but is requested once.
	EXPECT_EQ(RequestsOn("/slow.png").size(), 1u);
}

TEST_F(BatchDownloadTest, AFailureLeavesAnEmptyPathAndFailsTheBatch)
{
	Service.ServeFile("/good.png", Late(Ok("good")));
	Service.ServeFile("/bad.png", FFakeAdService::Status(404, "Not Found"));
	const TArray<FString> Urls = {Url("/bad.png"), Url("/good.png")};

	const TSharedRef<FBatchOutcome> Outcome = DownloadBatch(Urls);
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	Host.TickFrames(3);

	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bSuccess);
	ASSERT_EQ(Outcome->Paths.Num(), 2);
	// The failed URL keeps its position with an empty path, while the good one still gets its
	// file.
	EXPECT_TRUE(Outcome->Paths[0].IsEmpty());
	EXPECT_EQ(Outcome->Paths[1], CachePathOf(Urls[1]));
	EXPECT_EQ(ReadFile(ToStd(Outcome->Paths[1])), "good");
}
