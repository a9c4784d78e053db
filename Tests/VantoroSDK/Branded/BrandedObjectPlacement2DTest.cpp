/*
 * Tests the flat branded placement through the shared fixture. Broadcast delivers a record with a
 * model path, texture path, placement id and view id, as if the subsystem had served it. Each test
 * spawns a placement with one sprite element, broadcasts records, and checks what the placement
 * shows, tracks and logs. It also covers how SetupAd reads a data-table row and how EndPlay
 * detaches from the subsystem.
 */
#include "Branded/BrandedTestSupport.h"

namespace
{
using BrandedTest::FBrandedPlacementTest;
using SubsystemTest::CountLines;

class BrandedObjectPlacement2DTest : public FBrandedPlacementTest
{
protected:
	/** A flat placement whose billboard has the one sprite element the developer gives it. */
	ABrandedObjectPlacement2D* SpawnFlat(const FString& PlacementId)
	{
		ABrandedObjectPlacement2D* Actor = Spawn<ABrandedObjectPlacement2D>(PlacementId);
		// The fitted size is written into element 0; without it, SpriteSize would index an empty
		// array.
		Actor->BillboardSpriteComponent->Elements.AddDefaulted();
		return Actor;
	}

	// This reads element 0, so it holds only for actors made by SpawnFlat.
	static FVector2D SpriteSize(ABrandedObjectPlacement2D* Actor)
	{
		const FMaterialSpriteElement& Element = Actor->BillboardSpriteComponent->Elements[0];
		return FVector2D(Element.BaseSizeX, Element.BaseSizeY);
	}
};

TEST_F(BrandedObjectPlacement2DTest, ShowsTheTextureSizedToItsAspectAndTracksIt)
{
	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("flat-1"));
	// The upper-case id still matches flat-1. The 32 x 64 tall texture is height-limited: 25 x 50.
	Broadcast(FString(), WriteTexture("tall.png", 32, 64), TEXT("FLAT-1"), TEXT("view-1"));

	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-1"));
	ASSERT_NE(Actor->ObjTexture, nullptr);
	UMaterialInterface* Material = Actor->BillboardSpriteComponent->GetMaterial(0);
	EXPECT_TRUE(Cast<UMaterialInstanceDynamic>(Material) != nullptr);
	// The billboard's material is a dynamic instance whose texture parameter is the texture that
	// was loaded.
	EXPECT_EQ(TextureParameterOf(Material), static_cast<UTexture*>(Actor->ObjTexture.Get()));
	EXPECT_EQ(SpriteSize(Actor), FVector2D(25, 50));
	EXPECT_TRUE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
	EXPECT_EQ(Actor->BrandedObjectVisibilityComponent->GetViewId(), TEXT("view-1"));
}

TEST_F(BrandedObjectPlacement2DTest, BoxScaleAndAModelPathAreTakenAsTheyCome)
{
	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("flat-1"));
	// Doubling the box's X scale gives the billboard room twice as wide as high.
	Actor->FindComponentByClass<UBoxComponent>()->SetRelativeScale3D(FVector(2, 1, 1));
	// A model path is passed but does not stop the flat placement from being served.
	Broadcast(BrickPath, WriteTexture("hd.png", 1920, 1080), TEXT("flat-1"), TEXT("view-1"));

	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(SpriteSize(Actor), FVector2D((1920.f / 1080.f) * 50.f, 50));
}

