#include "API/GameAPI.h"

#include "ClientSettings.h"
#include "Engine/Texture2D.h"
#include "HttpModule.h"
#include "Utils/FileUtils.h"

void GameAPI::DownloadTexture(const FString& URL, const FString& Identifier,
							  TFunction<void(UTexture2D*, const FString&)> Callback)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(URL);
	Request->SetVerb(TEXT("GET"));
	Request->SetTimeout(FClientSettings::Load().DownloadTimeoutSeconds);
	// The completion reads nothing of this object, so it runs on a copy: the client may be gone by then.
	Request->OnProcessRequestComplete().BindLambda(
		[Operations = *this, Identifier, Callback = MoveTemp(Callback)](
			FHttpRequestPtr InRequest, FHttpResponsePtr Response, bool bWasSuccessful) mutable
		{ Operations.OnTextureDownloaded(InRequest, Response, Identifier, bWasSuccessful, Callback); });
	Request->ProcessRequest();
}

void GameAPI::OnTextureDownloaded(FHttpRequestPtr Request, const FHttpResponsePtr& Response, const FString& Identifier,
								  bool bWasSuccessful, TFunction<void(UTexture2D*, const FString&)> Callback)
{
	(void)Request;
	// A CDN's error page may itself be an image, a placeholder that must not become the ad.
	if (!bWasSuccessful || !Response.IsValid() || Response->GetResponseCode() < 200 ||
		Response->GetResponseCode() > 299)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to download image."));
		return;
	}

	const TArray<uint8> ImageData = Response->GetContent();
	UTexture2D* Texture = CreateTextureFromImageData(ImageData);
	if (Texture == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to create texture from image data."));
		return;
	}
	Callback(Texture, Identifier);
}
