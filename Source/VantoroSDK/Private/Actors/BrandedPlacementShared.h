#pragma once

#include "Actors/AdBase.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Components/BoxComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Engine/DataTable.h"
#include "VantAPISubsystem.h"

/**
 * What the 3D and the flat branded placements do alike. A friend of both, so it can reach their private handler
 * and record; the two stay separate reflected classes with their own faces.
 */
struct FBrandedPlacementShared
{
	/** The visibility component and the fitting box, made after the component that shows the object. */
	template <typename TPlacement> static void CreateTrackingComponents(TPlacement* Placement, const FVector& BoxExtent)
	{
		Placement->BrandedObjectVisibilityComponent =
			Placement->template CreateDefaultSubobject<UBrandedObjectVisibilityComponent>(
				TEXT("BrandedObjectVisibilityComponent"));
		Placement->TargetBoundingBox =
			Placement->template CreateDefaultSubobject<UBoxComponent>(TEXT("TargetBoundingBox"));
		Placement->TargetBoundingBox->SetupAttachment(Placement->RootComponent);
		Placement->TargetBoundingBox->InitBoxExtent(BoxExtent);
		// The box only sizes what is shown; nothing should hit it.
		Placement->TargetBoundingBox->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	}

	template <typename TPlacement> static void Register(TPlacement* Placement)
	{
		UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(Placement);
		Placement->Subsystem = Subsystem;
		if (Subsystem == nullptr)
		{
			return;
		}
		Subsystem->OnServeBrandedObjectDelegate.AddDynamic(Placement, &TPlacement::OnBrandedObjectServedResponse);
		Subsystem->RegisterBOPlacement(Placement);
	}

	template <typename TPlacement> static void Unregister(TPlacement* Placement)
	{
		if (UVantAPISubsystem* Subsystem = Placement->Subsystem.Get())
		{
			Subsystem->UnregisterBOPlacement(Placement);
			Subsystem->OnServeBrandedObjectDelegate.RemoveDynamic(Placement,
																  &TPlacement::OnBrandedObjectServedResponse);
		}
		Placement->Subsystem.Reset();
	}

	/** Stops tracking a shown record and forgets it with its texture. */
	template <typename TPlacement> static void ForgetServed(TPlacement* Placement)
	{
		if (!Placement->ServeData.viewId.IsEmpty())
		{
			Placement->BrandedObjectVisibilityComponent->StopTrackingVisibility();
		}
		Placement->ServeData = FServeBrandedObjectData();
		Placement->IsAdServed = false;
		Placement->ObjTexture = nullptr;
	}

	/** Takes the placement id from the actor's row; false, logged, when it has none. */
	static bool TakePlacementId(AAdBase* Placement)
	{
		const FDataTableRowHandle& AdData = Placement->AdData;
		const FBrandedObjectPlacementData* Row =
			AdData.DataTable != nullptr
				? AdData.DataTable->FindRow<FBrandedObjectPlacementData>(AdData.RowName, FString(), true)
				: nullptr;
		if (Row == nullptr)
		{
			UE_LOG(LogTemp, Error, TEXT("Failed to get BrandedObjectPlacementData"));
			return false;
		}
		Placement->AdPlacementId = Row->brandedObjectPlacementId;
		return true;
	}

	static FBrandedObjectPlacementData CopyPlacementRow(const FDataTableRowHandle& AdData)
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

	template <typename TPlacement> static void RequestServe(TPlacement* Placement)
	{
		if (UVantAPISubsystem* Subsystem = Placement->Subsystem.Get())
		{
			Subsystem->ServeBrandedObject(Placement->AdPlacementId, FString(), FString());
		}
	}
};
