#pragma once

#include "CoreMinimal.h"
#include "API/API.h"
#include "API/Data/VantAPICredentials.h"
#include "API/GameAPI.h"
#include "API/UserAPI.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"

/**
 * The service client: one transport and the game and user operations that run over it. Copies share all three, so
 * a login token stored through one copy is sent by every other.
 */
class VANTOROSDK_API VantAPIClient
{
public:
	/** Reads the key pair and environment from the credentials asset; without one, empty keys and production. */
	VantAPIClient();
	/** Uses the given keys and environment; the credentials asset is not read. */
	VantAPIClient(FString InAPIKey, FString InPrivateKey, EAPIEnv InEnv);
	VantAPIClient(const VantAPIClient& Other) = default;
	VantAPIClient& operator=(const VantAPIClient& Other) = default;
	~VantAPIClient();

	TSharedPtr<API, ESPMode::ThreadSafe> GetAPI();
	TSharedPtr<GameAPI, ESPMode::ThreadSafe> GetGameAPI();
	TSharedPtr<UserAPI, ESPMode::ThreadSafe> GetUserAPI();

private:
	void LoadAPIConfig();

	TSharedPtr<API, ESPMode::ThreadSafe> Api;
	TSharedPtr<GameAPI, ESPMode::ThreadSafe> GameApi;
	TSharedPtr<UserAPI, ESPMode::ThreadSafe> UserApi;
	/** Not kept alive by the client: read only while the credentials are loaded. */
	TWeakObjectPtr<UVantAPICredentials> Config;
	FString APIKey;
	FString PrivateKey;
	EAPIEnv Env = EAPIEnv::PROD;
};
