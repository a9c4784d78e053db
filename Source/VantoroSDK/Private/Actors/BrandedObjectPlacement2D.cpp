/*
 * Shows a served branded object as a flat billboard. Like the 3D placement, it registers with the
 * API subsystem at runtime and requests a serve by its placement id. The response only needs the
 * texture, which is set on a new dynamic material and sized into the target box while keeping the
 * texture's aspect. FBrandedPlacementShared supplies registration, id lookup and clearing of a
 * shown record. A record is taken only if its texture loads; the actor is then marked shown and
 * visibility tracking starts with the record's view id.
 */
#include "Actors/BrandedObjectPlacement2D.h"

#include "AdMaterialParameter.h"
#include "BrandedObjectPlacementFit.h"
#include "BrandedPlacementShared.h"
#include "Components/BoxComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Components/MaterialBillboardComponent.h"
#include "Engine/DataTable.h"
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Utils/FileUtils.h"
#include "VantAPISubsystem.h"

ABrandedObjectPlacement2D::ABrandedObjectPlacement2D()
{
	PrimaryActorTick.bCanEverTick = false;

	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	BillboardSpriteComponent = CreateDefaultSubobject<UMaterialBillboardComponent>(TEXT("BillboardComponent"));
	BillboardSpriteComponent->SetupAttachment(RootComponent);
	// The box is flat in Z (half-size 0). Only its X and Y half-sizes, 50 by 50 before scaling,
	// size the billboard.
	FBrandedPlacementShared::CreateTrackingComponents(this, FVector(50.0, 50.0, 0.0));
}

void ABrandedObjectPlacement2D::BeginPlay()
{
	Super::BeginPlay();
}

void ABrandedObjectPlacement2D::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsRuntime(GetWorld()))
	{
		return;
	}
	FBrandedPlacementShared::Register(this);
}

void ABrandedObjectPlacement2D::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	AActor::EndPlay(EndPlayReason);
	StopServingAd();
	FBrandedPlacementShared::Unregister(this);
}

void ABrandedObjectPlacement2D::StopServingAd()
{
	// Only the record, flags and texture are reset; the billboard keeps its material until a new
	// record replaces it.
	FBrandedPlacementShared::ForgetServed(this);
}

void ABrandedObjectPlacement2D::SetupAd()
{
	Super::SetupAd();
	// The return value is ignored; without a row, AdPlacementId keeps its previous value.
	FBrandedPlacementShared::TakePlacementId(this);
}

void ABrandedObjectPlacement2D::ServeAd()
{
	Super::ServeAd();
	FBrandedPlacementShared::RequestServe(this);
}

FBrandedObjectPlacementData ABrandedObjectPlacement2D::GetPlacementData()
{
	return FBrandedPlacementShared::CopyPlacementRow(AdData);
}

FServeBrandedObjectData ABrandedObjectPlacement2D::GetServeData()
{
	return ServeData;
}

void ABrandedObjectPlacement2D::OnBrandedObjectServedResponse([[maybe_unused]] const FString& ObjFilePath,
															  const FString& TextureFilePath,
															  const FServeBrandedObjectData& BOPlacementData)
{
	// The model path is not checked, because a flat placement never loads a model. Records for
	// other ids, or records arriving after one is taken, are dropped.
	if (IsAdServed || !AdPlacementId.Equals(BOPlacementData.brandedObjectPlacementId, ESearchCase::IgnoreCase) ||
		!ServeData.viewId.IsEmpty())
	{
		return;
	}

	UTexture2D* Texture = LoadTextureFromDisk(TextureFilePath);
	if (Texture == nullptr)
	{
		// The picture is all a flat placement shows: without it nothing is shown, and the next record may still
		// fill the place.
		UE_LOG(LogTemp, Warning, TEXT("Branded object %s: the texture %s did not load; the record is not shown."),
			   *AdPlacementId, *TextureFilePath);
		return;
	}

	// The record is stored only after the texture loads, so a failed load leaves the placement
	// free for the next broadcast.
	ServeData = BOPlacementData;
	UMaterialInstanceDynamic* MaterialInstance = UMaterialInstanceDynamic::Create(Material, this);
	BillboardSpriteComponent->SetMaterial(0, MaterialInstance);
	ObjTexture = Texture;
	if (MaterialInstance != nullptr)
	{
		MaterialInstance->SetTextureParameterValue(AdTextureParameterName, ObjTexture);
	}

	// Sizing needs ObjTexture for its aspect, so it runs after the texture is assigned.
	FitObjectInBoundingBox();

	// A fit that fails only logs; the record still counts as shown and is tracked.
	IsAdServed = true;
	BrandedObjectVisibilityComponent->StartTrackingVisibility(ServeData.viewId);
}

void ABrandedObjectPlacement2D::FitObjectInBoundingBox()
{
	if (BillboardSpriteComponent == nullptr || TargetBoundingBox == nullptr || ObjTexture == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("BilboardSpriteComponent or TargetBoundingBox or ObjTexture is not valid."));
		return;
	}
	float Width = 0.0f;
	float Height = 0.0f;
	// The billboard is bounded by the box half-size times its world scale in X and Y. For example,
	// extent 50x50 at scale 1 with a 200x100 texture gives aspect 2, so the billboard is 50 wide
	// and 25 high.
	switch (VantoroBrandedFit::FitBillboardInBox(TargetBoundingBox->GetUnscaledBoxExtent(),
												 TargetBoundingBox->GetComponentScale(), ObjTexture->GetSurfaceWidth(),
												 ObjTexture->GetSurfaceHeight(), Width, Height))
	{
		case VantoroBrandedFit::EBillboardFit::InvalidBox:
			UE_LOG(LogTemp, Warning, TEXT("ResizeBillboardToFitBox: Invalid MaxSize dimensions (<= 0)."));
			return;
		case VantoroBrandedFit::EBillboardFit::InvalidTexture:
			UE_LOG(LogTemp, Warning, TEXT("ResizeBillboardToFitBox: Invalid Texture dimensions (<= 0)."));
			// Breaks rather than returns, so the box's whole half-size, written by
			// FitBillboardInBox, is applied below.
			break;
		case VantoroBrandedFit::EBillboardFit::Fitted:
			break;
	}
	// The size goes to the first billboard element only; with no elements nothing is resized.
	if (BillboardSpriteComponent->Elements.Num() > 0)
	{
		BillboardSpriteComponent->Elements[0].BaseSizeX = Width;
		BillboardSpriteComponent->Elements[0].BaseSizeY = Height;
	}
	// Element sizes are render data, so the render state is rebuilt to show the new size.
	BillboardSpriteComponent->MarkRenderStateDirty();
}
