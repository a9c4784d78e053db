/*
 * Builds a small level through the engine host and scene helper, then checks traces, garbage
 * collection and bounds against it. The level has a wall behind everything, a textured banner
 * quad, a decal with a box, a tetrahedral mesh and a material billboard. The SceneLevelTest
 * constructor creates every actor, calls BeginPlay, places the camera at (0, 0, 100) with zero
 * rotation and ticks once, so each test starts from a level that is playing and has been ticked.
 * The destructor shuts the host down before unrooting the shared material. Tests trace through
 * TraceActor, which returns the hit actor or null.
 */
#include "EngineHost.h"
#include "HostScene.h"
#include "ProceduralMeshComponent.h"

#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Components/DecalComponent.h"
#include "Components/MaterialBillboardComponent.h"
#include "Engine/HitResult.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

namespace
{
// Attaches the component to Parent when one is given, and otherwise makes it the owner's root.
// Registration comes last so the component enters the world already placed in the hierarchy.
template <class T> T* AddComponent(AActor* Owner, USceneComponent* Parent)
{
	T* Component = NewObject<T>(Owner);
	if (Parent)
	{
		Component->SetupAttachment(Parent);
	}
	else
	{
		Owner->SetRootComponent(Component);
	}
	Component->RegisterComponent();
	return Component;
}

/**
 * A level as the ad actors build it, from the scene helper: a banner quad showing a render target, a decal with
 * its bounds box, a branded object's mesh, a billboard showing a texture, and a wall behind them all.
 */
class SceneLevelTest : public testing::Test
{
protected:
	// Scene takes Host, and Host is declared first, so Host is fully built before Scene.
	SceneLevelTest() : Host(FEngineHostSettings()), Scene(Host)
	{
		// The material has no other owner, so it is rooted to survive collections. Every material
		// instance in the level uses it as parent.
		UMaterial* Material = NewObject<UMaterial>();
		Material->AddToRoot();
		BannerMaterial = Material;
		// Placed at x 1010, past every other actor, so traces that pass or miss them end on the
		// wall.
		Wall = Scene.AddWall(FVector(1010.0, 0.0, 0.0), FVector(10.0, 1000.0, 1000.0));

		Banner = Scene.SpawnActor<AActor>(FVector(500.0, 0.0, 100.0));
		USceneComponent* BannerRoot = AddComponent<USceneComponent>(Banner, nullptr);
		BannerMesh = AddComponent<UProceduralMeshComponent>(Banner, BannerRoot);
		const TArray<FVector> QuadVertices = {FVector(0.0, -15.0, -12.5), FVector(0.0, 15.0, -12.5),
											  FVector(0.0, 15.0, 12.5), FVector(0.0, -15.0, 12.5)};
		// This is the same banner quad as in the procedural mesh tests, with collision on. Only
		// positions and triangles are given.
		BannerMesh->CreateMeshSection_LinearColor(0, QuadVertices, {0, 2, 1, 0, 3, 2}, TArray<FVector>(),
												  TArray<FVector2D>(), TArray<FLinearColor>(),
												  TArray<FProcMeshTangent>(), true);
		// The actor is placed again once its root exists, so the mesh ends up at (500, 0, 100), as
		// the bounds test checks.
		Banner->SetActorLocation(FVector(500.0, 0.0, 100.0));
		RenderTarget = NewObject<UTextureRenderTarget2D>(Banner);
		RenderTarget->ClearColor = FLinearColor::White;
		// The target is 300 by 250 pixels. The white clear colour is what the collection test
		// reads from the first pixel.
		RenderTarget->InitCustomFormat(300, 250, PF_B8G8R8A8, false);
		UMaterialInstanceDynamic* BannerInstance = UMaterialInstanceDynamic::Create(BannerMaterial, Banner);
		BannerInstance->SetTextureParameterValue(TEXT("Texture"), RenderTarget);
		BannerMesh->SetMaterial(0, BannerInstance);

		Decal = Scene.SpawnActor<AActor>(FVector(500.0, 300.0, 0.0));
		DecalComponent = AddComponent<UDecalComponent>(Decal, nullptr);
		DecalComponent->DecalSize = FVector(20.0, 25.0, 30.0);
		DecalComponent->SetVisibility(true);
		// The box matches the decal's size and is attached to it, so it takes the decal's
		// rotation. Traces pass through it, as the trace test checks.
		DecalBox = AddComponent<UBoxComponent>(Decal, DecalComponent);
		DecalBox->SetBoxExtent(FVector(20.0, 25.0, 30.0));
		DecalBox->SetRelativeLocation(FVector(0.0, 0.0, 0.5));
		DecalComponent->SetDecalMaterial(UMaterialInstanceDynamic::Create(BannerMaterial, Decal));
		DecalComponent->SetRelativeRotation(FRotator(0.0, 180.0, 90.0));
		Decal->SetActorLocation(FVector(500.0, 300.0, 0.0));

		BrandedObject = Scene.SpawnActor<AActor>(FVector(500.0, -300.0, 0.0));
		USceneComponent* ObjectRoot = AddComponent<USceneComponent>(BrandedObject, nullptr);
		ObjectMesh = AddComponent<UProceduralMeshComponent>(BrandedObject, ObjectRoot);
		const TArray<FVector> Tetrahedron = {FVector(-20.0, -20.0, -20.0), FVector(20.0, -20.0, -20.0),
											 FVector(0.0, 20.0, -20.0), FVector(0.0, 0.0, 20.0)};
		// The four triangles form a tetrahedron with its base at z -20 and its tip at z 20. At z 0
		// the cross-section spans y -10 to 10 on the centre line, so a trace at the actor's height
		// hits it and one at z 30 clears the tip.
		ObjectMesh->CreateMeshSection_LinearColor(0, Tetrahedron, {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3},
												  TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(),
												  TArray<FProcMeshTangent>(), true);
		BrandedObject->SetActorLocation(FVector(500.0, -300.0, 0.0));

		Billboard = Scene.SpawnActor<AActor>(FVector(300.0, 0.0, 100.0));
		BillboardComponent = AddComponent<UMaterialBillboardComponent>(Billboard, nullptr);
		// One default element gives the billboard something to draw with its material.
		BillboardComponent->Elements.AddDefaulted();
		Billboard->SetActorLocation(FVector(300.0, 0.0, 100.0));
		UMaterialInstanceDynamic* SpriteInstance = UMaterialInstanceDynamic::Create(BannerMaterial, Billboard);
		// The texture is held here only through a weak pointer, so its survival in the collection
		// test shows that the material instance keeps it.
		SpriteTexture = UTexture2D::CreateTransient(16, 9);
		SpriteInstance->SetTextureParameterValue(TEXT("Texture"), SpriteTexture.Get());
		BillboardComponent->SetMaterial(0, SpriteInstance);

		// Play begins only after every actor is built. The camera is then placed and one 0.1 s
		// tick runs.
		Host.BeginPlay();
		Scene.PlaceCamera(FVector(0.0, 0.0, 100.0), FRotator::ZeroRotator);
		Scene.TickSeconds(0.1);
	}

