#include "BannerSceneSupport.h"

#include "API/VantStorageManager.h"
#include "Components/InteractionInterface.h"
#include "Internationalization/Text.h"
#include "MediaPlayer.h"

#include <gtest/gtest.h>

using namespace BannerTest;

namespace
{
class BannerServingTest : public FBannerSceneTest
{
protected:
	/** The width of the texture on a banner's material, 0 when it shows none. */
	template <class T> int32 ShownWidth(const T& Banner) const
	{
		const UTexture2D* Texture = Cast<UTexture2D>(TextureParameterOf(MaterialOf(Banner)));
		return Texture ? Texture->GetSizeX() : 0;
	}

	/** Waits until every completion of a download of Url queued so far was delivered. */
	void AwaitDownloadsOf(const std::string& Url)
	{
		bool bDone = false;
		VantStorageManager::DownloadOrLoadFile(ToF(Url), [&bDone](const FString&, bool) { bDone = true; });
		ASSERT_TRUE(Await([&bDone] { return bDone; }));
	}

	int32 ClaimsSent() const { return static_cast<int32>(RequestsFor("ClaimAdOffer").size()); }
};

const std::string Mp4Bytes("\0\0\0\x18"
						   "ftypmp42\0\0\0\0mp42isom",
						   24);
} // namespace

/** A game or a play-in-editor session. */
class BannerWorldTest : public FBannerSceneTest, public ::testing::WithParamInterface<EWorldType::Type>
{
protected:
	EWorldType::Type GetWorldType() const override { return GetParam(); }
};

// The decal takes its id from its row when the level left it empty; both banners listen to the subsystem while
// they play and stop when they leave.
TEST_P(BannerWorldTest, BannersListenWhileTheyPlay)
{
	ADecalBannerAd* Decal = SpawnDecal(TEXT("Wall"), TEXT(""));
	APlaneBannerAd* Plane = SpawnPlane(TEXT("Hall"), TEXT(""));
	EXPECT_EQ(Decal->AdPlacementId, TEXT("Wall"));
	EXPECT_TRUE(Plane->AdPlacementId.IsEmpty());
	EXPECT_TRUE(Subsystem()->OnAdServedDelegate.IsBound());
	EXPECT_TRUE(Subsystem()->OnAdServeResponseDelegate.IsBound());
	EXPECT_TRUE(Subsystem()->OnBatchServeAdResponseDelegate.IsBound());

	Decal->Destroy();
	Plane->Destroy();
	EXPECT_FALSE(Subsystem()->OnAdServedDelegate.IsBound());
	EXPECT_FALSE(Subsystem()->OnAdServeResponseDelegate.IsBound());
	EXPECT_FALSE(Subsystem()->OnBatchServeAdResponseDelegate.IsBound());
}

INSTANTIATE_TEST_SUITE_P(GameAndPlayInEditor, BannerWorldTest, ::testing::Values(EWorldType::Game, EWorldType::PIE));

// An HTML answer is shown at once: the page goes to the browser and, once the widget has drawn, its render target
// to the material. Plane banners do not measure pages; they ask with their row's resolution.
TEST_F(BannerServingTest, PlaneShowsAnHtmlAnswerWithoutTracking)
{
	APlaneBannerAd* Plane = SpawnPlane();
	Scene->TickSeconds(2.1);
	ASSERT_NE(Plane->WidgetComponent->GetRenderTarget(), nullptr);
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-h", "HALL-1", "", "v-h", "<div>Hi</div>"}));

	Plane->ServeAd();
	ASSERT_TRUE(Await([Plane] { return Plane->IsAdServed; }));
	EXPECT_EQ(BrowserOf(*Plane)->GetLoads().Last().Contents, WrappedPage(TEXT("<div>Hi</div>")));
	EXPECT_EQ(TextureParameterOf(MaterialOf(*Plane)),
			  static_cast<UTexture*>(Plane->WidgetComponent->GetRenderTarget()));
	EXPECT_EQ(Plane->GetServeAdData().viewId, TEXT("v-h"));
	EXPECT_TRUE(Plane->BannerVisibilityComponent->GetViewId().IsEmpty());
	const std::vector<FRecordedHttpRequest> Serves = RequestsFor("ServeAd");
	ASSERT_EQ(Serves.size(), 1u);
	EXPECT_NE(Serves[0].Body.find("\"adSurfaceId\": \"hall-1\""), std::string::npos);
	EXPECT_NE(Serves[0].Body.find("\"resolution\": \"300x250\""), std::string::npos);
}

