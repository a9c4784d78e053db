/*
 * Game-instance subsystem that owns the API client, the loaded credentials and the engagement
 * store. Initialize builds these, then asks for the advertisement configuration, sends records
 * kept by earlier games and restores a remembered user. Deinitialize flushes tracking and ends the
 * store once, guarded by bEnded. Asynchronous answers capture only a weak pointer and pass through
 * Running, so an answer that arrives after Deinitialize or collection is dropped. A failed
 * configuration request is retried on the core ticker with a doubling delay capped at 60 s, and
 * callbacks wait in ConfigWaiters until the configuration arrives.
 */
#include "VantAPISubsystem.h"

#include "API/DownloadRetry.h"
#include "API/VantStorageManager.h"
#include "Engagement/VantEngagementStore.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Utils/VantHelperFunc.h"

namespace
{
/**
 * Game instances of this process between Initialize and Deinitialize; downloads are retried only for them. Held
 * weakly, so that one collected without Deinitialize does not keep retries going.
 */
TArray<TWeakObjectPtr<UVantAPISubsystem>> RunningSubsystems;
} // namespace

// Returns null when there is no context, no engine, no world for the context, or no game instance.
UVantAPISubsystem* UVantAPISubsystem::Get(const UObject* WorldContextObject)
{
	if (WorldContextObject == nullptr || GEngine == nullptr)
	{
		return nullptr;
	}
	const UWorld* World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull);
	const UGameInstance* GameInstance = World != nullptr ? World->GetGameInstance() : nullptr;
	return GameInstance != nullptr ? GameInstance->GetSubsystem<UVantAPISubsystem>() : nullptr;
}

bool UVantAPISubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	(void)Outer;
	return true;
}

void UVantAPISubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	VantAPICredentials = VantHelperFunc::LoadCredentials();
	VantStorageManager::TrimCache();
	ApiClient = MakeShared<VantAPIClient, ESPMode::ThreadSafe>();
	TrackingBatch = FVantEngagementStore::Create();
	// Registered before any request starts, so download retries count this instance as running.
	RunningSubsystems.Add(this);
	UE_LOG(LogTemp, Warning, TEXT("VantAPISubsystem Initialized"));

	// These three calls use ApiClient and TrackingBatch, so they come after both are made.
	RequestAdvertisementConfig();
	SendKeptRecords();
	RestoreRememberedUser();
}

void UVantAPISubsystem::Deinitialize()
{
	// bEnded and the store check make the teardown run once, and not at all for a subsystem whose
	// store was never created.
	if (!bEnded && TrackingBatch.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(ConfigRetryHandle);
		ConfigWaiters.Empty();
		// Sent before bEnded is set: SendRecords returns early once IsRunning is false.
		SendTrackingData();
		bEnded = true;
		TrackingBatch->End();
		// A download retried for no running game instance would be a request nothing waits for.
		RunningSubsystems.RemoveAll([this](const TWeakObjectPtr<UVantAPISubsystem>& Running)
									{ return !Running.IsValid() || Running.Get() == this; });
		// Only the last running instance to leave cancels the retries, since they are shared by
		// the whole process.
		if (RunningSubsystems.IsEmpty())
		{
			VantDownloadRetry::CancelAll();
		}
	}
	Super::Deinitialize();
}

UVantAPISubsystem* UVantAPISubsystem::Running(const TWeakObjectPtr<UVantAPISubsystem>& Subsystem)
{
	UVantAPISubsystem* Alive = Subsystem.Get();
	// Null both for a collected subsystem and for one that is still alive but has ended.
	return Alive != nullptr && Alive->IsRunning() ? Alive : nullptr;
}

bool UVantAPISubsystem::IsRunning() const
{
	return ApiClient.IsValid() && !bEnded;
}

