/*
 * Runs one full serve in a host world against the fake service, from config load to the engagement
 * report sent at shutdown. The fixture roots a shared material and registers a model file and a
 * PNG texture with the service. The test places a 3D branded object and a flat one, scripts the
 * serving answers, and checks that the batch serves only the 3D object. The flat one is served
 * through its own request. A camera then looks at the model, and shutdown sends exactly one
 * engagement report.
 */
#include "Branded/BrandedTestSupport.h"
#include "HostScene.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Serving/ServingTestSupport.h"

namespace
{
using ServingTest::FBrandedObject;

/** A level with a branded 3D object and a flat one in front of the player, served by the fake service. */
class BrandedEndToEndTest : public SubsystemTest::FSubsystemTest
{
protected:
	BrandedEndToEndTest()
	{
		// The material is added to the root so that garbage collection during the many ticks
		// cannot free it; the destructor removes it again.
		Material = NewObject<UMaterial>();
		Material->AddToRoot();
		// This is a 64 x 36 gradient, the wide texture that later sizes the flat billboard.
		const TArray<uint8> Png = ImageTest::EncodePng(ImageTest::FRgbaImage::Gradient(64, 36));
		Service.ServeFile("/models/brick.obj", FHttpTestResponse::Text(200, BrandedTest::BrickModel));
		// The PNG bytes are copied with an explicit length, so any zero byte inside the image does
		// not cut the response body short.
		Service.ServeFile("/textures/wide.png",
						  FHttpTestResponse::Text(200, std::string(reinterpret_cast<const char*>(Png.GetData()),
																   static_cast<size_t>(Png.Num()))));
	}
	~BrandedEndToEndTest() override { Material->RemoveFromRoot(); }

	/** Delivers every pending request, also those their completions start, then ticks a few frames. */
	void Settle()
	{
		FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Default);
		Host->TickFrames(3);
		// Ticking between the flushes lets the completions of the first round run and queue their
		// follow-up requests, which the second flush then delivers.
		FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Default);
		Host->TickFrames(3);
	}

	UMaterial* Material = nullptr;
};

TEST_F(BrandedEndToEndTest, ServedObjectsAreShownTrackedAndReported)
{
	// The host is made here and the actors are set up before BeginPlay, so both placements already
	// exist when the subsystem starts.
	Host = std::make_unique<FEngineHost>();
	ABrandedObjectPlacement* Object = Host->GetWorld()->SpawnActor<ABrandedObjectPlacement>();
	Object->SetActorLocation(FVector(400, 0, 0));
	Object->AdPlacementId = TEXT("Crate");
	Object->Material = Material;
	ABrandedObjectPlacement2D* Flat = Host->GetWorld()->SpawnActor<ABrandedObjectPlacement2D>();
	Flat->SetActorLocation(FVector(400, 150, 0));
	Flat->AdPlacementId = TEXT("Poster");
	Flat->Material = Material;
	// The flat placement writes its fitted size into sprite element 0, so that element has to
	// exist.
	Flat->BillboardSpriteComponent->Elements.AddDefaulted();
	const std::string Model = Service.GetFileUrl("/models/brick.obj");
	const std::string Texture = Service.GetFileUrl("/textures/wide.png");
	// An empty banner batch means no banner is served, and only branded objects are in play.
	Service.ScriptAnswer("BatchServeAd", ServingTest::BatchServeAnswer({}));
	// The batch names both placements, but only Crate has a model; the expectations below show
	// Poster is not served from this answer.
	Service.ScriptAnswer("BatchServeBrandedObject",
						 ServingTest::BatchBrandedAnswer({{"Crate", {{"Crate", Model, Texture, "view-3d"}}},
														  {"Poster", {{"Poster", "", Texture, "view-flat-batch"}}}}));
	Service.ScriptAnswer("ServeBrandedObject",
						 ServingTest::ServeBrandedObjectAnswer({"Poster", "", Texture, "view-flat"}));
	Host->BeginPlay();
	// Serving needs the game advertisement config, so the test waits until it has been fetched.
	ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));

	Subsystem()->ServeAllAds();
	Settle();
	ASSERT_TRUE(Object->IsAdServed);
	EXPECT_FALSE(Flat->IsAdServed);
	EXPECT_EQ(Object->GetServeData().viewId, TEXT("view-3d"));
	EXPECT_EQ(Object->ProceduralMeshComponent->GetRelativeScale3D(), FVector(0.5));
	EXPECT_NE(Object->ObjTexture, nullptr);
	EXPECT_EQ(Object->BrandedObjectVisibilityComponent->GetViewId(), TEXT("view-3d"));

	// The flat placement asks for its own object: the single serving of the subsystem.
	Flat->ServeAd();
	Settle();
	ASSERT_TRUE(Flat->IsAdServed);
	EXPECT_EQ(Flat->GetServeData().viewId, TEXT("view-flat"));
	// The 64 x 36 texture in the 50 x 50 box is limited by its width: 50 wide and 50 * 36 / 64 =
	// 28.125 high.
	EXPECT_EQ(Flat->BillboardSpriteComponent->Elements[0].BaseSizeX, 50.f);
	EXPECT_EQ(Flat->BillboardSpriteComponent->Elements[0].BaseSizeY, 28.125f);
	EXPECT_EQ(Flat->BrandedObjectVisibilityComponent->GetViewId(), TEXT("view-flat"));

	FHostScene Scene(*Host);
	// The model (100 x 50 x 25 once fitted) fills a good part of the view from 100 in front of it.
	Scene.PlaceCameraLookingAt(FVector(250, 0, -48), FVector(400, 0, -48));
	// Two seconds in view give the visibility component engagement data to report.
	Host->TickSeconds(2.0);
	EXPECT_GT(Object->BrandedObjectVisibilityComponent->GetBrandedObjectEngagementInput().data.Num(), 0);
	// Earlier requests are cleared, so the requests counted next are only those sent by the
	// shutdown.
	Service.ClearRequests();
	Host->Shutdown();
	const std::vector<FRecordedHttpRequest> Reports = RequestsFor("BatchTrackEngagement");
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_NE(Reports[0].Body.find("\"viewId\": \"view-3d\""), std::string::npos) << Reports[0].Body;
}
} // namespace
