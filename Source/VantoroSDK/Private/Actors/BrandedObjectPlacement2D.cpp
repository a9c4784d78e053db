#include "Actors/BrandedObjectPlacement2D.h"

#include "BrandedObjectPlacementFit.h"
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
	BrandedObjectVisibilityComponent =
		CreateDefaultSubobject<UBrandedObjectVisibilityComponent>(TEXT("BrandedObjectVisibilityComponent"));
	TargetBoundingBox = CreateDefaultSubobject<UBoxComponent>(TEXT("TargetBoundingBox"));
	TargetBoundingBox->SetupAttachment(RootComponent);
	TargetBoundingBox->InitBoxExtent(FVector(50.0, 50.0, 0.0));
	// The box only bounds the billboard's size; nothing should hit it.
	TargetBoundingBox->SetCollisionEnabled(ECollisionEnabled::NoCollision);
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
	Subsystem = UVantAPISubsystem::Get(this);
	if (Subsystem == nullptr)
	{
		return;
	}
	Subsystem->OnServeBrandedObjectDelegate.AddDynamic(this, &ABrandedObjectPlacement2D::OnBrandedObjectServedResponse);
	Subsystem->RegisterBOPlacement(this);
}

void ABrandedObjectPlacement2D::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	AActor::EndPlay(EndPlayReason);
	StopServingAd();
	if (Subsystem != nullptr)
	{
		Subsystem->UnregisterBOPlacement(this);
		Subsystem->OnServeBrandedObjectDelegate.RemoveDynamic(
			this, &ABrandedObjectPlacement2D::OnBrandedObjectServedResponse);
		Subsystem = nullptr;
	}
}

void ABrandedObjectPlacement2D::StopServingAd()
{
	if (!ServeData.viewId.IsEmpty())
	{
		BrandedObjectVisibilityComponent->StopTrackingVisibility();
	}
	ServeData = FServeBrandedObjectData();
	IsAdServed = false;
	ObjTexture = nullptr;
}

void ABrandedObjectPlacement2D::SetupAd()
{
	Super::SetupAd();
	const FBrandedObjectPlacementData* Row =
		AdData.DataTable != nullptr
			? AdData.DataTable->FindRow<FBrandedObjectPlacementData>(AdData.RowName, FString(), true)
			: nullptr;
	if (Row == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to get BrandedObjectPlacementData"));
		return;
	}
	AdPlacementId = Row->brandedObjectPlacementId;
}

void ABrandedObjectPlacement2D::ServeAd()
{
	Super::ServeAd();
	if (Subsystem != nullptr)
	{
		Subsystem->ServeBrandedObject(AdPlacementId, FString(), FString());
	}
}

FBrandedObjectPlacementData ABrandedObjectPlacement2D::GetPlacementData()
{
	if (AdData.DataTable != nullptr && !AdData.RowName.IsNone())
	{
		if (const FBrandedObjectPlacementData* Row =
				AdData.GetRow<FBrandedObjectPlacementData>(AdData.RowName.ToString()))
		{
			return *Row;
		}
	}
	return FBrandedObjectPlacementData();
}

FServeBrandedObjectData ABrandedObjectPlacement2D::GetServeData()
{
	return ServeData;
}

void ABrandedObjectPlacement2D::OnBrandedObjectServedResponse([[maybe_unused]] const FString& ObjFilePath,
															  const FString& TextureFilePath,
															  const FServeBrandedObjectData& BOPlacementData)
{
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

	ServeData = BOPlacementData;
	UMaterialInstanceDynamic* MaterialInstance = UMaterialInstanceDynamic::Create(Material, this);
	BillboardSpriteComponent->SetMaterial(0, MaterialInstance);
	ObjTexture = Texture;
	if (MaterialInstance != nullptr)
	{
		MaterialInstance->SetTextureParameterValue(TEXT("Texture"), ObjTexture);
	}

	FitObjectInBoundingBox();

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
	switch (VantoroBrandedFit::FitBillboardInBox(TargetBoundingBox->GetUnscaledBoxExtent(),
												 TargetBoundingBox->GetComponentScale(), ObjTexture->GetSurfaceWidth(),
												 ObjTexture->GetSurfaceHeight(), Width, Height))
	{
		case VantoroBrandedFit::EBillboardFit::InvalidBox:
			UE_LOG(LogTemp, Warning, TEXT("ResizeBillboardToFitBox: Invalid MaxSize dimensions (<= 0)."));
			return;
		case VantoroBrandedFit::EBillboardFit::InvalidTexture:
			UE_LOG(LogTemp, Warning, TEXT("ResizeBillboardToFitBox: Invalid Texture dimensions (<= 0)."));
			break;
		case VantoroBrandedFit::EBillboardFit::Fitted:
			break;
	}
	if (BillboardSpriteComponent->Elements.Num() > 0)
	{
		BillboardSpriteComponent->Elements[0].BaseSizeX = Width;
		BillboardSpriteComponent->Elements[0].BaseSizeY = Height;
	}
	BillboardSpriteComponent->MarkRenderStateDirty();
}
