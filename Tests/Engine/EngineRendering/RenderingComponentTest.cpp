/*
 * Checks decal and material billboard components registered on one actor: which materials they
 * hold and keep alive, how their bounds and visibility change, and when their render state is
 * marked dirty. The fixture creates a rooted game world with one actor. After each test it
 * destroys that world and then collects garbage. EndFrame ticks the world once, which clears the
 * dirty render state. Tests call it before a change, so any dirty flag seen afterward comes from
 * that change.
 */
#include "Components/DecalComponent.h"
#include "Components/MaterialBillboardComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <gtest/gtest.h>

namespace
{
/** One actor in a game world, to register the components under test with. */
class RenderingComponentTest : public testing::Test
{
protected:
	RenderingComponentTest()
	{
		// Rooting the world stops the collections run by the tests from removing it.
		World = UWorld::CreateWorld(EWorldType::Game, false);
		World->AddToRoot();
		Actor = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	}

	~RenderingComponentTest() override
	{
		World->RemoveFromRoot();
		World->DestroyWorld(false);
		CollectGarbage();
	}

	// The first component added becomes the actor's root, and every component is registered.
	template <class T> T* AddComponent()
	{
		T* Component = NewObject<T>(Actor);
		if (!Actor->GetRootComponent())
		{
			Actor->SetRootComponent(Component);
		}
		Component->RegisterComponent();
		return Component;
	}

	void EndFrame() { World->Tick(LEVELTICK_All, 0.016f); }

	UWorld* World = nullptr;
	AActor* Actor = nullptr;
};
} // namespace

TEST_F(RenderingComponentTest, DecalHoldsItsMaterialAndProjectsItsBox)
{
	UDecalComponent* Decal = AddComponent<UDecalComponent>();
	EXPECT_EQ(Decal->GetDecalMaterial(), nullptr);
	// With no size set, the decal's bounds extent is (128, 256, 256).
	EXPECT_EQ(Decal->Bounds.BoxExtent, FVector(128.0, 256.0, 256.0));

	EndFrame();
	TWeakObjectPtr<UMaterialInstanceDynamic> Instance = UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), Actor);
	Decal->SetDecalMaterial(Instance.Get());
	EXPECT_EQ(Decal->GetDecalMaterial(), Instance.Get());
	EXPECT_TRUE(Decal->IsRenderStateDirty());
	CollectGarbage();
	EXPECT_TRUE(Instance.IsValid()) << "the decal keeps its material";

	// The size is written directly; the bounds take it with the next transform.
	Decal->DecalSize = FVector(20.0, 25.0, 30.0);
	// Roll 90 swaps the Y and Z extents, and yaw 180 leaves their sizes unchanged. So the size
	// (20, 25, 30) gives bounds of (20, 30, 25).
	Decal->SetRelativeRotation(FRotator(0.0, 180.0, 90.0));
	EXPECT_NEAR(Decal->Bounds.BoxExtent.X, 20.0, 1e-9);
	EXPECT_NEAR(Decal->Bounds.BoxExtent.Y, 30.0, 1e-9);
	EXPECT_NEAR(Decal->Bounds.BoxExtent.Z, 25.0, 1e-9);

	EXPECT_TRUE(Decal->IsVisible());
	Decal->SetVisibility(false);
	EXPECT_FALSE(Decal->IsVisible());
	Decal->SetVisibility(true);
	EXPECT_TRUE(Decal->IsVisible());

	// Once the decal's reference is cleared, nothing keeps the instance, and the collection
	// removes it.
	Decal->SetDecalMaterial(nullptr);
	CollectGarbage();
	EXPECT_FALSE(Instance.IsValid());
}

TEST_F(RenderingComponentTest, BillboardMaterialsLiveInItsSpriteElements)
{
	UMaterialBillboardComponent* Billboard = AddComponent<UMaterialBillboardComponent>();
	EXPECT_FALSE(Billboard->IsCollisionEnabled());
	EXPECT_EQ(Billboard->GetNumMaterials(), 0);
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), Actor);

	EndFrame();
	// With no sprite element, the material has nowhere to go. Nothing changes and the render state
	// stays clean.
	Billboard->SetMaterial(0, Instance);
	EXPECT_EQ(Billboard->GetMaterial(0), nullptr) << "no element to hold it";
	EXPECT_FALSE(Billboard->IsRenderStateDirty());

	Billboard->Elements.AddDefaulted();
	EXPECT_EQ(Billboard->Elements[0].BaseSizeX, 32.f);
	EXPECT_EQ(Billboard->Elements[0].BaseSizeY, 32.f);
	Billboard->SetMaterial(0, Instance);
	EXPECT_EQ(Billboard->GetMaterial(0), Instance);
	EXPECT_EQ(Billboard->Elements[0].Material, Instance);
	EXPECT_TRUE(Billboard->IsRenderStateDirty());
	EXPECT_EQ(Billboard->GetMaterial(1), nullptr);

	const TWeakObjectPtr<UMaterialInstanceDynamic> Weak = Instance;
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid()) << "the element keeps its material";

	EndFrame();
	// Elements are edited directly, so the render state is marked dirty only by the explicit call.
	Billboard->Elements[0].BaseSizeX = 50.f;
	Billboard->Elements[0].BaseSizeY = 28.125f;
	Billboard->MarkRenderStateDirty();
	EXPECT_TRUE(Billboard->IsRenderStateDirty());
	EndFrame();
	EXPECT_FALSE(Billboard->IsRenderStateDirty());
}
