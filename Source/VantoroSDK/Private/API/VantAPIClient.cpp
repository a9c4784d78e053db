/*
 * Owns the transport and the game and user operations, which each hold a reference to it; the
 * transport's key, private key and environment come either from the credentials data asset or from
 * the constructor's arguments.
 */
#include "API/VantAPIClient.h"

#include "Templates/Casts.h"
#include "UObject/SoftObjectPath.h"

namespace
{
const TCHAR* const CredentialsAssetPath = TEXT("/Game/Vantoro/VantAPIData");
} // namespace

VantAPIClient::VantAPIClient()
{
	// Runs first because the transport is made from APIKey, PrivateKey and Env; if the asset does
	// not load, those keep whatever they held before.
	LoadAPIConfig();
	Api = MakeShared<API, ESPMode::ThreadSafe>(APIKey, PrivateKey, Env);
	GameApi = MakeShared<GameAPI, ESPMode::ThreadSafe>(*Api);
	UserApi = MakeShared<UserAPI, ESPMode::ThreadSafe>(*Api);
}

VantAPIClient::VantAPIClient(FString InAPIKey, FString InPrivateKey, EAPIEnv InEnv)
{
	Api = MakeShared<API, ESPMode::ThreadSafe>(InAPIKey, InPrivateKey, InEnv);
	GameApi = MakeShared<GameAPI, ESPMode::ThreadSafe>(*Api);
	UserApi = MakeShared<UserAPI, ESPMode::ThreadSafe>(*Api);
}

// Members go in reverse order of declaration: the operations before the transport they point at.
VantAPIClient::~VantAPIClient() = default;

TSharedPtr<API, ESPMode::ThreadSafe> VantAPIClient::GetAPI()
{
	return Api;
}

TSharedPtr<GameAPI, ESPMode::ThreadSafe> VantAPIClient::GetGameAPI()
{
	// Remakes the operations if the pointer was emptied, bound to the current transport.
	if (!GameApi.IsValid())
	{
		GameApi = MakeShared<GameAPI, ESPMode::ThreadSafe>(*Api);
	}
	return GameApi;
}

TSharedPtr<UserAPI, ESPMode::ThreadSafe> VantAPIClient::GetUserAPI()
{
	if (!UserApi.IsValid())
	{
		UserApi = MakeShared<UserAPI, ESPMode::ThreadSafe>(*Api);
	}
	return UserApi;
}

void VantAPIClient::LoadAPIConfig()
{
	FSoftObjectPath AssetPath;
	AssetPath.SetPath(CredentialsAssetPath);
	UVantAPICredentials* Credentials = Cast<UVantAPICredentials>(AssetPath.TryLoad());
	// Config is assigned even when the cast fails, so a null Config tells that loading failed.
	Config = Credentials;
	if (Credentials == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to load Data Asset."));
		return;
	}
	APIKey = Credentials->APIKey;
	PrivateKey = Credentials->PrivateKey;
	Env = Credentials->Env;
	UE_LOG(LogTemp, Log, TEXT("Data Asset loaded successfully!"));
}
