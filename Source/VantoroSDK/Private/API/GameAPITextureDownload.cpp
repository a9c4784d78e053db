#include "API/GameAPI.h"

#include "ClientSettings.h"
#include "DownloadRetry.h"
#include "Engine/Texture2D.h"
#include "HttpModule.h"
#include "Utils/FileUtils.h"

namespace
{
/** One attempt of a texture download; a failure on the way is tried again a few times before it counts. */
void SendTextureRequest(const GameAPI& Operations, const FString& URL, const FString& Identifier,
						TFunction<void(UTexture2D*, const FString&)> Callback, int32 Attempt, uint64 Round)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(URL);
	Request->SetVerb(TEXT("GET"));
	Request->SetTimeout(FClientSettings::Load().DownloadTimeoutSeconds);
	// The completion reads nothing of the operations object, so it runs on a copy: the client may be gone by then.
	Request->OnProcessRequestComplete().BindLambda(
		[Operations = GameAPI(Operations), URL, Identifier, Callback = MoveTemp(Callback), Attempt,
		 Round](FHttpRequestPtr InRequest, FHttpResponsePtr Response, bool bWasSuccessful) mutable
		{
			const VantDownloadRetry::EOutcome Outcome = VantDownloadRetry::Classify(Response, bWasSuccessful);
			// Cancelled, it ends as the last failed attempt did: the texture is not made.
			if (VantDownloadRetry::RetryLater(
					Outcome, Attempt, Round,
					[Operations, URL, Identifier, Callback, Attempt, Round]
					{ SendTextureRequest(Operations, URL, Identifier, Callback, Attempt + 1, Round); },
					[URL, Attempt] {
						UE_LOG(LogTemp, Warning, TEXT("Giving up on the download of %s after %d attempts"), *URL,
							   Attempt);
					}))
			{
				return;
			}
			if (Outcome == VantDownloadRetry::EOutcome::Failed && Attempt > 1)
			{
				UE_LOG(LogTemp, Warning, TEXT("Giving up on the download of %s after %d attempts"), *URL, Attempt);
			}
			Operations.OnTextureDownloaded(InRequest, Response, Identifier, bWasSuccessful, Callback);
		});
	Request->ProcessRequest();
}
} // namespace

void GameAPI::DownloadTexture(const FString& URL, const FString& Identifier,
							  TFunction<void(UTexture2D*, const FString&)> Callback)
{
	SendTextureRequest(*this, URL, Identifier, MoveTemp(Callback), 1, VantDownloadRetry::CurrentRound());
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