TEST_F(BrandedObjectPlacement2DTest, TakesOnlyItsOwnRecordAndOnlyOneAtATime)
{
	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("flat-1"));

	// A record for another placement id is ignored.
	Broadcast(FString(), TexturePath, TEXT("flat-2"), TEXT("view-0"));
	EXPECT_FALSE(Actor->IsAdServed);

	Broadcast(FString(), TexturePath, TEXT("flat-1"), TEXT("view-1"));
	// This arrives while view-1 is shown, so it is dropped and the view id stays view-1.
	Broadcast(FString(), TexturePath, TEXT("flat-1"), TEXT("view-2"));
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-1"));

	Actor->StopServingAd();
	EXPECT_FALSE(Actor->IsAdServed);
	EXPECT_TRUE(Actor->GetServeData().viewId.IsEmpty());
	EXPECT_EQ(Actor->ObjTexture, nullptr);
	EXPECT_FALSE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
	// The billboard keeps its material and size.
	EXPECT_TRUE(Cast<UMaterialInstanceDynamic>(Actor->BillboardSpriteComponent->GetMaterial(0)) != nullptr);
	// The size fitted for TexturePath's image stays after stopping.
	EXPECT_EQ(SpriteSize(Actor), FVector2D(50, 28.125));

	// After stopping, the placement takes the next record again.
	Broadcast(FString(), TexturePath, TEXT("flat-1"), TEXT("view-3"));
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-3"));
}

TEST_F(BrandedObjectPlacement2DTest, TextureThatDoesNotLoadIsNotShownAndLeavesThePlaceOpen)
{
	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("flat-1"));
	// The file exists but is not an image, so the texture fails to load.
	const FString Broken = Files.Write("broken.png", "no image");
	// The log is captured before the broadcast, so exactly one warning naming the path is
	// expected.
	FOutputDeviceCapture Log;
	Broadcast(FString(), Broken, TEXT("flat-1"), TEXT("view-1"));

	EXPECT_FALSE(Actor->IsAdServed);
	EXPECT_TRUE(Actor->GetServeData().viewId.IsEmpty());
	EXPECT_FALSE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning,
						 *FString::Printf(TEXT("Branded object flat-1: the texture %s did not load; the record is not "
											   "shown."),
										  *Broken)),
			  1);

	// A failed load leaves the placement free, and the next good record is served.
	Broadcast(FString(), TexturePath, TEXT("flat-1"), TEXT("view-2"));
	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-2"));
}

TEST_F(BrandedObjectPlacement2DTest, SetupAdTakesTheRowsIdAndLeavesTheLabel)
{
	// The table is created inside the world.
	UDataTable* Table = NewObject<UDataTable>(Host->GetWorld());
	Table->RowStruct = FBrandedObjectPlacementData::StaticStruct();
	FBrandedObjectPlacementData Row;
	Row.brandedObjectPlacementId = TEXT("abc");
	Table->AddRow(TEXT("WithId"), Row);

	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("old"));
	const FString Label = Actor->GetActorLabel();
	Actor->AdData.DataTable = Table;
	Actor->AdData.RowName = TEXT("WithId");
	Actor->SetupAd();
	EXPECT_EQ(Actor->AdPlacementId, TEXT("abc"));
	// Unlike the 3D placement, SetupAd does not rename the flat one.
	EXPECT_EQ(Actor->GetActorLabel(), Label);

	FOutputDeviceCapture Log;
	Actor->AdData.RowName = TEXT("Missing");
	Actor->SetupAd();
	// A missing row logs one error and keeps the id taken earlier.
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Failed to get BrandedObjectPlacementData")), 1);
	EXPECT_EQ(Actor->AdPlacementId, TEXT("abc"));
}

TEST_F(BrandedObjectPlacement2DTest, EndPlayStopsTrackingAndLeavesTheSubsystem)
{
	ABrandedObjectPlacement2D* Actor = SpawnFlat(TEXT("flat-1"));
	Broadcast(FString(), TexturePath, TEXT("flat-1"), TEXT("view-1"));
	UBrandedObjectVisibilityComponent* Visibility = Actor->BrandedObjectVisibilityComponent;

	// Destroying the actor runs EndPlay, which stops visibility tracking and unbinds the
	// subsystem's serve delegate.
	Actor->Destroy();
	EXPECT_FALSE(Visibility->IsTrackingVisibility());
	EXPECT_FALSE(Subsystem()->OnServeBrandedObjectDelegate.IsBound());
}
} // namespace
