#include "API/VantStorageManager.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "HttpModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "Utils/FileUtils.h"

#include <bit>

TMap<FString, TArray<TFunction<void(const FString&, bool)>>> VantStorageManager::DownloadRequests;
TMap<FString, TFunction<void(const FString&, const FString&, bool)>> VantStorageManager::ModelDownloadRequests;

namespace
{
/** A name a download is written under before it is renamed into place; never a cache file name. */
FString TemporaryFileName(const FString& CacheFileName)
{
	return CacheFileName + TEXT(".") + FGuid::NewGuid().ToString(EGuidFormats::Digits) + TEXT(".tmp");
}

/** Collects the files in the cache folder that a write cut short by a crash or power loss left behind. */
class FLeftoverTemporaryFiles final : public IPlatformFile::FDirectoryVisitor
{
public:
	virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
	{
		// A write in progress carries ".tmp" in its name, also when the file layer beneath writes through a
		// temporary of its own; cache file names are bare hex digits.
		const FString Path(FilenameOrDirectory);
		int32 LastSeparator = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), LastSeparator);
		if (!bIsDirectory && Path.RightChop(LastSeparator + 1).Contains(TEXT(".tmp")))
		{
			Files.Add(Path);
		}
		return true;
	}

	TArray<FString> Files;
};

void DeleteLeftoverTemporaryFiles(IPlatformFile& PlatformFile, const FString& CacheDirectory)
{
	FLeftoverTemporaryFiles Leftovers;
	PlatformFile.IterateDirectory(*CacheDirectory, Leftovers);
	for (const FString& File : Leftovers.Files)
	{
		PlatformFile.DeleteFile(*File);
	}
}

/**
 * The cache folder this run has already swept. Leftovers come only from an earlier run (or a clear that could not
 * finish), so a folder is swept once, not on every miss, which would list the whole cache each time.
 */
FString SweptCacheDirectory;

bool IsSuccessfulResponse(const FHttpResponsePtr& Response, bool bWasSuccessful)
{
	if (!bWasSuccessful || !Response.IsValid())
	{
		return false;
	}
	const int32 ResponseCode = Response->GetResponseCode();
	return ResponseCode >= 200 && ResponseCode <= 299 && Response->GetContentLength() != 0;
}
} // namespace

void VantStorageManager::DownloadOrLoadFile(const FString& URL, TFunction<void(const FString&, bool)> Callback)
{
	const FString CacheDirectory = GetBaseCacheDirectory();
	const FString FileName = GetCacheFileName(URL);
	const FString FilePath = FPaths::Combine(CacheDirectory, FileName);

	if (FPaths::FileExists(FilePath))
	{
		Callback(FilePath, true);
		return;
	}

	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (!PlatformFile.DirectoryExists(*CacheDirectory))
	{
		PlatformFile.CreateDirectoryTree(*CacheDirectory);
		if (!PlatformFile.DirectoryExists(*CacheDirectory))
		{
			UE_LOG(LogTemp, Error, TEXT("Failed to create cache directory: %s"), *CacheDirectory);
			Callback(FString(), false);
			return;
		}
	}
	else if (!SweptCacheDirectory.Equals(CacheDirectory, ESearchCase::CaseSensitive))
	{
		DeleteLeftoverTemporaryFiles(PlatformFile, CacheDirectory);
	}
	SweptCacheDirectory = CacheDirectory;

	if (TArray<TFunction<void(const FString&, bool)>>* Pending = DownloadRequests.Find(FileName))
	{
		Pending->Add(MoveTemp(Callback));
		return;
	}

	DownloadRequests.Add(FileName).Add(MoveTemp(Callback));

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(URL);
	Request->SetVerb(TEXT("GET"));
	Request->SetHeader(TEXT("User-Agent"), TEXT("MyPlugin/1.0"));
	Request->OnProcessRequestComplete().BindStatic(&VantStorageManager::OnFileDownloadComplete);
	Request->ProcessRequest();
}

void VantStorageManager::OnFileDownloadComplete(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful)
{
	const FString FileName = GetCacheFileName(Request.IsValid() ? Request->GetURL() : FString());

	TArray<TFunction<void(const FString&, bool)>> Callbacks;
	if (!DownloadRequests.RemoveAndCopyValue(FileName, Callbacks))
	{
		UE_LOG(LogTemp, Error, TEXT("No TFunction found for file download: %s"), *FileName);
		return;
	}

	if (!IsSuccessfulResponse(Response, bWasSuccessful))
	{
		UE_LOG(LogTemp, Error, TEXT("File download failed: %s"), *FileName);
		for (TFunction<void(const FString&, bool)>& Callback : Callbacks)
		{
			Callback(FString(), false);
		}
		return;
	}

	// Written beside its cache name and renamed over it, so that no half-written file ever counts as cached.
	const FString CacheDirectory = GetBaseCacheDirectory();
	const FString FilePath = FPaths::Combine(CacheDirectory, FileName);
	const FString TemporaryPath = FPaths::Combine(CacheDirectory, TemporaryFileName(FileName));
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (!FFileHelper::SaveArrayToFile(Response->GetContent(), *TemporaryPath) ||
		!PlatformFile.MoveFile(*FilePath, *TemporaryPath))
	{
		PlatformFile.DeleteFile(*TemporaryPath);
		UE_LOG(LogTemp, Error, TEXT("Failed to save downloaded file: %s"), *FileName);
		for (TFunction<void(const FString&, bool)>& Callback : Callbacks)
		{
			Callback(FString(), false);
		}
		return;
	}

	for (TFunction<void(const FString&, bool)>& Callback : Callbacks)
	{
		Callback(FilePath, true);
	}
}

