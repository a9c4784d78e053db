#include "BannerTestSupport.h"

#include "Actors/DecalBannerAd.h"
#include "Actors/PlaneBannerAd.h"
#include "Components/BoxComponent.h"
#include "Components/DecalComponent.h"
#include "EngineHost.h"
#include "HostScene.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace BannerTest;

namespace
{
/** How often each banner raised its set-up event. */
TMap<const UObject*, int32>& SetupEvents()
{
	static TMap<const UObject*, int32> Events;
	return Events;
}

/** A Blueprint subclass of Parent whose body of EventName counts the calls. */
UClass* CountingBlueprint(UClass* Parent, const TCHAR* ClassName, const TCHAR* EventName)
{
	return FBlueprintClassBuilder(Parent, FName(ClassName))
		.Override(FName(EventName), [](UObject* Self, const FBlueprintFrame&) { ++SetupEvents().FindOrAdd(Self); })
		.Build();
}

UClass* PlaneBlueprint()
{
	static UClass* Class =
		CountingBlueprint(APlaneBannerAd::StaticClass(), TEXT("BP_TestPlaneBanner"), TEXT("OnSetupDonePlane"));
	return Class;
}

UClass* DecalBlueprint()
{
	static UClass* Class =
		CountingBlueprint(ADecalBannerAd::StaticClass(), TEXT("BP_TestDecalBanner"), TEXT("OnSetupDone"));
	return Class;
}

/** An editor world where a designer places banners and picks their rows in the details panel. */
class BannerSetupTest : public ::testing::Test
{
protected:
	BannerSetupTest() { SetupEvents().Reset(); }

	template <class T> T* Place(UClass* Class)
	{
		T* Banner = Host.GetWorld()->SpawnActor<T>(Class, FTransform::Identity);
		Banner->Material = Material;
		Banner->AdData.DataTable = Table;
		return Banner;
	}

	static bool PickRow(AAdBase* Banner, const TCHAR* RowName)
	{
		return FEditorPropertyEdit::SetPropertyValue(Banner, TEXT("AdData.RowName"), RowName);
	}

	FEngineHost Host{EWorldType::Editor};
	UDataTable* Table = MakeAdSurfaceTable({{TEXT("Hall"), TEXT("hall-1"), TEXT("300x250")},
											{TEXT("Odd"), TEXT("odd-1"), TEXT("wide")},
											{TEXT("Empty"), TEXT(""), TEXT("300x250")},
											{TEXT("Zero"), TEXT("zero-1"), TEXT("0x0")}});
	UMaterial* Material = NewObject<UMaterial>();
};
} // namespace

// Picking a 300 x 250 row names the banner and builds a 30 x 25 unit quad facing +X, lit from the front.
TEST_F(BannerSetupTest, PlaneSetUpFromARow)
{
	APlaneBannerAd* Plane = Place<APlaneBannerAd>(PlaneBlueprint());
	ASSERT_TRUE(PickRow(Plane, TEXT("Hall")));

	EXPECT_EQ(Plane->AdPlacementId, TEXT("hall-1"));
	EXPECT_EQ(Plane->GetActorLabel(), TEXT("BP_PlaneBannerAd_hall-1"));
	EXPECT_EQ(Plane->WidgetComponent->GetDrawSize(), FVector2D(300, 250));
	EXPECT_EQ(Plane->ProceduralMeshComponent->GetRelativeScale3D(), FVector(1, 1, 1));
	EXPECT_EQ(SetupEvents().FindRef(Plane), 1);

	FProcMeshSection* Section = Plane->ProceduralMeshComponent->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	const FVector Positions[] = {FVector(0, -15, -12.5), FVector(0, 15, -12.5), FVector(0, 15, 12.5),
								 FVector(0, -15, 12.5)};
	const FVector2D UVs[] = {FVector2D(1, 1), FVector2D(0, 1), FVector2D(0, 0), FVector2D(1, 0)};
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const FProcMeshVertex& Vertex = Section->ProcVertexBuffer[Index];
		EXPECT_EQ(Vertex.Position, Positions[Index]) << "vertex " << Index;
		EXPECT_EQ(Vertex.UV0, UVs[Index]) << "vertex " << Index;
		// The quad faces +X; an upward normal would shade it as a floor.
		EXPECT_EQ(Vertex.Normal, FVector(1, 0, 0)) << "vertex " << Index;
	}
	EXPECT_EQ(Section->ProcIndexBuffer, (TArray<uint32>{0, 2, 1, 0, 3, 2}));
	EXPECT_TRUE(Section->bEnableCollision);

	UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Plane->ProceduralMeshComponent->GetMaterial(0));
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->Parent, Material);
}