// An image answer is downloaded, put on the material and measured under the ad's view id; of its offers the first
// is kept, and every interaction claims it again.
TEST_F(BannerServingTest, PlaneShowsAnImageAndClaimsItsOffer)
{
	APlaneBannerAd* Plane = SpawnPlane();
	Service.ScriptAnswer("ServeAd",
						 ServeAdAnswer({"ad-i", "hall-1", ServeImage("/ads/hall.png", 6, 5), "v-i", "", true}));
	Service.ScriptAnswer("AdOffers", AdOffersAnswer("ad-i", {"offer-1", "offer-2", "offer-3"}));
	Service.ScriptAnswer("ClaimAdOffer", TransportTest::ReadFixture("ClaimAdOffer.json"));

	IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	Plane->ServeAd();
	ASSERT_TRUE(Await([Plane] { return !Plane->GetAdOffer().adOfferId.IsEmpty(); }));
	EXPECT_TRUE(Plane->IsAdServed);
	EXPECT_EQ(ShownWidth(*Plane), 6);
	EXPECT_EQ(Plane->BannerVisibilityComponent->GetViewId(), TEXT("v-i"));
	EXPECT_EQ(Plane->GetAdOffer().adOfferId, TEXT("offer-1"));
	const std::vector<FRecordedHttpRequest> Offers = RequestsFor("AdOffers");
	ASSERT_EQ(Offers.size(), 1u);
	EXPECT_NE(Offers[0].Body.find("\"ad-i\""), std::string::npos);
	EXPECT_EQ(ClaimsSent(), 0);

	IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	ASSERT_TRUE(
		Await([this] { return SubsystemTest::CountLines(Log, ELogVerbosity::Warning, TEXT("Offer Claimed!")) == 2; }));
	ASSERT_EQ(ClaimsSent(), 2);
	EXPECT_NE(RequestsFor("ClaimAdOffer")[1].Body.find("\"offer-1\""), std::string::npos);
}

// Answers for another surface, and failed answers, leave the shown ad alone.
TEST_F(BannerServingTest, ForeignAndFailedAnswersChangeNothing)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-p", "hall-1", "", "v-p", "<p>plane</p>"}));
	Plane->ServeAd();
	ASSERT_TRUE(Await([Plane] { return Plane->IsAdServed; }));
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-d", "wall-1", "", "v-d", "<p>decal</p>"}));
	Decal->ServeAd();
	ASSERT_TRUE(Await([Decal] { return Decal->IsAdServed; }));

	const FHttpTestResponse Answers[] = {
		FHttpTestResponse::Text(200, ServeAdAnswer({"ad-x", "door-1", "", "v-x", "<p>other</p>"})),
		FFakeAdService::Status(500),
		FHttpTestResponse::Text(200, "{\"errors\": [{\"message\": \"no ad\"}]}"),
	};
	for (const FHttpTestResponse& Answer : Answers)
	{
		Service.ScriptResponse("ServeAd", Answer);
		const int32 Before = Service.GetRequestCount();
		Plane->ServeAd();
		Decal->ServeAd();
		ASSERT_TRUE(AwaitRequests(static_cast<size_t>(Before) + 2));
		EXPECT_EQ(Plane->GetServeAdData().AdId, TEXT("ad-p"));
		EXPECT_EQ(Decal->GetServeAdData().AdId, TEXT("ad-d"));
		EXPECT_EQ(BrowserOf(*Plane)->GetLoads().Num(), 1);
		EXPECT_EQ(BrowserOf(*Decal)->GetLoads().Num(), 1);
	}
	// The decal always asks without a resolution.
	for (const FRecordedHttpRequest& Request : RequestsFor("ServeAd"))
	{
		const bool bFromDecal = Request.Body.find("\"wall-1\"") != std::string::npos;
		EXPECT_EQ(Request.Body.find("\"resolution\"") != std::string::npos, !bFromDecal);
	}
}

