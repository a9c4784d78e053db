/*
 * Tests GameAPI's asynchronous texture download against a fake ad service run by the cache test
 * fixture. Each test serves a body on a path, starts DownloadTexture and ticks the host until the
 * callback has fired or the expected errors were logged. It then ticks a few frames more, so that
 * a second callback or a late message would also be seen. The outcome record is shared with the
 * callback, so the test can read what was delivered even after the fixture's operations object has
 * been reset.
 */
#include "API/GameAPI.h"
#include "Cache/CacheTestSupport.h"
#include "TextureTestSupport.h"

#include <filesystem>

using namespace CacheTest;

namespace
{
// Filled in by the download callback; Calls counts invocations so a test can prove the callback
// ran exactly once or never.
struct FTextureOutcome
{
	int32 Calls = 0;
	UTexture2D* Texture = nullptr;
	FString Identifier;
};

class TextureDownloadTest : public FCacheTest
{
protected:
	// Transport is declared before Operations, so it is already constructed when it is handed to
	// GameAPI here.
	TextureDownloadTest() : Operations(MakeUnique<GameAPI>(Transport)) {}

	// Returns at once, with the outcome still at zero calls; the lambda holds its own shared
	// reference, so the record outlives this call for as long as the callback is kept.
	TSharedRef<FTextureOutcome> DownloadTexture(const FString& TextureUrl, const FString& Identifier)
	{
		TSharedRef<FTextureOutcome> Outcome = MakeShared<FTextureOutcome>();
		Operations->DownloadTexture(TextureUrl, Identifier,
									[Outcome](UTexture2D* Texture, const FString& Id)
									{
										++Outcome->Calls;
										Outcome->Texture = Texture;
										Outcome->Identifier = Id;
									});
		return Outcome;
	}

	// The length is passed explicitly, so zero bytes inside image data are copied rather than
	// ending the string.
	static std::string AsText(const TArray<uint8>& Bytes)
	{
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
	}

	API Transport;
	TUniquePtr<GameAPI> Operations;
};
} // namespace

TEST_F(TextureDownloadTest, EachCallDownloadsAgainAndHandsBackItsOwnIdentifier)
{
	const TextureTest::FImageCase Png = TextureTest::TwoByOneImages()[0];
	Service.ServeFile("/ad.png", Ok(AsText(Png.Bytes)));

	const TSharedRef<FTextureOutcome> First = DownloadTexture(Url("/ad.png"), TEXT("ad-1"));
	const TSharedRef<FTextureOutcome> Second = DownloadTexture(Url("/ad.png"), TEXT("ad-2"));
	// Nothing is delivered synchronously; the callback only runs once the host ticks.
	EXPECT_EQ(First->Calls, 0);
	ASSERT_TRUE(TickUntil([&] { return First->Calls > 0 && Second->Calls > 0; }));
	// The extra frames would expose a second callback for either request.
	Host.TickFrames(3);

	EXPECT_EQ(First->Calls, 1);
	EXPECT_EQ(Second->Calls, 1);
	EXPECT_EQ(First->Identifier, TEXT("ad-1"));
	EXPECT_EQ(Second->Identifier, TEXT("ad-2"));
	// Two requests for the same URL produce two distinct textures, not one shared object.
	EXPECT_NE(First->Texture, Second->Texture);
	TextureTest::ExpectTexture(First->Texture, Png.Expected, Png.Tolerance);

	// Two recorded requests show the second call was not answered from the first one's result.
	const std::vector<FRecordedHttpRequest> Requests = RequestsOn("/ad.png");
	ASSERT_EQ(Requests.size(), 2u);
	EXPECT_EQ(Requests[0].Method, "GET");
	EXPECT_EQ(Requests[0].CountHeader("User-Agent"), 0) << "the direct download sets no header";
	EXPECT_FALSE(std::filesystem::exists(CacheFolder())) << "nothing goes into the download cache";
	EXPECT_TRUE(Errors().empty());
}

