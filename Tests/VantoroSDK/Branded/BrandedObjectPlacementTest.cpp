/*
 * Tests the 3D branded placement through the shared fixture's Broadcast of served records. It
 * covers how the brick model is fitted, textured and tracked, and how a placement accepts only its
 * own record, one at a time. It also covers models that yield no triangle, including under config
 * limits, and textures that fail. Further tests cover SetupAd naming, EndPlay cleanup, and
 * registration in play-in-editor and editor worlds. The config header is needed to set the limits.
 */
#include "Branded/BrandedTestSupport.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
using BrandedTest::FBrandedPlacementTest;
using SubsystemTest::CountLines;

class BrandedObjectPlacementTest : public FBrandedPlacementTest
{
};

TEST_F(BrandedObjectPlacementTest, ShowsTheServedModelFittedTexturedAndTracked)
{
	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));
	// The id is matched regardless of case: PLACEMENT-1 reaches placement-1.
	Broadcast(BrickPath, TexturePath, TEXT("PLACEMENT-1"), TEXT("view-1"));

	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-1"));
	// The brick model has 12 triangles.
	EXPECT_EQ(TriangleCount(Actor), 12);
	ASSERT_NE(Actor->ObjTexture, nullptr);
	UMaterialInterface* Material = Actor->ProceduralMeshComponent->GetMaterial(0);
	ASSERT_TRUE(Cast<UMaterialInstanceDynamic>(Material) != nullptr);
	EXPECT_EQ(TextureParameterOf(Material), static_cast<UTexture*>(Actor->ObjTexture.Get()));
	// 200 x 100 x 50 in a box of 100: half size, centred, its bottom (z = 10) on the box's floor (z = -50).
	EXPECT_EQ(Actor->ProceduralMeshComponent->GetRelativeScale3D(), FVector(0.5));
	EXPECT_EQ(Actor->ProceduralMeshComponent->GetRelativeLocation(), FVector(0, 0, -55));
	EXPECT_TRUE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
	EXPECT_EQ(Actor->BrandedObjectVisibilityComponent->GetViewId(), TEXT("view-1"));
}

TEST_F(BrandedObjectPlacementTest, ActorScaleIsUndoneOnTheMeshSoTheModelFitsTheBoxsWorldSize)
{
	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));
	// With actor scale 2 the world box is 200, so the 200-long brick fits at world scale 1.0. The
	// mesh then gets a relative scale of 1.0 / 2 = 0.5.
	Actor->SetActorScale3D(FVector(2.0));
	Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-1"));

	EXPECT_EQ(Actor->ProceduralMeshComponent->GetRelativeScale3D(), FVector(0.5));
	EXPECT_EQ(Actor->ProceduralMeshComponent->GetComponentScale(), FVector(1.0));
}

TEST_F(BrandedObjectPlacementTest, TakesOnlyItsOwnRecordAndOnlyOneAtATime)
{
	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));

	// Neither a record for another id nor a record for this id without a model path serves the
	// placement.
	Broadcast(BrickPath, TexturePath, TEXT("placement-2"), TEXT("view-0"));
	Broadcast(FString(), TexturePath, TEXT("placement-1"), TEXT("view-0"));
	EXPECT_FALSE(Actor->IsAdServed);
	EXPECT_TRUE(Actor->GetServeData().viewId.IsEmpty());

	Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-1"));
	// The placement is already showing view-1, so this record is dropped.
	Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-2"));
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-1"));

	Actor->StopServingAd();
	EXPECT_FALSE(Actor->IsAdServed);
	EXPECT_TRUE(Actor->GetServeData().brandedObjectPlacementId.IsEmpty());
	EXPECT_EQ(Actor->ObjTexture, nullptr);
	// Stopping removes the mesh sections as well as the texture and the served data.
	EXPECT_EQ(Actor->ProceduralMeshComponent->GetNumSections(), 0);
	EXPECT_FALSE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());

	Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-3"));
	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-3"));
}

TEST_F(BrandedObjectPlacementTest, ModelWithoutTrianglesIsNotShownAndLeavesThePlaceOpen)
{
	// LimitKey and LimitValue are set in the game config only around one broadcast.
	struct FModelCase
	{
		FString Path;
		/** A [VantoroSDK] limit of the game config while the model loads, or none. */
		const TCHAR* LimitKey;
		const TCHAR* LimitValue;
	};
	// The brick holds 12 triangles in 300-odd bytes.
	const FModelCase Cases[] = {
		{Files.Write("empty.obj", "# nothing\nv 1 2 3\n"), nullptr, nullptr},
		{Files.PathOf("missing.obj"), nullptr, nullptr},
		{BrickPath, TEXT("MaxModelTriangles"), TEXT("11")},
		{BrickPath, TEXT("MaxModelFileSize"), TEXT("64")},
	};
	for (const FModelCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Path));
		SCOPED_TRACE(Case.LimitKey != nullptr ? TCHAR_TO_UTF8(Case.LimitKey) : "no limit");
		ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));
		if (Case.LimitKey != nullptr)
		{
			GConfig->SetString(TEXT("VantoroSDK"), Case.LimitKey, Case.LimitValue, GGameIni);
		}
		// The log is captured per case, so each case expects exactly one warning.
		FOutputDeviceCapture Log;
		Broadcast(Case.Path, TexturePath, TEXT("placement-1"), TEXT("view-1"));
		// Unloading the game config removes any limit, so the retry below loads the brick without
		// one.
		GConfig->UnloadFile(GGameIni);

		EXPECT_FALSE(Actor->IsAdServed);
		EXPECT_TRUE(Actor->GetServeData().viewId.IsEmpty());
		EXPECT_EQ(TriangleCount(Actor), 0);
		EXPECT_FALSE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
		EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning,
							 *FString::Printf(TEXT("Branded object placement-1: the model %s holds no triangle; the "
												   "record is not shown."),
											  *Case.Path)),
				  1);

		// A model that yields nothing leaves the placement open, and the next good record is
		// shown.
		Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-2"));
		EXPECT_TRUE(Actor->IsAdServed);
		EXPECT_EQ(Actor->GetServeData().viewId, TEXT("view-2"));
		EXPECT_EQ(TriangleCount(Actor), 12);
		// Each case ends by destroying its placement, so the next case starts with a fresh one.
		Actor->Destroy();
	}
}