	~SceneLevelTest() override
	{
		// The host is shut down before the material is unrooted, while the level's instances still
		// reference it.
		Host.Shutdown();
		BannerMaterial->RemoveFromRoot();
	}

	AActor* TraceActor(const FVector& Start, const FVector& End, FHitResult& Hit) const
	{
		return Host.GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility) ? Hit.GetActor() : nullptr;
	}

	FEngineHost Host;
	FHostScene Scene;
	UMaterial* BannerMaterial = nullptr;
	AActor* Wall = nullptr;
	AActor* Banner = nullptr;
	UProceduralMeshComponent* BannerMesh = nullptr;
	UTextureRenderTarget2D* RenderTarget = nullptr;
	AActor* Decal = nullptr;
	UDecalComponent* DecalComponent = nullptr;
	UBoxComponent* DecalBox = nullptr;
	AActor* BrandedObject = nullptr;
	UProceduralMeshComponent* ObjectMesh = nullptr;
	AActor* Billboard = nullptr;
	UMaterialBillboardComponent* BillboardComponent = nullptr;
	TWeakObjectPtr<UTexture2D> SpriteTexture;
};
} // namespace

TEST_F(SceneLevelTest, TracesMeetTheMeshesButPassDecalBoxesAndBillboards)
{
	FHitResult Hit;
	EXPECT_EQ(TraceActor(FVector(0.0, 0.0, 100.0), FVector(2000.0, 0.0, 100.0), Hit), Banner)
		<< "through the billboard at x 300 to the banner quad at x 500";
	EXPECT_EQ(Hit.GetComponent(), BannerMesh);
	EXPECT_NEAR(Hit.Location.X, 500.0, 1e-9);

	EXPECT_EQ(TraceActor(FVector(0.0, 300.0, 0.0), FVector(2000.0, 300.0, 0.0), Hit), Wall)
		<< "the decal's box only overlaps";
	// At z 0 the ray passes through the middle of the tetrahedron and hits its mesh.
	EXPECT_EQ(TraceActor(FVector(0.0, -300.0, 0.0), FVector(2000.0, -300.0, 0.0), Hit), BrandedObject);
	EXPECT_EQ(Hit.GetComponent(), ObjectMesh);
	EXPECT_EQ(TraceActor(FVector(0.0, -300.0, 30.0), FVector(2000.0, -300.0, 30.0), Hit), Wall)
		<< "above the object's tip";
}

