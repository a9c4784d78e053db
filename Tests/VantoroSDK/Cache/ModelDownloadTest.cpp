/*
 * Tests VantStorageManager::DownloadOrLoadModel, which gets a model file and then a texture file
 * through the cache and answers once with both paths and a success flag. The cases cover both
 * files cached, each cached alone, the model failing before the texture is asked for, the texture
 * failing while the model path is kept, one URL used for both, and two callers sharing each
 * download. Finish waits for the answer and guards against a second call.
 */
#include "Cache/CacheTestSupport.h"

using namespace CacheTest;
using TransportTest::ReadFile;

namespace
{
struct FModelOutcome
{
	int32 Calls = 0;
	FString ModelPath;
	FString TexturePath;
	bool bSuccess = false;
};

class ModelDownloadTest : public FCacheTest
{
protected:
	// The shared outcome lets the callback write after this helper returns and counts repeated
	// answers.
	TSharedRef<FModelOutcome> DownloadModel(const FString& ModelUrl, const FString& TextureUrl)
	{
		TSharedRef<FModelOutcome> Outcome = MakeShared<FModelOutcome>();
		VantStorageManager::DownloadOrLoadModel(
			ModelUrl, TextureUrl,
			[Outcome](const FString& ModelPath, const FString& TexturePath, bool bSuccess)
			{
				++Outcome->Calls;
				Outcome->ModelPath = ModelPath;
				Outcome->TexturePath = TexturePath;
				Outcome->bSuccess = bSuccess;
			});
		return Outcome;
	}

	/** Waits for the callback, then some frames more to catch a second call. */
	void Finish(const TSharedRef<FModelOutcome>& Outcome)
	{
		ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
		Host.TickFrames(3);
		EXPECT_EQ(Outcome->Calls, 1);
	}

	// Every recorded request path in the order the service saw it, which exposes both fetch order
	// and duplicates.
	std::vector<std::string> RequestedPaths() const
	{
		std::vector<std::string> Paths;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			Paths.push_back(Request.Path);
		}
		return Paths;
	}
};
} // namespace

TEST_F(ModelDownloadTest, BothFilesCachedAnswersAtOnce)
{
	const FString Model = Url("/model.obj");
	const FString Texture = Url("/texture.png");
	PutInCache(CacheNameOf(ToU16(Model)), "o model");
	PutInCache(CacheNameOf(ToU16(Texture)), "texture");

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Model, Texture);
	// With both files cached the answer comes before DownloadOrLoadModel returns.
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(Outcome->ModelPath, CachePathOf(Model));
	EXPECT_EQ(Outcome->TexturePath, CachePathOf(Texture));
	Host.TickFrames(3);
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Service.GetRequestCount(), 0);
}

TEST_F(ModelDownloadTest, TheModelIsFetchedBeforeTheTexture)
{
	Service.ServeFile("/model.obj", Ok("o model"));
	Service.ServeFile("/texture.png", Ok("texture"));
	const FString Model = Url("/model.obj");
	const FString Texture = Url("/texture.png");

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Model, Texture);
	Finish(Outcome);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(ReadFile(ToStd(Outcome->ModelPath)), "o model");
	EXPECT_EQ(ReadFile(ToStd(Outcome->TexturePath)), "texture");
	// The extra parentheses keep the braced list's comma from splitting the macro's arguments.
	EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/model.obj", "/texture.png"}));
	EXPECT_TRUE(Errors().empty());
}

TEST_F(ModelDownloadTest, ACachedModelFetchesOnlyTheTexture)
{
	Service.ServeFile("/texture.png", Ok("texture"));
	const FString Model = Url("/model.obj");
	PutInCache(CacheNameOf(ToU16(Model)), "o model");

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Model, Url("/texture.png"));
	Finish(Outcome);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(Outcome->ModelPath, CachePathOf(Model));
	// Only the missing texture is requested.
	EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/texture.png"});
}

TEST_F(ModelDownloadTest, AFailingModelFailsWithoutAskingForTheTexture)
{
	Service.ServeFile("/model.obj", FFakeAdService::Status(404, "Not Found"));
	Service.ServeFile("/texture.png", Ok("texture"));

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Url("/model.obj"), Url("/texture.png"));
	Finish(Outcome);
	EXPECT_FALSE(Outcome->bSuccess);
	EXPECT_TRUE(Outcome->ModelPath.IsEmpty());
	EXPECT_TRUE(Outcome->TexturePath.IsEmpty());
	// A failed model stops the sequence before the texture is requested, and both paths stay
	// empty.
	EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/model.obj"});
	EXPECT_TRUE(CacheFolderEntries().empty());
}

TEST_F(ModelDownloadTest, AFailingTextureKeepsTheModelPath)
{
	Service.ServeFile("/model.obj", Ok("o model"));
	Service.ServeFile("/texture.png", FFakeAdService::DroppedConnection());
	const FString Model = Url("/model.obj");

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Model, Url("/texture.png"));
	Finish(Outcome);
	EXPECT_FALSE(Outcome->bSuccess);
	// The model was saved before the texture failed, so its path is still reported, though success
	// is false.
	EXPECT_EQ(Outcome->ModelPath, CachePathOf(Model));
	EXPECT_TRUE(Outcome->TexturePath.IsEmpty());
	EXPECT_EQ(ReadFile(ToStd(Outcome->ModelPath)), "o model");
	EXPECT_EQ(CacheFolderEntries(), std::set<std::string>{CacheNameOf(ToU16(Model))});
}

TEST_F(ModelDownloadTest, EqualUrlsMakeOneDownload)
{
	Service.ServeFile("/both", Ok("both"));
	const FString Both = Url("/both");

	const TSharedRef<FModelOutcome> Outcome = DownloadModel(Both, Both);
	Finish(Outcome);
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(Outcome->ModelPath, CachePathOf(Both));
	EXPECT_EQ(Outcome->TexturePath, CachePathOf(Both));
	// The same URL for model and texture gives one request, and both paths name the same file.
	EXPECT_EQ(Service.GetRequestCount(), 1);
}

TEST_F(ModelDownloadTest, TwoRequestsForOnePairAnswerOnceEachAndShareTheDownloads)
{
	Service.ServeFile("/model.obj", Late(Ok("o model")));
	Service.ServeFile("/texture.png", Late(Ok("texture")));

	const TSharedRef<FModelOutcome> First = DownloadModel(Url("/model.obj"), Url("/texture.png"));
	const TSharedRef<FModelOutcome> Second = DownloadModel(Url("/model.obj"), Url("/texture.png"));
	Finish(First);
	Finish(Second);
	EXPECT_TRUE(First->bSuccess);
	EXPECT_TRUE(Second->bSuccess);
	EXPECT_EQ(First->TexturePath, Second->TexturePath);
	// Each file appears once across both callers, model first, so the second pair joined the first
	// pair's downloads.
	EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/model.obj", "/texture.png"}));
}
