#pragma once

#include "VantAPISubsystem.h"

/**
 * The subsystem hook-up the plane and decal banners share. A friend of both, so it can bind their private
 * handlers; the two stay separate reflected classes with their own faces.
 */
struct FBannerAdShared
{
	/** Looks the subsystem up and, when there is one, binds the serve handlers and registers the surface. */
	template <typename TBanner> static void Register(TBanner* Banner)
	{
		Banner->VantAPISubsystem = UVantAPISubsystem::Get(Banner);
		UVantAPISubsystem* Subsystem = Banner->VantAPISubsystem;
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
		UVantAPISubsystem* Subsystem = Banner->VantAPISubsystem;
		if (Subsystem == nullptr)
		{
			return;
		}
		Subsystem->UnregisterAdSurface(Banner);
		Subsystem->OnBatchServeAdResponseDelegate.RemoveDynamic(Banner, &TBanner::OnBatchServeAdResponse);
		Subsystem->OnAdServedDelegate.RemoveDynamic(Banner, &TBanner::OnAdServed);
		Subsystem->OnAdServeResponseDelegate.RemoveDynamic(Banner, &TBanner::OnAdServeResponse);
	}
};
