/*
 * Tests the single-ad calls of the subsystem. ServeAd is checked against the fake service's
 * scripted answers and the variables of each recorded request. RequestTextureForAd is checked
 * against files served by the fake service. Each test binds listeners to the subsystem, makes its
 * calls, and then uses Settle to deliver the answers before checking what was broadcast.
 */
#include "Serving/ServingTestSupport.h"

#include "Engine/Texture2D.h"
#include "ImageTestEncoders.h"

using namespace ServingTest;

namespace
{
class SingleAdServingTest : public FServingTest
{
};

TEST_F(SingleAdServingTest, EveryAnswerToServeAdIsBroadcastToEveryListener)
{
	UServingTestListener* First = Listen();
	UServingTestListener* Second = Listen();
	// The first call gets a scripted answer and passes a resolution, so the request's signals
	// should carry "320x50".
	Service.ScriptAnswer("ServeAd", ServeAdAnswer("Hall", {"ad-1", "view-1", "https://cdn.test/a.png", ""}));
	Subsystem()->ServeAd(TEXT("Hall"), TEXT("player@example.com"), TEXT("player"), TEXT("brand"), TEXT("320x50"));
	Settle();
	// A 500 status should still be broadcast, with the success flag false and an empty AdId.
	Service.ScriptResponse("ServeAd", FFakeAdService::Status(500));
	// This call leaves out the resolution argument, and the last check expects the request's
	// signals to have no "resolution" field.
	Subsystem()->ServeAd(TEXT("Hall"), TEXT(""), TEXT(""), TEXT(""));
	Settle();

	// Both listeners must see both answers in the same order, which shows that one broadcast
	// reaches every bound listener.
	for (const UServingTestListener* Listener : {First, Second})
	{
		ASSERT_EQ(Listener->ServeResponses.Num(), 2);
		EXPECT_TRUE(Listener->ServeResponses[0].Value);
		EXPECT_EQ(Listener->ServeResponses[0].Key.ServeAd.AdId, TEXT("ad-1"));
		EXPECT_EQ(Listener->ServeResponses[0].Key.ServeAd.viewId, TEXT("view-1"));
		EXPECT_FALSE(Listener->ServeResponses[1].Value);
		EXPECT_TRUE(Listener->ServeResponses[1].Key.ServeAd.AdId.IsEmpty());
	}
	const std::vector<FRecordedHttpRequest> Requests = RequestsOf("ServeAd");
	ASSERT_EQ(Requests.size(), 2u);
	const TSharedPtr<FJsonObject> WithResolution = VariablesOf(Requests[0]);
	EXPECT_EQ(WithResolution->GetStringField(TEXT("adSurfaceId")), TEXT("Hall"));
	EXPECT_EQ(WithResolution->GetStringField(TEXT("brandId")), TEXT("brand"));
	EXPECT_EQ(WithResolution->GetObjectField(TEXT("signals"))->GetStringField(TEXT("resolution")), TEXT("320x50"));
	EXPECT_FALSE(VariablesOf(Requests[1])->GetObjectField(TEXT("signals"))->HasField(TEXT("resolution")));
}

TEST_F(SingleAdServingTest, ARequestedTextureIsBroadcastWithItsAdIdAndAFailedOneIsNot)
{
	// A 2x1 image in which every pixel has the same RGBA value; only its size is checked later.
	const ImageTest::FRgbaImage Image = ImageTest::FRgbaImage::Make(2, 1,
																	[](int32, int32) {
																		return std::array<uint8, 4>{10, 20, 30, 255};
																	});
	const TArray<uint8> Png = ImageTest::EncodePng(Image);
	Service.ServeFile(
		"/ads/banner.png",
		FHttpTestResponse::Text(200, std::string(reinterpret_cast<const char*>(Png.GetData()), Png.Num())));
	// The status is 200, but the bytes are not an image. Only decoding can fail here, and that
	// failure must not be broadcast.
	Service.ServeFile("/ads/broken.png", FHttpTestResponse::Text(200, "not an image"));
	UServingTestListener* Listener = Listen();

	FServeAdData Good;
	Good.AdId = TEXT("ad-1");
	Good.Url = FileUrl("/ads/banner.png");
	FServeAdData Broken;
	Broken.AdId = TEXT("ad-2");
	Broken.Url = FileUrl("/ads/broken.png");
	Subsystem()->RequestTextureForAd(TEXT("ignored"), Good);
	Subsystem()->RequestTextureForAd(TEXT("ignored"), Broken);
	Settle();

	// Only ad-1 is broadcast. Its texture keeps the encoded size of 2 by 1, which shows that the
	// PNG bytes were decoded.
	ASSERT_EQ(Listener->ServedTextures.Num(), 1);
	EXPECT_EQ(Listener->ServedTextures[0].Value, TEXT("ad-1"));
	ASSERT_NE(Listener->ServedTextures[0].Key, nullptr);
	EXPECT_EQ(Listener->ServedTextures[0].Key->GetSizeX(), 2);
	EXPECT_EQ(Listener->ServedTextures[0].Key->GetSizeY(), 1);
}
} // namespace
