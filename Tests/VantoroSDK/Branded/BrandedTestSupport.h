/*
 * Test fixture for branded-object placement tests. The constructor starts a game, waits until the
 * subsystem has a valid advertisement configuration, roots a bare parent material, and writes the
 * brick model and a 64 x 36 PNG into a file folder. Spawn creates an actor in the host world that
 * carries a placement id and that material. Broadcast fires the subsystem's serve delegate with
 * two local paths and a record from Record. TextureParameterOf and TriangleCount then read back
 * what the actor built.
 */
#pragma once

#include "Actors/BrandedObjectPlacement.h"
#include "Actors/BrandedObjectPlacement2D.h"
#include "Components/BoxComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/MaterialBillboardComponent.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "ImageTestEncoders.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "OBJ/OBJTestSupport.h"
#include "ProceduralMeshComponent.h"
#include "Subsystem/SubsystemTestSupport.h"

#include <string>

namespace BrandedTest
{
/** A 200 x 100 x 50 box in the engine's axes (x, y, z) whose bottom lies at z = 10; the file's y is up. */
inline const char* const BrickModel = "v -100 10 -50\nv 100 10 -50\nv 100 60 -50\nv -100 60 -50\n"
									  "v -100 10 50\nv 100 10 50\nv 100 60 50\nv -100 60 50\n"
									  "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
									  "f 1/1 2/2 3/3 4/4\nf 5/1 8/4 7/3 6/2\nf 1/1 5/2 6/3 2/4\n"
									  "f 4/1 3/2 7/3 8/4\nf 1/1 4/2 8/3 5/4\nf 2/1 6/2 7/3 3/4\n";

// Only the placement and view ids vary. The object id and both URLs are fixed loopback values,
// because the broadcast hands over local file paths separately.
inline FServeBrandedObjectData Record(const FString& PlacementId, const FString& ViewId)
{
	FServeBrandedObjectData Data;
	Data.brandedObjectId = TEXT("object-1");
	Data.brandedObjectPlacementId = PlacementId;
	Data.ModelUrl = TEXT("http://127.0.0.1/model.obj");
	Data.TextureUrl = TEXT("http://127.0.0.1/texture.png");
	Data.viewId = ViewId;
	return Data;
}

/** A running game with its subsystem, and a folder of model and texture files to broadcast. */
class FBrandedPlacementTest : public SubsystemTest::FSubsystemTest
{
protected:
	FBrandedPlacementTest()
	{
		StartGame();
		// Tracking starts only once the game's advertisement configuration is there.
		Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); });
		ParentMaterial = NewObject<UMaterial>();
		// Rooting keeps the material from garbage collection while frames tick, since no property
		// holds it. The destructor removes it from the root after the game has stopped.
		ParentMaterial->AddToRoot();
		BrickPath = Files.Write("brick.obj", BrickModel);
		TexturePath = WriteTexture("wide.png", 64, 36);
	}
	~FBrandedPlacementTest() override
	{
		StopGame();
		ParentMaterial->RemoveFromRoot();
	}

	FString WriteTexture(const std::string& Name, int32 Width, int32 Height)
	{
		const TArray<uint8> Png = ImageTest::EncodePng(ImageTest::FRgbaImage::Gradient(Width, Height));
		// The explicit length keeps the bytes after the first zero byte, which PNG data contains.
		// A plain char pointer would stop at that zero.
		return Files.Write(Name, std::string(reinterpret_cast<const char*>(Png.GetData()), Png.Num()));
	}

	template <class T> T* Spawn(const FString& PlacementId)
	{
		T* Actor = Host->GetWorld()->SpawnActor<T>();
		Actor->AdPlacementId = PlacementId;
		Actor->Material = ParentMaterial;
		return Actor;
	}

	void Broadcast(const FString& ModelPath, const FString& TexturePathToSend, const FString& PlacementId,
				   const FString& ViewId)
	{
		Subsystem()->OnServeBrandedObjectDelegate.Broadcast(ModelPath, TexturePathToSend, Record(PlacementId, ViewId));
	}

	static UTexture* TextureParameterOf(UMaterialInterface* Material)
	{
		UTexture* Texture = nullptr;
		if (Material != nullptr)
		{
			// Asks for the parameter named "Texture" with the call's third flag set. Texture stays
			// null when Material is null or nothing is returned.
			Material->GetTextureParameterValue(FMaterialParameterInfo(TEXT("Texture")), Texture, true);
		}
		return Texture;
	}

	static int32 TriangleCount(ABrandedObjectPlacement* Actor)
	{
		const FProcMeshSection* Section = Actor->ProceduralMeshComponent->GetProcMeshSection(0);
		// A missing section 0 counts as zero triangles. Otherwise every three indices make one
		// triangle.
		return Section ? Section->ProcIndexBuffer.Num() / 3 : 0;
	}

	OBJTest::FModelFolder Files;
	UMaterial* ParentMaterial = nullptr;
	FString BrickPath;
	FString TexturePath;
};
} // namespace BrandedTest