// A video from the batch path plays from the cached file in a looping player; nothing goes on the material or is
// measured, and the served flag keeps its value.
TEST_F(BannerServingTest, PlanePlaysAVideoFromTheBatchPath)
{
	APlaneBannerAd* Plane = SpawnPlane();
	Service.ServeFile("/ads/hall.mp4", FHttpTestResponse::Text(200, Mp4Bytes));
	FTestAd Video{"ad-v", "hall-1", Service.GetFileUrl("/ads/hall.mp4"), "v-v"};
	Video.Type = "VIDEO";
	FServeAdData Data = ServeAdDataOf(Video);
	UMaterialInterface* MaterialBefore = MaterialOf(*Plane);

	Plane->SetAdData(Data);
	ASSERT_TRUE(Await([Plane] { return Plane->AdMediaPlayer != nullptr; }));
	EXPECT_TRUE(Plane->AdMediaPlayer->IsLooping());
	EXPECT_TRUE(Plane->AdMediaPlayer->IsPlaying());
	EXPECT_FALSE(Plane->IsAdServed);
	EXPECT_EQ(MaterialOf(*Plane), MaterialBefore);
	EXPECT_TRUE(Plane->BannerVisibilityComponent->GetViewId().IsEmpty());
}

// A file fetched for an ad that was replaced before it arrived is dropped: only the newer ad is shown and measured.
TEST_F(BannerServingTest, ALateDownloadDoesNotShowTheReplacedAd)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	const std::string SlowUrl = ServeImage("/ads/slow.png", 4, 4, std::chrono::milliseconds(300));
	const std::string FastUrl = ServeImage("/ads/fast.png", 8, 8);

	FServeAdData Old = ServeAdDataOf({"ad-old", "hall-1", SlowUrl, "v-old"});
	FServeAdData New = ServeAdDataOf({"ad-new", "hall-1", FastUrl, "v-new"});
	Plane->SetAdData(Old);
	Plane->SetAdData(New);

	auto BatchFor = [](const FTestAd& Ad)
	{
		FBatchServeAdResponse Response;
		FBatchServeAdData& Entry = Response.BatchServeAd[Response.BatchServeAd.AddDefaulted()];
		Entry.AdSurfaceId = ToF(Ad.SurfaceId);
		Entry.Ads.Add(ServeAdDataOf(Ad));
		return Response;
	};
	Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(BatchFor({"ad-old", "wall-1", SlowUrl, "v-old"}), true);
	Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(BatchFor({"ad-new", "wall-1", FastUrl, "v-new"}), true);

	ASSERT_TRUE(Await([&] { return ShownWidth(*Plane) == 8 && ShownWidth(*Decal) == 8; }));
	AwaitDownloadsOf(SlowUrl);
	EXPECT_EQ(ShownWidth(*Plane), 8);
	EXPECT_EQ(ShownWidth(*Decal), 8);
	EXPECT_EQ(Plane->BannerVisibilityComponent->GetViewId(), TEXT("v-new"));
	EXPECT_EQ(Decal->DecalVisibilityComponent->GetViewId(), TEXT("v-new"));
	EXPECT_EQ(Plane->GetServeAdData().AdId, TEXT("ad-new"));
}