TEST_F(SceneLevelTest, ComponentsKeepTheirMaterialsAndTexturesThroughGarbageCollection)
{
	// A collection followed by a tick must leave every reference in place.
	CollectGarbage();
	Scene.TickSeconds(0.1);

	UTexture* Shown = nullptr;
	ASSERT_NE(BannerMesh->GetMaterial(0), nullptr);
	ASSERT_TRUE(BannerMesh->GetMaterial(0)->GetTextureParameterValue(TEXT("Texture"), Shown));
	EXPECT_EQ(Shown, RenderTarget);
	TArray<FColor> Pixels;
	ASSERT_TRUE(RenderTarget->GameThread_GetRenderTargetResource()->ReadPixels(Pixels));
	// 300 * 250 = 75000 pixels, each filled with the clear colour.
	EXPECT_EQ(Pixels.Num(), 300 * 250);
	EXPECT_EQ(Pixels[0], FColor::White);

	ASSERT_NE(DecalComponent->GetDecalMaterial(), nullptr);
	EXPECT_TRUE(SpriteTexture.IsValid()) << "referenced by the billboard's material instance only";
	ASSERT_TRUE(BillboardComponent->GetMaterial(0)->GetTextureParameterValue(TEXT("Texture"), Shown));
	EXPECT_EQ(Shown, SpriteTexture.Get());
}

TEST_F(SceneLevelTest, BoundsFollowTheActorsPlacement)
{
	// The bounds origin is the actor's location (500, 0, 100), and the extents are the quad's
	// half-sizes.
	EXPECT_NEAR(BannerMesh->Bounds.Origin.X, 500.0, 1e-9);
	EXPECT_NEAR(BannerMesh->Bounds.Origin.Z, 100.0, 1e-9);
	EXPECT_NEAR(BannerMesh->Bounds.BoxExtent.Y, 15.0, 1e-9);
	EXPECT_NEAR(BannerMesh->Bounds.BoxExtent.Z, 12.5, 1e-9);

	// The decal is turned yaw 180, roll 90: its Y and Z half-sizes swap in the world.
	EXPECT_NEAR(DecalComponent->Bounds.BoxExtent.X, 20.0, 1e-9);
	EXPECT_NEAR(DecalComponent->Bounds.BoxExtent.Y, 30.0, 1e-9);
	EXPECT_NEAR(DecalComponent->Bounds.BoxExtent.Z, 25.0, 1e-9);

	// Moving the actor carries the banner's bounds and collision with it. At z 0 the ray still
	// falls within the quad's half-height of 12.5.
	Banner->SetActorLocation(FVector(600.0, 50.0, 0.0));
	EXPECT_NEAR(BannerMesh->Bounds.Origin.X, 600.0, 1e-9);
	EXPECT_NEAR(BannerMesh->Bounds.Origin.Y, 50.0, 1e-9);
	FHitResult Hit;
	EXPECT_EQ(TraceActor(FVector(0.0, 50.0, 0.0), FVector(2000.0, 50.0, 0.0), Hit), Banner);
	EXPECT_NEAR(Hit.Location.X, 600.0, 1e-9);
}