TEST_F(TextureDownloadTest, FailuresAreOnlyLoggedAndNeverCallBack)
{
	struct FCase
	{
		std::string Path;
		FHttpTestResponse Response;
		std::vector<std::string> Messages;
	};
	// Transport failures log one message, while a 200 response with a non-image body gets through
	// the download and fails in decoding, logging the format error and then the texture-creation
	// failure.
	const FCase Cases[] = {
		{"/dropped.png", FFakeAdService::DroppedConnection(), {"Failed to download image."}},
		{"/reset.png", FFakeAdService::ResetMidBody(std::string(64 * 1024, 'x')), {"Failed to download image."}},
		{"/page.png",
		 FFakeAdService::Status(200, TextureTest::HtmlPage()),
		 {"Unrecognized image format.", "Failed to create texture from image data."}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		// Cleared per case, so each case's messages are compared on their own.
		Log.Clear();
		Service.ServeFile(Case.Path, Case.Response);
		const TSharedRef<FTextureOutcome> Outcome = DownloadTexture(Url(Case.Path), TEXT("ad"));
		// Waits for at least as many errors as expected; the exact list is compared after the
		// extra frames.
		ASSERT_TRUE(TickUntil([&] { return Errors().size() >= Case.Messages.size(); }));
		Host.TickFrames(3);
		EXPECT_EQ(Errors(), Case.Messages);
		EXPECT_EQ(Outcome->Calls, 0);
	}
}

TEST_F(TextureDownloadTest, AnErrorStatusIsNotDecodedEvenWhenItsBodyIsAnImage)
{
	// A CDN's "not found" placeholder picture.
	const TextureTest::FImageCase Png = TextureTest::TwoByOneImages()[0];
	// The 404 carries valid PNG bytes, so a decode would succeed; only the status check can make
	// this fail.
	Service.ServeFile("/gone.png", FFakeAdService::Status(404, AsText(Png.Bytes)));

	const TSharedRef<FTextureOutcome> Outcome = DownloadTexture(Url("/gone.png"), TEXT("ad"));
	ASSERT_TRUE(TickUntil([&] { return !Errors().empty(); }));
	Host.TickFrames(3);
	EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to download image."});
	EXPECT_EQ(Outcome->Calls, 0);
}

TEST_F(TextureDownloadTest, TheCallbackRunsAlsoWhenTheOperationsObjectIsGone)
{
	const TextureTest::FImageCase Bmp = TextureTest::TwoByOneImages()[3];
	Service.ServeFile("/ad.bmp", Late(Ok(AsText(Bmp.Bytes))));

	const TSharedRef<FTextureOutcome> Outcome = DownloadTexture(Url("/ad.bmp"), TEXT("ad-1"));
	// Reset before any tick, so the callback has to arrive after the object that started the
	// download is gone.
	Operations.Reset();
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	EXPECT_EQ(Outcome->Identifier, TEXT("ad-1"));
	TextureTest::ExpectTexture(Outcome->Texture, Bmp.Expected, Bmp.Tolerance);
}

TEST_F(TextureDownloadTest, ADownloadCutTwiceOnTheWayIsAskedAgainAndMakesItsTexture)
{
	const TextureTest::FImageCase Png = TextureTest::TwoByOneImages()[0];
	// Every request on this path is cut mid-body until the path is served whole below.
	Service.ServeFile("/flaky.png", FFakeAdService::ResetMidBody(AsText(Png.Bytes)));
	const TSharedRef<FTextureOutcome> Outcome = DownloadTexture(Url("/flaky.png"), TEXT("ad-1"));
	// After two cut attempts the path is switched to a full response, so the third request,
	// counted below, succeeds; neither cut attempt may leave a logged error.
	ASSERT_TRUE(WaitForRequests("/flaky.png", 2));
	Service.ServeFile("/flaky.png", Ok(AsText(Png.Bytes)));
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));

	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Outcome->Identifier, TEXT("ad-1"));
	TextureTest::ExpectTexture(Outcome->Texture, Png.Expected, Png.Tolerance);
	EXPECT_EQ(RequestsOn("/flaky.png").size(), 3u);
	EXPECT_TRUE(Errors().empty());
}