// When an image gives way to a page or a video, its view's tracking ends there: every sample is filed under the
// view that was on screen when it was taken, and neither a page nor a video on a plane banner is measured.
TEST_F(BannerServingTest, AReplacedImageTakesNoSampleUnderItsViewAfterwards)
{
	Scene->PlaceCamera(FVector(60.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0));
	const std::string ImageUrl = ServeImage("/ads/hall.png", 6, 5);
	Service.ServeFile("/ads/hall.mp4", FHttpTestResponse::Text(200, Mp4Bytes));
	FTestAd Page{"ad-h", "hall-1", "", "v-page", "<div>Hi</div>"};
	FTestAd Video{"ad-v", "hall-1", Service.GetFileUrl("/ads/hall.mp4"), "v-video"};
	Video.Type = "VIDEO";
	const FTestAd Replacements[] = {Page, Video};
	for (const FTestAd& Replacement : Replacements)
	{
		SCOPED_TRACE(Replacement.ViewId);
		APlaneBannerAd* Plane = SpawnPlane();
		Plane->SetupAd();
		const std::string ImageView = "v-image-for-" + Replacement.ViewId;
		FServeAdData Image = ServeAdDataOf({"ad-i", "hall-1", ImageUrl, ImageView});
		Plane->SetAdData(Image);
		ASSERT_TRUE(Await([this, Plane] { return ShownWidth(*Plane) == 6; }));
		Scene->TickSeconds(1.1);
		const int32 ReplacedAtMs = static_cast<int32>(Host->GetWorld()->GetTimeSeconds() * 1000.0);

		FServeAdData Data = ServeAdDataOf(Replacement);
		Plane->SetAdData(Data);
		Scene->TickSeconds(1.1);
		Plane->Destroy();

		int32 ImageSamples = 0;
		for (const FTrackAdEngagementInput& Record : Subsystem()->GetTrackingBatch().adEngagements)
		{
			EXPECT_NE(Record.viewId, ToF(Replacement.ViewId));
			if (Record.viewId != ToF(ImageView))
			{
				continue;
			}
			for (const FTrackAdEngagementDataInput& Sample : Record.data)
			{
				EXPECT_LE(Sample.timeInMilliseconds, ReplacedAtMs);
				++ImageSamples;
			}
		}
		EXPECT_GE(ImageSamples, 3);
	}
}

// Of a batch entry's ads a surface that is not global shows each equally often, on every platform's RAND_MAX; a
// global one always shows the first.
TEST_F(BannerServingTest, BatchPickIsSpreadOverTheAds)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	constexpr int32 NumAds = 4;
	constexpr int32 NumBatches = 400;
	auto BatchFor = [](const char* SurfaceId)
	{
		FBatchServeAdResponse Response;
		FBatchServeAdData& Entry = Response.BatchServeAd[Response.BatchServeAd.AddDefaulted()];
		Entry.AdSurfaceId = ToF(SurfaceId);
		for (int32 Index = 0; Index < NumAds; ++Index)
		{
			const std::string Id = "ad-" + std::to_string(Index);
			Entry.Ads.Add(ServeAdDataOf({Id, SurfaceId, "", "v-" + Id, "<p>" + Id + "</p>"}));
		}
		return Response;
	};
	const FBatchServeAdResponse HallBatch = BatchFor("hall-1");
	const FBatchServeAdResponse WallBatch = BatchFor("wall-1");
	TMap<FString, int32> PlaneCounts;
	TMap<FString, int32> DecalCounts;
	for (int32 Round = 0; Round < NumBatches; ++Round)
	{
		Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(HallBatch, true);
		Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(WallBatch, true);
		++PlaneCounts.FindOrAdd(Plane->GetServeAdData().AdId);
		++DecalCounts.FindOrAdd(Decal->GetServeAdData().AdId);
	}
	for (int32 Index = 0; Index < NumAds; ++Index)
	{
		const FString Id = ToF("ad-" + std::to_string(Index));
		// A fair pick shows each ad 100 times in 400, give or take 9; 60 is far outside chance.
		EXPECT_GT(PlaneCounts.FindRef(Id), 60) << Index;
		EXPECT_GT(DecalCounts.FindRef(Id), 60) << Index;
	}

	Table->FindRow<FAdSurface>(FName(TEXT("Hall")), FString())->isGlobal = true;
	APlaneBannerAd* Global = SpawnPlane();
	for (int32 Round = 0; Round < 20; ++Round)
	{
		Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(HallBatch, true);
		EXPECT_EQ(Global->GetServeAdData().AdId, TEXT("ad-0"));
	}
}

