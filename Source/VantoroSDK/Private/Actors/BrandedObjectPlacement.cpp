/*
 * Shows a served 3D branded object. At runtime the actor registers with the API subsystem and asks
 * it to serve its placement id. On the broadcast response it loads the OBJ model into a procedural
 * mesh, textures it through a dynamic material and scales it into the target box.
 * FBrandedPlacementShared carries registration, id lookup and forgetting a shown record, so the
 * flat placement follows the same steps. SetupAd must take the placement id before any response
 * can match, because responses are filtered by that id.
 */
#include "Actors/BrandedObjectPlacement.h"

#include "AdMaterialParameter.h"
#include "BrandedObjectPlacementFit.h"
#include "BrandedPlacementShared.h"
#include "Components/BoxComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Engine/DataTable.h"
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"
#include "Utils/FileUtils.h"
#include "Utils/OBJLoader.h"
#include "VantAPISubsystem.h"

ABrandedObjectPlacement::ABrandedObjectPlacement()
{
	PrimaryActorTick.bCanEverTick = false;

	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	ProceduralMeshComponent = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMeshComponent"));
	ProceduralMeshComponent->SetupAttachment(RootComponent);
	// The box half-size is 50 on each axis, so a new placement fits models into a 100-unit cube
	// until the box is edited.
	FBrandedPlacementShared::CreateTrackingComponents(this, FVector(50.0, 50.0, 50.0));
}

void ABrandedObjectPlacement::BeginPlay()
{
	Super::BeginPlay();
}

void ABrandedObjectPlacement::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Editor and preview worlds never subscribe to serve responses, so only a running game
	// receives records.
	if (!IsRuntime(GetWorld()))
	{
		return;
	}
	FBrandedPlacementShared::Register(this);
}

void ABrandedObjectPlacement::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	AActor::EndPlay(EndPlayReason);
	// Stops tracking and clears the shown model before Unregister drops the subsystem link.
	StopServingAd();
	FBrandedPlacementShared::Unregister(this);
}

void ABrandedObjectPlacement::StopServingAd()
{
	FBrandedPlacementShared::ForgetServed(this);
	// Removing the mesh sections hides the model; ForgetServed alone only resets the record, the
	// flags and the texture.
	ProceduralMeshComponent->ClearAllMeshSections();
}

void ABrandedObjectPlacement::SetupAd()
{
	Super::SetupAd();
	// Without a row, AdPlacementId keeps its previous value and the editor label is left
	// unchanged.
	if (!FBrandedPlacementShared::TakePlacementId(this))
	{
		return;
	}
#if WITH_EDITOR
	SetActorLabel(FString::Printf(TEXT("BP_BrandedObjPlacement_%s"), *AdPlacementId));
#endif
}

void ABrandedObjectPlacement::ServeAd()
{
	Super::ServeAd();
	FBrandedPlacementShared::RequestServe(this);
}

FBrandedObjectPlacementData ABrandedObjectPlacement::GetPlacementData()
{
	return FBrandedPlacementShared::CopyPlacementRow(AdData);
}

FServeBrandedObjectData ABrandedObjectPlacement::GetServeData()
{
	return ServeData;
}

void ABrandedObjectPlacement::OnBrandedObjectServedResponse(const FString& ObjFilePath, const FString& TextureFilePath,
															const FServeBrandedObjectData& BOPlacementData)
{
	// Every placement receives every broadcast, so the case-insensitive id match picks this
	// actor's records. A non-empty view id means a record is already taken, and an empty model
	// path leaves nothing to load.
	if (IsAdServed || !AdPlacementId.Equals(BOPlacementData.brandedObjectPlacementId, ESearchCase::IgnoreCase) ||
		!ServeData.viewId.IsEmpty() || ObjFilePath.IsEmpty())
	{
		return;
	}
	// The record is stored before loading so that the no-triangle path below can reset it.
	ServeData = BOPlacementData;

	// The game thread waits for the parse: the model must be in place before the record counts as shown.
	{
		TSharedPtr<OBJLoader> Loader = MakeShared<OBJLoader>();
		TFuture<FOBJData> Future = Loader->LoadOBJFromFileAsync(ObjFilePath);
		OBJLoader::CreateMeshFromOBJData(Future.Get(), ProceduralMeshComponent);
	}
	if (!HasTriangles())
	{
		// Nothing would be seen, so nothing is counted as shown, and the next record may still fill the place.
		UE_LOG(LogTemp, Warning, TEXT("Branded object %s: the model %s holds no triangle; the record is not shown."),
			   *AdPlacementId, *ObjFilePath);
		ProceduralMeshComponent->ClearAllMeshSections();
		ServeData = FServeBrandedObjectData();
		return;
	}

	// Each record gets a new dynamic instance of Material, read back from slot 0 to set its
	// texture. If the texture fails to load, the model keeps the material's default texture.
	ProceduralMeshComponent->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, this));
	UMaterialInstanceDynamic* MaterialInstance =
		Cast<UMaterialInstanceDynamic>(ProceduralMeshComponent->GetMaterial(0));
	ObjTexture = LoadTextureFromDisk(TextureFilePath);
	if (ObjTexture != nullptr && MaterialInstance != nullptr)
	{
		MaterialInstance->SetTextureParameterValue(AdTextureParameterName, ObjTexture);
	}

	// Fitting reads the mesh bounds, so it must follow mesh creation.
	FitObjectInBoundingBox();

	// A fit that fails only logs; the record is still marked shown and tracked under its view id.
	IsAdServed = true;
	BrandedObjectVisibilityComponent->StartTrackingVisibility(ServeData.viewId);
}

bool ABrandedObjectPlacement::HasTriangles() const
{
	// Only section 0 is checked, and a missing section counts as empty. Fewer than three indices
	// form no triangle: for example, an index buffer of 2 gives false.
	const FProcMeshSection* Section = ProceduralMeshComponent->GetProcMeshSection(0);
	return Section != nullptr && Section->ProcIndexBuffer.Num() >= 3;
}

void ABrandedObjectPlacement::FitObjectInBoundingBox()
{
	if (ProceduralMeshComponent == nullptr || TargetBoundingBox == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("ProceduralMesh or TargetBoundingBox is not valid."));
		return;
	}
	// Both bounds are local, so the fit is computed in the actor's space and the actor scale is
	// passed separately.
	const FBoxSphereBounds Box = TargetBoundingBox->GetLocalBounds();
	const FBoxSphereBounds Mesh = ProceduralMeshComponent->GetLocalBounds();

	VantoroBrandedFit::FMeshFit Fit;
	switch (
		VantoroBrandedFit::FitMeshInBox(Box.Origin, Box.BoxExtent, GetActorScale3D(), Mesh.Origin, Mesh.BoxExtent, Fit))
	{
		case VantoroBrandedFit::EMeshFit::ZeroSize:
			UE_LOG(LogTemp, Warning, TEXT("Loaded OBJ has zero size. Cannot calculate scale."));
			return;
		case VantoroBrandedFit::EMeshFit::InvalidScale:
			UE_LOG(LogTemp, Warning,
				   TEXT("Cannot fit the OBJ model into TargetBoundingBox: its scale is no finite number above 0."));
			return;
		case VantoroBrandedFit::EMeshFit::Fitted:
			break;
	}
	// The rotation is kept; only location and per-axis scale change, and the scale is divided by
	// the actor scale so the world scale comes out uniform.
	ProceduralMeshComponent->SetRelativeTransform(
		FTransform(ProceduralMeshComponent->GetRelativeRotation(), Fit.Location, Fit.Scale));
}
