#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Templates/Function.h"

class UTexture2D;

/**
 * The download cache of served media and models: each URL is fetched once into a file under the project's saved
 * folder, named by the SHA-1 of the URL, and later requests are answered from disk. All state is static and lives
 * as long as the module; everything runs on the game thread.
 */
class VANTOROSDK_API VantStorageManager
{
public:
	/** Answers at once from the cache, or downloads the file and answers when it is saved; always exactly once. */
	static void DownloadOrLoadFile(const FString& URL, TFunction<void(const FString&, bool)> Callback);

	/**
	 * Makes sure the model and then the texture are cached and answers once with both paths. A model that arrives
	 * once the last game instance has ended (a new download round) is answered as a failure, with its path alone,
	 * and the texture is not asked for.
	 */
	static void DownloadOrLoadModel(const FString& ModelURL, const FString& TextureURL,
									TFunction<void(const FString&, const FString&, bool)> Callback);

	/** A texture from the cached file of URL; null when it is not cached, unreadable or no image. */
	static UTexture2D* LoadTextureFromFile(const FString& URL);

	/** Whether a file of exactly this name (a cache file name, not a URL) is in the cache folder. */
	static bool IsFileCached(const FString& FileName);

	/** Deletes the cache folder with everything in it; pending downloads go on and save afresh. */
	static void ClearCache();

	static FString GetCacheDirectory();
	/**
	 * Trims the cache folder to [VantoroSDK] DownloadCacheLimitMiB of the game config (512 by default), least
	 * recently used files first; a file this process has handed out or is downloading is never removed.
	 */
	static void TrimCache();

	/**
	 * Fetches every URL through the cache and calls back once, after the last: the paths in URL order, empty for
	 * those that failed, and success only when all succeeded. No URLs call back at once with success.
	 */
	static void BatchDownloadTextures(const TArray<FString>& URLs,
									  TFunction<void(const TArray<FString>&, bool)> Callback);

protected:
	static FString GetBaseCacheDirectory();

	static void OnFileDownloadComplete(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful);

private:
	/** Sends the GET of a pending download, the first or a retry after a failure. */
	static void SendDownloadRequest(const FString& URL);
	/** Ends a pending download without a file: every callback waiting for it is told of the failure. */
	static void FailDownload(const FString& FileName, bool bAfterFailures, int32 Attempts);
	/** 40 upper-case hex digits of the SHA-1 of the URL's UTF-16 LE code units, without an extension. */
	static FString GetCacheFileName(const FString& URL);

	/** Pending downloads by cache file name, with their callbacks in the order they asked. */
	static TMap<FString, TArray<TFunction<void(const FString&, bool)>>> DownloadRequests;
	/** Model-and-texture requests by request id, until their callback is called. */
	static TMap<FString, TFunction<void(const FString&, const FString&, bool)>> ModelDownloadRequests;
};