// The decal shows and measures both images and pages that it asked for itself.
TEST_F(BannerServingTest, DecalShowsImagesAndPages)
{
	ADecalBannerAd* Decal = SpawnDecal();
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-i", "wall-1", ServeImage("/ads/wall.png", 7, 3), "v-i"}));
	Decal->ServeAd();
	ASSERT_TRUE(Await([Decal] { return Decal->IsAdServed; }));
	EXPECT_EQ(ShownWidth(*Decal), 7);
	EXPECT_EQ(Decal->DecalVisibilityComponent->GetViewId(), TEXT("v-i"));

	Scene->TickSeconds(2.1);
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-h", "wall-1", "", "v-h", "<div>Hi</div>"}));
	Decal->ServeAd();
	ASSERT_TRUE(Await([Decal] { return Decal->GetServeAdData().AdId == TEXT("ad-h"); }));
	EXPECT_TRUE(Decal->IsAdServed);
	EXPECT_EQ(TextureParameterOf(MaterialOf(*Decal)),
			  static_cast<UTexture*>(Decal->WidgetComponent->GetRenderTarget()));
	EXPECT_EQ(Decal->DecalVisibilityComponent->GetViewId(), TEXT("v-h"));
}

// A served texture that is missing is nothing to show or measure, on the decal as on the plane.
TEST_F(BannerServingTest, ANullTextureIsIgnored)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	// The images are not there, so the banners hold their ads but show nothing.
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-p", "hall-1", Service.GetFileUrl("/ads/none.png"), "v-p"}));
	Plane->ServeAd();
	ASSERT_TRUE(Await([Plane] { return Plane->GetServeAdData().AdId == TEXT("ad-p"); }));
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-d", "wall-1", Service.GetFileUrl("/ads/none.png"), "v-d"}));
	Decal->ServeAd();
	ASSERT_TRUE(Await([Decal] { return Decal->GetServeAdData().AdId == TEXT("ad-d"); }));

	Subsystem()->OnAdServedDelegate.Broadcast(nullptr, TEXT("ad-p"));
	Subsystem()->OnAdServedDelegate.Broadcast(nullptr, TEXT("ad-d"));
	EXPECT_FALSE(Plane->IsAdServed);
	EXPECT_FALSE(Decal->IsAdServed);
	EXPECT_TRUE(Plane->BannerVisibilityComponent->GetViewId().IsEmpty());
	EXPECT_TRUE(Decal->DecalVisibilityComponent->GetViewId().IsEmpty());
}

// Stopping measures no more, clears the ad and its offer, and leaves a plain material; the banner stays served
// by later answers.
TEST_F(BannerServingTest, StopServingAdClearsTheBanner)
{
	APlaneBannerAd* Plane = SpawnPlane();
	Service.ScriptAnswer("ServeAd",
						 ServeAdAnswer({"ad-i", "hall-1", ServeImage("/ads/hall.png", 6, 5), "v-i", "", true}));
	Service.ScriptAnswer("AdOffers", AdOffersAnswer("ad-i", {"offer-1"}));
	Plane->ServeAd();
	ASSERT_TRUE(Await([Plane] { return !Plane->GetAdOffer().adOfferId.IsEmpty(); }));
	ASSERT_TRUE(Plane->BannerVisibilityComponent->IsTrackingVisibility());

	Plane->StopServingAd();
	EXPECT_FALSE(Plane->IsAdServed);
	EXPECT_TRUE(Plane->GetServeAdData().AdId.IsEmpty());
	EXPECT_TRUE(Plane->GetAdOffer().adOfferId.IsEmpty());
	EXPECT_FALSE(Plane->BannerVisibilityComponent->IsTrackingVisibility());
	UMaterialInstanceDynamic* Plain = Cast<UMaterialInstanceDynamic>(MaterialOf(*Plane));
	ASSERT_NE(Plain, nullptr);
	EXPECT_EQ(Plain->Parent, AdMaterial);
	EXPECT_EQ(TextureParameterOf(Plain), nullptr);

	IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	Settle();
	EXPECT_EQ(ClaimsSent(), 0);
}