void VantStorageManager::DownloadOrLoadModel(const FString& ModelURL, const FString& TextureURL,
											 TFunction<void(const FString&, const FString&, bool)> Callback)
{
	const FString CacheDirectory = GetBaseCacheDirectory();
	const FString ModelPath = FPaths::Combine(CacheDirectory, GetCacheFileName(ModelURL));
	const FString TexturePath = FPaths::Combine(CacheDirectory, GetCacheFileName(TextureURL));
	if (FPaths::FileExists(ModelPath) && FPaths::FileExists(TexturePath))
	{
		Callback(ModelPath, TexturePath, true);
		return;
	}

	const FString RequestId = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	ModelDownloadRequests.Add(RequestId, MoveTemp(Callback));

	DownloadOrLoadFile(
		ModelURL,
		[RequestId, TextureURL](const FString& DownloadedModelPath, bool bModelSucceeded)
		{
			if (!bModelSucceeded)
			{
				TFunction<void(const FString&, const FString&, bool)> ModelCallback;
				if (ModelDownloadRequests.RemoveAndCopyValue(RequestId, ModelCallback))
				{
					ModelCallback(FString(), FString(), false);
				}
				else
				{
					UE_LOG(LogTemp, Error, TEXT("No TFunction found for model download request: %s"), *RequestId);
				}
				return;
			}

			DownloadOrLoadFile(
				TextureURL,
				[RequestId, DownloadedModelPath](const FString& DownloadedTexturePath, bool bTextureSucceeded)
				{
					TFunction<void(const FString&, const FString&, bool)> ModelCallback;
					if (!ModelDownloadRequests.RemoveAndCopyValue(RequestId, ModelCallback))
					{
						UE_LOG(LogTemp, Error, TEXT("No TFunction found for model download request: %s"), *RequestId);
						return;
					}
					ModelCallback(DownloadedModelPath, bTextureSucceeded ? DownloadedTexturePath : FString(),
								  bTextureSucceeded);
				});
		});
}

UTexture2D* VantStorageManager::LoadTextureFromFile(const FString& URL)
{
	const FString FilePath = FPaths::Combine(GetBaseCacheDirectory(), GetCacheFileName(URL));
	if (!FPaths::FileExists(FilePath))
	{
		return nullptr;
	}
	TArray<uint8> FileData;
	if (!FFileHelper::LoadFileToArray(FileData, *FilePath))
	{
		return nullptr;
	}
	return CreateTextureFromImageData(FileData);
}

bool VantStorageManager::IsFileCached(const FString& FileName)
{
	return FPaths::FileExists(FPaths::Combine(GetBaseCacheDirectory(), FileName));
}

void VantStorageManager::ClearCache()
{
	const FString CacheDirectory = GetBaseCacheDirectory();
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (PlatformFile.DirectoryExists(*CacheDirectory))
	{
		PlatformFile.DeleteDirectoryRecursively(*CacheDirectory);
	}
	SweptCacheDirectory.Empty();
}

FString VantStorageManager::GetCacheDirectory()
{
	return GetBaseCacheDirectory();
}

void VantStorageManager::BatchDownloadTextures(const TArray<FString>& URLs,
											   TFunction<void(const TArray<FString>&, bool)> Callback)
{
	if (URLs.IsEmpty())
	{
		Callback(TArray<FString>(), true);
		return;
	}

	struct FBatch
	{
		TArray<FString> Paths;
		int32 Remaining = 0;
		bool bAllSucceeded = true;
		TFunction<void(const TArray<FString>&, bool)> Callback;
	};
	const TSharedRef<FBatch> Batch = MakeShared<FBatch>();
	Batch->Paths.SetNum(URLs.Num());
	// Set before the first fetch: cached files answer inside DownloadOrLoadFile.
	Batch->Remaining = URLs.Num();
	Batch->Callback = MoveTemp(Callback);

	for (int32 Index = 0; Index < URLs.Num(); ++Index)
	{
		DownloadOrLoadFile(URLs[Index],
						   [Batch, Index](const FString& Path, bool bSucceeded)
						   {
							   Batch->Paths[Index] = bSucceeded ? Path : FString();
							   Batch->bAllSucceeded = Batch->bAllSucceeded && bSucceeded;
							   if (--Batch->Remaining == 0)
							   {
								   Batch->Callback(Batch->Paths, Batch->bAllSucceeded);
							   }
						   });
	}
}

FString VantStorageManager::GetBaseCacheDirectory()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("VantoroSDK/Cache"));
}

FString VantStorageManager::GetCacheFileName(const FString& URL)
{
	// The characters are UTF-16 code units in memory; on a little-endian machine they already are the bytes hashed.
	static_assert(sizeof(TCHAR) == 2 && std::endian::native == std::endian::little);
	return FSHA1::HashBuffer(*URL, static_cast<uint64>(URL.Len()) * sizeof(TCHAR)).ToString();
}
