#include "BannerSceneSupport.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace BannerTest;

namespace
{
class BannerLevelTest : public FBannerSceneTest
{
protected:
	template <class T> int32 ShownWidth(const T& Banner) const
	{
		const UTexture2D* Texture = Cast<UTexture2D>(TextureParameterOf(MaterialOf(Banner)));
		return Texture ? Texture->GetSizeX() : 0;
	}

	static std::string BatchAnswer(std::initializer_list<std::pair<std::string, std::vector<FTestAd>>> Entries)
	{
		std::string Items;
		for (const auto& [SurfaceId, Ads] : Entries)
		{
			std::string AdItems;
			for (const FTestAd& Ad : Ads)
			{
				AdItems += (AdItems.empty() ? "" : ", ") + AdJson(Ad);
			}
			Items += (Items.empty() ? "" : ", ") + std::string("{\"adSurfaceId\": ") + JsonString(SurfaceId) +
					 ", \"ads\": [" + AdItems + "]}";
		}
		return "{\"data\": {\"BatchServeAd\": [" + Items + "]}}";
	}

	/** The samples' times of each view id in the one engagement report sent; a
	 * view id met twice counts as error. */
	std::map<std::string, std::vector<int64>> ReportedSamples() const
	{
		std::map<std::string, std::vector<int64>> Samples;
		const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
		EXPECT_EQ(Reports.size(), 1u);
		if (Reports.empty())
		{
			return Samples;
		}
		TSharedPtr<FJsonObject> Body;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(ToF(Reports[0].Body)), Body));
		if (!Body.IsValid())
		{
			return Samples;
		}
		const TSharedPtr<FJsonObject> Input = Body->GetObjectField(TEXT("variables"))->GetObjectField(TEXT("input"));
		for (const TSharedPtr<FJsonValue>& Record : Input->GetArrayField(TEXT("adEngagements")))
		{
			const std::string ViewId = ToStd(Record->AsObject()->GetStringField(TEXT("viewId")));
			EXPECT_EQ(Samples.count(ViewId), 0u) << "view " << ViewId << " reported twice";
			std::vector<int64>& Times = Samples[ViewId];
			for (const TSharedPtr<FJsonValue>& Sample : Record->AsObject()->GetArrayField(TEXT("data")))
			{
				Times.push_back(static_cast<int64>(Sample->AsObject()->GetNumberField(TEXT("timeInMilliseconds"))));
			}
		}
		return Samples;
	}
};
} // namespace

// A level with two plane banners and a decal in front of the player: one batch
// serves the planes, the decal asks for its own ad, each shows its image and is
// measured under its ad's view id while the player looks; when the game ends
// one report carries every view's samples once.
TEST_F(BannerLevelTest, ServedBannersAreMeasuredAndReportedOnce)
{
	APlaneBannerAd* Hall = SpawnBanner<APlaneBannerAd>(TEXT("Hall"), TEXT("hall-1"), FTransform(FVector(0, -50, 0)));
	APlaneBannerAd* Door = SpawnBanner<APlaneBannerAd>(TEXT("Door"), TEXT("door-1"), FTransform(FVector(0, 50, 0)));
	ADecalBannerAd* Wall = SpawnBanner<ADecalBannerAd>(TEXT("Wall"), TEXT("wall-1"), FTransform(FVector(0, 0, -30)));
	// The level keeps what the editor set up from each row.
	for (AAdBase* Banner : {static_cast<AAdBase*>(Hall), static_cast<AAdBase*>(Door), static_cast<AAdBase*>(Wall)})
	{
		Banner->SetupAd();
	}
	Scene->PlaceCameraLookingAt(FVector(100, 0, 0), FVector(0, 0, 0));

	Service.ScriptAnswer(
		"BatchServeAd",
		BatchAnswer({{"hall-1", {{"ad-hall", "hall-1", ServeImage("/ads/hall.png", 30, 25), "v-hall"}}},
					 {"door-1", {{"ad-door", "door-1", ServeImage("/ads/door.png", 72, 9), "v-door"}}},
					 {"wall-1", {{"ad-batch-wall", "wall-1", ServeImage("/ads/unused.png", 5, 5), "v-unused"}}}}));
	Service.ScriptAnswer("ServeAd",
						 ServeAdAnswer({"ad-wall", "wall-1", ServeImage("/ads/wall.png", 40, 20), "v-wall"}));
	Subsystem()->ServeAllAds();
	Wall->ServeAd();
	ASSERT_TRUE(Await([&] { return ShownWidth(*Hall) == 30 && ShownWidth(*Door) == 72 && ShownWidth(*Wall) == 40; }));
	EXPECT_EQ(Hall->BannerVisibilityComponent->GetViewId(), TEXT("v-hall"));
	EXPECT_EQ(Door->BannerVisibilityComponent->GetViewId(), TEXT("v-door"));
	EXPECT_EQ(Wall->DecalVisibilityComponent->GetViewId(), TEXT("v-wall"));

	Scene->TickSeconds(3.0);
	StopGame();

	const std::map<std::string, std::vector<int64>> Samples = ReportedSamples();
	EXPECT_EQ(Samples.size(), 3u);
	for (const char* ViewId : {"v-hall", "v-door", "v-wall"})
	{
		ASSERT_EQ(Samples.count(ViewId), 1u) << ViewId;
		const std::vector<int64>& Times = Samples.at(ViewId);
		EXPECT_GE(Times.size(), 8u) << ViewId;
		EXPECT_EQ(std::set<int64>(Times.begin(), Times.end()).size(), Times.size()) << ViewId << ": a sample twice";
	}
}

// Two banners of one surface id take one ad each from the batch, so that their samples stay apart under two view
// ids; a banner that left play is asked for no more.
TEST_F(BannerLevelTest, BannersOfOneIdShareTheBatchAndLeaveIt)
{
	APlaneBannerAd* First = SpawnPlane();
	APlaneBannerAd* Second = SpawnPlane();
	Service.ScriptAnswer("BatchServeAd",
						 BatchAnswer({{"hall-1",
									   {{"ad-1", "hall-1", ServeImage("/ads/one.png", 3, 3), "v-1"},
										{"ad-2", "hall-1", ServeImage("/ads/two.png", 5, 5), "v-2"}}}}));
	Subsystem()->ServeAdSurfaces();
	ASSERT_TRUE(Await([&] { return ShownWidth(*First) == 3 && ShownWidth(*Second) == 5; }));
	EXPECT_EQ(First->BannerVisibilityComponent->GetViewId(), TEXT("v-1"));
	EXPECT_EQ(Second->BannerVisibilityComponent->GetViewId(), TEXT("v-2"));
	ASSERT_EQ(RequestsFor("BatchServeAd").size(), 1u);
	EXPECT_NE(RequestsFor("BatchServeAd")[0].Body.find("\"numberOfAds\": 2"), std::string::npos);

	First->Destroy();
	Second->Destroy();
	Subsystem()->ServeAdSurfaces();
	Settle();
	EXPECT_EQ(RequestsFor("BatchServeAd").size(), 1u);
}