// An offer belongs to the ad it was asked for: a newer ad without one, or a stop, leaves nothing to claim, also
// when the answer for the old ad arrives afterwards.
TEST_F(BannerServingTest, AStaleOfferIsNotClaimed)
{
	APlaneBannerAd* Plane = SpawnPlane();
	const std::string Image = ServeImage("/ads/hall.png", 6, 5);
	Service.ScriptAnswer("AdOffers", AdOffersAnswer("ad-a", {"offer-a"}));
	Service.ScriptAnswer("ClaimAdOffer", TransportTest::ReadFixture("ClaimAdOffer.json"));

	FServeAdData WithOffer = ServeAdDataOf({"ad-a", "hall-1", Image, "v-a", "", true});
	FServeAdData WithoutOffer = ServeAdDataOf({"ad-b", "hall-1", "", "v-b", "<p>b</p>"});
	Plane->SetAdData(WithOffer);
	ASSERT_TRUE(Await([Plane] { return !Plane->GetAdOffer().adOfferId.IsEmpty(); }));
	Plane->SetAdData(WithoutOffer);
	EXPECT_TRUE(Plane->GetAdOffer().adOfferId.IsEmpty());

	// The offers answer for ad A now comes late, after A was replaced.
	FHttpTestResponse SlowOffers = FHttpTestResponse::Text(200, AdOffersAnswer("ad-a", {"offer-a"}));
	SlowOffers.Delay = std::chrono::milliseconds(200);
	Service.ScriptResponse("AdOffers", SlowOffers);
	Plane->SetAdData(WithOffer);
	ASSERT_TRUE(Await([this] { return RequestsFor("AdOffers").size() == 2; }));
	Plane->StopServingAd();
	bool bProbeAnswered = false;
	Subsystem()->GetApiClient()->GetGameAPI()->AdOffers(
		TEXT("ad-a"), FString(), [&bProbeAnswered](const FAdOfferResponse&, bool) { bProbeAnswered = true; });
	ASSERT_TRUE(Await([&bProbeAnswered] { return bProbeAnswered; }));

	EXPECT_TRUE(Plane->GetAdOffer().adOfferId.IsEmpty());
	IInteractionInterface::Execute_OnInteract(Plane, nullptr);
	Settle();
	EXPECT_EQ(ClaimsSent(), 0);
}