void UVantAPISubsystem::RequestAdvertisementConfig()
{
	// An answer may come after the game instance is gone: it then finds no subsystem, while the client it holds
	// keeps the transport that delivers it alive.
	ApiClient->GetGameAPI()->GetAdvertisementConfig(
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this), Client = ApiClient](const FGameAdvertisementConfig& Config,
																				 bool bWasSuccessful)
		{
			(void)Client;
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->HandleAdvertisementConfigResponse(Config, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::HandleAdvertisementConfigResponse(const FGameAdvertisementConfig& Config, bool bWasSuccessful)
{
	if (!bWasSuccessful)
	{
		// Without the configuration nothing is measured, so it is asked for as long as the game runs.
		constexpr float MaxRetryDelaySeconds = 60.f;
		UE_LOG(LogTemp, Warning, TEXT("Advertisement configuration not received: asking again in %.0f s"),
			   ConfigRetryDelaySeconds);
		// The lambda returns false, so each ticker fires once. Every failure schedules exactly one
		// new request.
		ConfigRetryHandle = FTSTicker::GetCoreTicker().AddTicker(
			TEXT("VantAPISubsystem.AdvertisementConfig"), ConfigRetryDelaySeconds,
			[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this)](float)
			{
				if (UVantAPISubsystem* Subsystem = Running(WeakThis))
				{
					Subsystem->RequestAdvertisementConfig();
				}
				return false;
			});
		// After a success resets it to 1 s, the waits run 1, 2, 4, 8, 16, 32, and then 60 s from
		// then on, since 64 is capped.
		ConfigRetryDelaySeconds = FMath::Min(ConfigRetryDelaySeconds * 2.f, MaxRetryDelaySeconds);
		return;
	}
	GameAdvertisementConfig = MakeShared<FGameAdvertisementConfig, ESPMode::ThreadSafe>(Config);
	ConfigRetryDelaySeconds = 1.f;
	// Waiters are moved out before any is called, so a waiter that adds to ConfigWaiters does not
	// change the array being iterated.
	TArray<TFunction<void()>> Waiters = MoveTemp(ConfigWaiters);
	ConfigWaiters.Reset();
	for (TFunction<void()>& Waiter : Waiters)
	{
		Waiter();
	}
}

void UVantAPISubsystem::WhenAdvertisementConfigArrives(TFunction<void()> Callback)
{
	// Once the configuration is held, the callback is neither queued nor called.
	if (!GameAdvertisementConfig.IsValid())
	{
		ConfigWaiters.Add(MoveTemp(Callback));
	}
}

bool UVantAPISubsystem::IsLoggedIn()
{
	return ApiClient.IsValid() && ApiClient->GetAPI()->IsAutorized();
}

TSharedPtr<VantAPIClient, ESPMode::ThreadSafe> UVantAPISubsystem::GetApiClient() const
{
	return ApiClient;
}

TSharedPtr<FGameAdvertisementConfig, ESPMode::ThreadSafe> UVantAPISubsystem::GetGameAdvertisementConfig()
{
	return GameAdvertisementConfig;
}

UVantAPICredentials* UVantAPISubsystem::GetVantAPICredentials()
{
	if (VantAPICredentials == nullptr)
	{
		// Credentials are loaded again when Initialize found none.
		VantAPICredentials = VantHelperFunc::LoadCredentials();
	}
	return VantAPICredentials;
}

TArray<FBrand> UVantAPISubsystem::GetBrands()
{
	// Returns an empty list, without loading, while no credentials are held.
	return VantAPICredentials != nullptr ? VantAPICredentials->Brands : TArray<FBrand>();
}

FString UVantAPISubsystem::GetAuthToken()
{
	return AuthToken;
}

void UVantAPISubsystem::SetAPIKey(const FString& ApiKey)
{
	APIKey = ApiKey;
}

void UVantAPISubsystem::SetAuthToken(const FString& InAuthToken)
{
	AuthToken = InAuthToken;
}

void UVantAPISubsystem::SetPrivateKey(const FString& InPrivateKey)
{
	PrivateKey = InPrivateKey;
}

void UVantAPISubsystem::SetURL(const FString& InURL)
{
	URL = InURL;
}

void UVantAPISubsystem::SetEnv(EAPIEnv InEnv)
{
	Env = InEnv;
}
