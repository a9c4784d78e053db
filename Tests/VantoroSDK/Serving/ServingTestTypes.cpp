#include "Serving/ServingTestTypes.h"

#include "VantAPISubsystem.h"

TArray<FString>& FServingStopLog::Calls()
{
	// The function-local static is one log for the whole test process, so tests can compare the
	// order of stops across different actors; nothing here empties it.
	static TArray<FString> Log;
	return Log;
}

void AServingTestSurface::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsRuntime(GetWorld()))
	{
		if (UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this))
		{
			// Registration waits until the components exist, so the subsystem only ever sees a
			// fully initialized actor.
			Subsystem->RegisterAdSurface(this);
		}
	}
}

void AServingTestSurface::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this))
	{
		// Unregistering comes before Super::EndPlay, the reverse of the order used at
		// registration.
		Subsystem->UnregisterAdSurface(this);
	}
	Super::EndPlay(EndPlayReason);
}

void AServingTestSurface::SetAdData(FServeAdData& Data)
{
	ReceivedAds.Add(Data);
	// OnSetAdData is often left unset, so it is checked before being called.
	if (OnSetAdData)
	{
		OnSetAdData(*this);
	}
}

void AServingTestSurface::StopServingAd()
{
	++StopCalls;
	FServingStopLog::Calls().Add(AdPlacementId);
}

void AServingTestPlacement::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsRuntime(GetWorld()))
	{
		if (UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this))
		{
			Subsystem->RegisterBOPlacement(this);
		}
	}
}

void AServingTestPlacement::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UVantAPISubsystem* Subsystem = UVantAPISubsystem::Get(this))
	{
		Subsystem->UnregisterBOPlacement(this);
	}
	Super::EndPlay(EndPlayReason);
}

void AServingTestPlacement::StopServingAd()
{
	++StopCalls;
	FServingStopLog::Calls().Add(AdPlacementId);
}

void UServingTestListener::OnAdServeResponse(const FServeAdResponse& ResponseData, bool bWasSuccessful)
{
	ServeResponses.Emplace(ResponseData, bWasSuccessful);
}

void UServingTestListener::OnAdServed(const UTexture2D* Texture, const FString& AdId)
{
	ServedTextures.Emplace(Texture, AdId);
}

void UServingTestListener::OnBrandedObjectServed(const FString& ObjFilePath, const FString& TextureFilePath,
												 const FServeBrandedObjectData& BOPlacementData)
{
	BrandedObjects.Add({ObjFilePath, TextureFilePath, BOPlacementData});
}