TEST_F(BrandedObjectPlacementTest, TextureThatDoesNotLoadLeavesTheModelUntextured)
{
	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));
	// A texture that fails does not block the model: it is still served and tracked, and its
	// dynamic material has no texture set.
	Broadcast(BrickPath, Files.Write("broken.png", "no image"), TEXT("placement-1"), TEXT("view-1"));

	EXPECT_TRUE(Actor->IsAdServed);
	EXPECT_EQ(TriangleCount(Actor), 12);
	EXPECT_EQ(Actor->ObjTexture, nullptr);
	UMaterialInterface* Material = Actor->ProceduralMeshComponent->GetMaterial(0);
	EXPECT_TRUE(Cast<UMaterialInstanceDynamic>(Material) != nullptr);
	EXPECT_EQ(TextureParameterOf(Material), nullptr);
	EXPECT_TRUE(Actor->BrandedObjectVisibilityComponent->IsTrackingVisibility());
}

TEST_F(BrandedObjectPlacementTest, SetupAdTakesTheRowsIdAndNamesTheActorAfterIt)
{
	UDataTable* Table = NewObject<UDataTable>(Host->GetWorld());
	Table->RowStruct = FBrandedObjectPlacementData::StaticStruct();
	FBrandedObjectPlacementData Row;
	Row.brandedObjectPlacementId = TEXT("abc");
	Table->AddRow(TEXT("WithId"), Row);
	Table->AddRow(TEXT("WithoutId"), FBrandedObjectPlacementData());

	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("old"));
	Actor->AdData.DataTable = Table;
	Actor->AdData.RowName = TEXT("WithId");
	Actor->SetupAd();
	EXPECT_EQ(Actor->AdPlacementId, TEXT("abc"));
	// SetupAd names the actor BP_BrandedObjPlacement_ followed by the row's id.
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("BP_BrandedObjPlacement_abc"));
	EXPECT_EQ(Actor->GetPlacementData().brandedObjectPlacementId, TEXT("abc"));

	Actor->AdData.RowName = TEXT("WithoutId");
	// An empty id in the row is still applied, leaving the label with a trailing underscore.
	Actor->SetupAd();
	EXPECT_EQ(Actor->AdPlacementId, TEXT(""));
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("BP_BrandedObjPlacement_"));

	FOutputDeviceCapture Log;
	Actor->AdPlacementId = TEXT("kept");
	Actor->AdData.RowName = TEXT("Missing");
	// A missing row and then a null table each log one error and change nothing. The id set by
	// hand, the label and the placement data from the WithoutId row all stay.
	Actor->SetupAd();
	Actor->AdData.DataTable = nullptr;
	Actor->SetupAd();
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Failed to get BrandedObjectPlacementData")), 2);
	EXPECT_EQ(Actor->AdPlacementId, TEXT("kept"));
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("BP_BrandedObjPlacement_"));
	EXPECT_EQ(Actor->GetPlacementData().brandedObjectPlacementId, TEXT(""));
}

TEST_F(BrandedObjectPlacementTest, EndPlayStopsTrackingAndLeavesTheSubsystem)
{
	ABrandedObjectPlacement* Actor = Spawn<ABrandedObjectPlacement>(TEXT("placement-1"));
	Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-1"));
	ASSERT_TRUE(Actor->IsAdServed);
	UBrandedObjectVisibilityComponent* Visibility = Actor->BrandedObjectVisibilityComponent;

	Actor->Destroy();
	EXPECT_FALSE(Visibility->IsTrackingVisibility());
	EXPECT_FALSE(Subsystem()->OnServeBrandedObjectDelegate.IsBound());
}
TEST_F(BrandedObjectPlacementTest, RegistersInPlayInEditorWorldsAndNowhereOutsidePlay)
{
	for (const EWorldType::Type WorldType : {EWorldType::PIE, EWorldType::Editor})
	{
		SCOPED_TRACE(static_cast<int>(WorldType));
		// The previous host is stopped before each world type gets a fresh one.
		StopGame();
		Host = std::make_unique<FEngineHost>(WorldType);
		Host->BeginPlay();
		ABrandedObjectPlacement* Actor = Host->GetWorld()->SpawnActor<ABrandedObjectPlacement>();
		Actor->AdPlacementId = TEXT("placement-1");
		if (WorldType == EWorldType::Editor)
		{
			// No game instance, so no subsystem: serving and stopping do nothing.
			EXPECT_EQ(Host->GetGameInstance(), nullptr);
			// In an editor world these calls must return without effect, because there is no
			// subsystem.
			Actor->ServeAd();
			Actor->StopServingAd();
			Actor->Destroy();
			continue;
		}
		// In play-in-editor the placement registers with the subsystem, so a broadcast serves it
		// once the config is valid.
		ASSERT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
		Broadcast(BrickPath, TexturePath, TEXT("placement-1"), TEXT("view-1"));
		EXPECT_TRUE(Actor->IsAdServed);
	}
}
} // namespace