TEST_F(BannerSetupTest, PlaneRowsThatBuildNoQuad)
{
	// A size that does not convert names the banner but builds nothing and raises no event.
	APlaneBannerAd* Odd = Place<APlaneBannerAd>(PlaneBlueprint());
	ASSERT_TRUE(PickRow(Odd, TEXT("Odd")));
	EXPECT_EQ(Odd->AdPlacementId, TEXT("odd-1"));
	EXPECT_EQ(Odd->GetActorLabel(), TEXT("BP_PlaneBannerAd_odd-1"));
	EXPECT_EQ(Odd->ProceduralMeshComponent->GetNumSections(), 0);
	EXPECT_EQ(Odd->ProceduralMeshComponent->GetMaterial(0), nullptr);
	EXPECT_EQ(SetupEvents().FindRef(Odd), 0);

	// A row without an id, or a missing row, changes nothing.
	for (const TCHAR* RowName : {TEXT("Empty"), TEXT("Missing")})
	{
		APlaneBannerAd* Plane = Place<APlaneBannerAd>(PlaneBlueprint());
		const FString LabelBefore = Plane->GetActorLabel();
		ASSERT_TRUE(PickRow(Plane, RowName));
		EXPECT_TRUE(Plane->AdPlacementId.IsEmpty()) << TCHAR_TO_UTF8(RowName);
		EXPECT_EQ(Plane->GetActorLabel(), LabelBefore);
		EXPECT_EQ(Plane->ProceduralMeshComponent->GetNumSections(), 0);
		EXPECT_EQ(Plane->WidgetComponent->GetDrawSize(), FVector2D(500, 500));
		EXPECT_EQ(SetupEvents().FindRef(Plane), 0);
	}
}

// Editing anything but the row leaves the set-up alone.
TEST_F(BannerSetupTest, OnlyTheRowNameSetsUp)
{
	APlaneBannerAd* Plane = Place<APlaneBannerAd>(PlaneBlueprint());
	Plane->AdData.RowName = FName(TEXT("Hall"));
	ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Plane, TEXT("AdSurfaceID"), TEXT("hall-1")));
	EXPECT_TRUE(Plane->AdPlacementId.IsEmpty());
	EXPECT_EQ(SetupEvents().FindRef(Plane), 0);
}

// A 300 x 250 row sizes the decal's projection and its bounds; the event comes also for a size that does not
// convert.
TEST_F(BannerSetupTest, DecalSetUpFromARow)
{
	ADecalBannerAd* Decal = Place<ADecalBannerAd>(DecalBlueprint());
	ASSERT_TRUE(PickRow(Decal, TEXT("Hall")));
	EXPECT_EQ(Decal->AdPlacementId, TEXT("hall-1"));
	EXPECT_EQ(Decal->GetActorLabel(), TEXT("BP_DecalBannerAd_hall-1"));
	EXPECT_EQ(Decal->WidgetComponent->GetDrawSize(), FVector2D(300, 250));
	EXPECT_EQ(Decal->DecalComponent->DecalSize, FVector(20, 25, 30));
	EXPECT_EQ(Decal->BoundsComponent->GetUnscaledBoxExtent(), FVector(20, 25, 30));
	EXPECT_EQ(Decal->BoundsComponent->GetRelativeLocation(), FVector(0, 0, 0.5));
	EXPECT_EQ(Decal->DecalComponent->GetRelativeRotation(), FRotator(0, 180, 90));
	EXPECT_EQ(Decal->DecalComponent->GetRelativeScale3D(), FVector(1, 1, 1));
	EXPECT_TRUE(Decal->DecalComponent->GetVisibleFlag());
	UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Decal->DecalComponent->GetDecalMaterial());
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->Parent, Material);
	EXPECT_EQ(SetupEvents().FindRef(Decal), 1);

	for (const TCHAR* RowName : {TEXT("Odd"), TEXT("Zero")})
	{
		ADecalBannerAd* Unsized = Place<ADecalBannerAd>(DecalBlueprint());
		const FVector DefaultSize = Unsized->DecalComponent->DecalSize;
		ASSERT_TRUE(PickRow(Unsized, RowName));
		EXPECT_FALSE(Unsized->AdPlacementId.IsEmpty()) << TCHAR_TO_UTF8(RowName);
		EXPECT_EQ(Unsized->DecalComponent->DecalSize, DefaultSize);
		EXPECT_EQ(Unsized->DecalComponent->GetDecalMaterial(), nullptr);
		EXPECT_EQ(SetupEvents().FindRef(Unsized), 1);
	}

	ADecalBannerAd* NoId = Place<ADecalBannerAd>(DecalBlueprint());
	ASSERT_TRUE(PickRow(NoId, TEXT("Empty")));
	EXPECT_EQ(SetupEvents().FindRef(NoId), 0);
}

// Editor worlds hold level actors only: nothing registers or takes its id from the row there.
TEST_F(BannerSetupTest, EditorBannersStayUnregistered)
{
	ADecalBannerAd* Decal =
		Host.GetWorld()->SpawnActorDeferred<ADecalBannerAd>(ADecalBannerAd::StaticClass(), FTransform::Identity);
	Decal->AdData.DataTable = Table;
	Decal->AdData.RowName = FName(TEXT("Hall"));
	Decal->FinishSpawning(FTransform::Identity);
	EXPECT_TRUE(Decal->AdPlacementId.IsEmpty());
}