// The browser's events refresh the material only while the banner holds a page: not after a stop, and not once an
// image replaced the page.
TEST_F(BannerServingTest, PageEventsAfterAStopChangeNothing)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	Scene->TickSeconds(2.1);
	FServeAdData Page = ServeAdDataOf({"ad-h", "hall-1", "", "v-h", "<div>Hi</div>"});
	Plane->SetAdData(Page);
	Service.ScriptAnswer("ServeAd", ServeAdAnswer({"ad-h", "wall-1", "", "v-h", "<div>Hi</div>"}));
	Decal->ServeAd();
	ASSERT_TRUE(Await([Decal] { return Decal->IsAdServed; }));
	ASSERT_TRUE(Decal->DecalVisibilityComponent->IsTrackingVisibility());

	Plane->StopServingAd();
	Decal->StopServingAd();
	Log.Clear();
	for (AAdSurfaceBase* Banner : {static_cast<AAdSurfaceBase*>(Plane), static_cast<AAdSurfaceBase*>(Decal)})
	{
		BrowserOf(*Banner)->OnConsoleMessage.Broadcast(TEXT("tick"), TEXT("ad.js"), 3);
		BrowserOf(*Banner)->OnUrlChanged.Broadcast(FText::FromString(TEXT("http://ads.invalid/next")));
	}
	EXPECT_EQ(TextureParameterOf(MaterialOf(*Plane)), nullptr);
	EXPECT_EQ(TextureParameterOf(MaterialOf(*Decal)), nullptr);
	EXPECT_FALSE(Decal->DecalVisibilityComponent->IsTrackingVisibility());
	EXPECT_EQ(SubsystemTest::CountLines(Log, ELogVerbosity::Display, TEXT("Console Message: tick")), 0);

	// A page refreshes itself while shown; once an image replaced it, the image stays.
	Plane->SetAdData(Page);
	BrowserOf(*Plane)->OnConsoleMessage.Broadcast(TEXT("tick"), TEXT("ad.js"), 3);
	EXPECT_EQ(SubsystemTest::CountLines(Log, ELogVerbosity::Display, TEXT("Console Message: tick")), 1);
	FServeAdData Image = ServeAdDataOf({"ad-i", "hall-1", ServeImage("/ads/hall.png", 6, 5), "v-i"});
	Plane->SetAdData(Image);
	ASSERT_TRUE(Await([&] { return ShownWidth(*Plane) == 6; }));
	BrowserOf(*Plane)->OnUrlChanged.Broadcast(FText::FromString(TEXT("http://ads.invalid/next")));
	EXPECT_EQ(ShownWidth(*Plane), 6);
}

// Completions that arrive after a banner was destroyed and collected do nothing.
TEST_F(BannerServingTest, CompletionsAfterTheBannerIsGoneAreDropped)
{
	APlaneBannerAd* Plane = SpawnPlane();
	ADecalBannerAd* Decal = SpawnDecal();
	const std::string SlowUrl = ServeImage("/ads/slow.png", 4, 4, std::chrono::milliseconds(200));
	FHttpTestResponse SlowOffers = FHttpTestResponse::Text(200, AdOffersAnswer("ad-o", {"offer-o"}));
	SlowOffers.Delay = std::chrono::milliseconds(200);
	Service.ScriptResponse("AdOffers", SlowOffers);

	FServeAdData Slow = ServeAdDataOf({"ad-s", "hall-1", SlowUrl, "v-s"});
	Plane->SetAdData(Slow);
	FBatchServeAdResponse Batch;
	FBatchServeAdData& Entry = Batch.BatchServeAd[Batch.BatchServeAd.AddDefaulted()];
	Entry.AdSurfaceId = TEXT("wall-1");
	Entry.Ads.Add(ServeAdDataOf({"ad-s", "wall-1", SlowUrl, "v-s"}));
	Subsystem()->OnBatchServeAdResponseDelegate.Broadcast(Batch, true);
	// An image shown with an offer asks for it; the answer is slow.
	APlaneBannerAd* Offered = SpawnPlane(TEXT("Door"), TEXT("door-1"));
	FServeAdData WithOffer = ServeAdDataOf({"ad-o", "door-1", ServeImage("/ads/door.png", 3, 3), "v-o", "", true});
	Offered->SetAdData(WithOffer);
	ASSERT_TRUE(Await([this] { return !RequestsFor("AdOffers").empty(); }));

	Plane->Destroy();
	Decal->Destroy();
	Offered->Destroy();
	Host->CollectGarbage();

	AwaitDownloadsOf(SlowUrl);
	bool bProbeAnswered = false;
	Subsystem()->GetApiClient()->GetGameAPI()->AdOffers(
		TEXT("ad-o"), FString(), [&bProbeAnswered](const FAdOfferResponse&, bool) { bProbeAnswered = true; });
	ASSERT_TRUE(Await([&bProbeAnswered] { return bProbeAnswered; }));
}
