#pragma once

#include "API/VantStorageManager.h"
#include "Math/UnrealMathUtility.h"
#include "Utils/VantHelperFunc.h"
#include "VantAPISubsystem.h"

/**
 * What the plane and decal banners share: the subsystem hook-up, the row, the choice among a batch's ads and the
 * fetch of the ad's file. A friend of both, so it can reach their private handlers; the two stay separate reflected
 * classes with their own faces.
 */
struct FBannerAdShared
{
	/** Looks the subsystem up and, when there is one, binds the serve handlers and registers the surface. */
	template <typename TBanner> static void Register(TBanner* Banner)
	{
		UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(Banner);
		Banner->VantAPISubsystem = Subsystem;
		if (Subsystem == nullptr)
		{
			return;
		}
		Subsystem->OnBatchServeAdResponseDelegate.AddDynamic(Banner, &TBanner::OnBatchServeAdResponse);
		Subsystem->OnAdServedDelegate.AddDynamic(Banner, &TBanner::OnAdServed);
		Subsystem->OnAdServeResponseDelegate.AddDynamic(Banner, &TBanner::OnAdServeResponse);
		Subsystem->RegisterAdSurface(Banner);
	}

	template <typename TBanner> static void Unregister(TBanner* Banner)
	{
		UVantAPISubsystem* Subsystem = Banner->VantAPISubsystem.Get();
		if (Subsystem == nullptr)
		{
			return;
		}
		Subsystem->UnregisterAdSurface(Banner);
		Subsystem->OnBatchServeAdResponseDelegate.RemoveDynamic(Banner, &TBanner::OnBatchServeAdResponse);
		Subsystem->OnAdServedDelegate.RemoveDynamic(Banner, &TBanner::OnAdServed);
		Subsystem->OnAdServeResponseDelegate.RemoveDynamic(Banner, &TBanner::OnAdServeResponse);
	}

	/** Caches the banner's row when its ad data names a data table. */
	template <typename TBanner> static void CacheRow(TBanner* Banner)
	{
		if (Banner->AdData.DataTable != nullptr)
		{
			Banner->AdSurfaceRow =
				Banner->AdData.DataTable->template FindRow<FAdSurface>(Banner->AdData.RowName, FString());
		}
	}

	/**
	 * The first steps of an editor set-up: the row of the banner's ad data, its surface id as the placement id, the
	 * editor label LabelPrefix + id, and OutSize from the row's IAB resolution. False, with nothing set up beyond the
	 * row, when there is no row or it names no surface.
	 */
	template <typename TBanner>
	static bool TakeRowForSetup(TBanner* Banner, const TCHAR* LabelPrefix, FVector2D& OutSize)
	{
		Banner->AdSurfaceRow = Banner->AdData.template GetRow<FAdSurface>(FString());
		if (Banner->AdSurfaceRow == nullptr || Banner->AdSurfaceRow->AdSurfaceId.IsEmpty())
		{
			return false;
		}
		Banner->AdPlacementId = Banner->AdSurfaceRow->AdSurfaceId;
		OutSize = VantHelperFunc::ConvertABItoVector2D(Banner->AdSurfaceRow->ResolutionIab);
#if WITH_EDITOR
		Banner->SetActorLabel(LabelPrefix + Banner->AdPlacementId);
#endif
		return true;
	}

	/** Which of a batch entry's AdCount ads the banner shows: the first on a global surface, else one at random. */
	static int32 PickAdIndex(const FAdSurface& Row, int32 AdCount)
	{
		if (Row.isGlobal)
		{
			return 0;
		}
		// A 15-bit draw on every platform: Rand alone spans RAND_MAX, which is 2^31 - 1 outside MSVC.
		const float Fraction = static_cast<float>(FMath::RandRange(0, 32767)) / 32767.f;
		return FMath::Min(static_cast<int32>(Fraction * static_cast<float>(AdCount)), AdCount - 1);
	}

	/** Fetches the held ad's file; the answer reaches the banner only while it lives, tagged with the ad it was for. */
	template <typename TBanner> static void FetchAdFile(TBanner* Banner)
	{
		TWeakObjectPtr<TBanner> WeakBanner(Banner);
		const FString AdId = Banner->ServeAdData.AdId;
		const FString ViewId = Banner->ServeAdData.viewId;
		VantStorageManager::DownloadOrLoadFile(Banner->ServeAdData.Url,
											   [WeakBanner, AdId, ViewId](const FString& LocalPath, bool bSuccess)
											   {
												   if (TBanner* This = WeakBanner.Get())
												   {
													   This->HandleAdFileDownloaded(LocalPath, bSuccess, AdId, ViewId);
												   }
											   });
	}
};
