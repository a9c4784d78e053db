#include "API/VantStorageManager.h"

#include "ClientSettings.h"
#include "DownloadRetry.h"
#include "Containers/Set.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HttpModule.h"
#include "Misc/DateTime.h"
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

/** Temporary files older than this are left over from a write that a crash or power loss cut short. */
constexpr double LeftoverAgeSeconds = 60.0 * 60.0;

bool IsHexDigits(const FString& Text, int32 Start, int32 Count)
{
	if (Start + Count > Text.Len())
	{
		return false;
	}
	for (int32 Index = Start; Index < Start + Count; ++Index)
	{
		const TCHAR Char = Text[Index];
		if (!((Char >= TEXT('0') && Char <= TEXT('9')) || (Char >= TEXT('A') && Char <= TEXT('F'))))
		{
			return false;
		}
	}
	return true;
}

bool IsDecimalDigits(const FString& Text)
{
	if (Text.IsEmpty())
	{
		return false;
	}
	for (const TCHAR Char : Text)
	{
		if (Char < TEXT('0') || Char > TEXT('9'))
		{
			return false;
		}
	}
	return true;
}

/**
 * True for a name that TemporaryFileName made, alone or with the suffix ".tmp.<process>.<counter>" of the file
 * layer's own temporary beneath it; other files in the folder may belong to someone else.
 */
bool IsOwnTemporaryFileName(const FString& Name)
{
	constexpr int32 DigestDigits = 40;
	constexpr int32 GuidDigits = 32;
	const FString Own = TEXT(".tmp");
	constexpr int32 OwnLength = DigestDigits + 1 + GuidDigits + 4;
	if (Name.Len() < OwnLength || !IsHexDigits(Name, 0, DigestDigits) || Name[DigestDigits] != TEXT('.') ||
		!IsHexDigits(Name, DigestDigits + 1, GuidDigits) ||
		!Name.Mid(DigestDigits + 1 + GuidDigits, 4).Equals(Own, ESearchCase::CaseSensitive))
	{
		return false;
	}
	if (Name.Len() == OwnLength)
	{
		return true;
	}
	TArray<FString> Suffix;
	Name.RightChop(OwnLength).ParseIntoArray(Suffix, TEXT("."), false);
	return Suffix.Num() == 4 && Suffix[0].IsEmpty() && Suffix[1] == TEXT("tmp") && IsDecimalDigits(Suffix[2]) &&
		   IsDecimalDigits(Suffix[3]);
}

/** Collects the cache's own temporary files in the cache folder that are old enough to be leftovers. */
class FLeftoverTemporaryFiles final : public IPlatformFile::FDirectoryVisitor
{
public:
	virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
	{
		const FString Path(FilenameOrDirectory);
		int32 LastSeparator = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), LastSeparator);
		// A younger one may be a write in progress, in this process or another that shares the folder.
		if (!bIsDirectory && IsOwnTemporaryFileName(Path.RightChop(LastSeparator + 1)) &&
			IFileManager::Get().GetFileAgeSeconds(*Path) > LeftoverAgeSeconds)
		{
			Files.Add(Path);
		}
		return true;
	}

	TArray<FString> Files;
};

/**
 * True when a non-empty file is cached at the path. An empty one is what a rename that reached the disk before
 * the data did leaves after a power loss; it is deleted, so that the file is downloaded again.
 */
bool TakeCachedFile(const FString& FilePath)
{
	const int64 Size = IFileManager::Get().FileSize(*FilePath);
	if (Size == 0)
	{
		FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*FilePath);
	}
	return Size > 0;
}

bool IsCachedFile(const FString& FilePath)
{
	return IFileManager::Get().FileSize(*FilePath) > 0;
}

/** Cache files handed out by this process, which a trim must leave alone: an actor may be showing one. */
TSet<FString> FilesInUse;

/** Marks a cache file as used now, for the trim's order, and as in use for the rest of the process. */
void MarkUsed(const FString& FilePath)
{
	IFileManager::Get().SetTimeStamp(*FilePath, FDateTime::UtcNow());
	FilesInUse.Add(FilePath);
}

/** The cache's own files in the cache folder, with their sizes and times of last use. */
class FCacheFiles final : public IPlatformFile::FDirectoryVisitor
{
public:
	struct FEntry
	{
		FString Path;
		FString Name;
		int64 Size = 0;
		FDateTime LastUsed;
	};

	virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
	{
		const FString Path(FilenameOrDirectory);
		int32 LastSeparator = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), LastSeparator);
		const FString Name = Path.RightChop(LastSeparator + 1);
		constexpr int32 DigestDigits = 40;
		if (!bIsDirectory && Name.Len() == DigestDigits && IsHexDigits(Name, 0, DigestDigits))
		{
			Entries.Add({Path, Name, IFileManager::Get().FileSize(*Path), IFileManager::Get().GetTimeStamp(*Path)});
		}
		return true;
	}

	TArray<FEntry> Entries;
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

/** Attempts made so far per pending download, by cache file name. */
struct FDownloadAttempts
{
	int32 Made = 0;
	uint64 Round = 0;
};
TMap<FString, FDownloadAttempts> DownloadAttempts;

/**
 * Puts the downloaded file in place. Another download of the same URL may have put it there first (another process
 * sharing the folder): a whole file is kept, anything else replaced, since not every file layer replaces on a move.
 */
bool MoveIntoPlace(IPlatformFile& PlatformFile, const FString& FilePath, const FString& TemporaryPath, int64 Size)
{
	const int64 ExistingSize = IFileManager::Get().FileSize(*FilePath);
	if (ExistingSize == Size)
	{
		PlatformFile.DeleteFile(*TemporaryPath);
		return true;
	}
	if (ExistingSize >= 0 && !PlatformFile.DeleteFile(*FilePath))
	{
		return false;
	}
	return PlatformFile.MoveFile(*FilePath, *TemporaryPath);
}
} // namespace

void VantStorageManager::FailDownload(const FString& FileName, bool bAfterFailures, int32 Attempts)
{
	TArray<TFunction<void(const FString&, bool)>> Callbacks;
	DownloadRequests.RemoveAndCopyValue(FileName, Callbacks);
	DownloadAttempts.Remove(FileName);
	if (bAfterFailures)
	{
		UE_LOG(LogTemp, Warning, TEXT("Giving up on the download of %s after %d attempts"), *FileName, Attempts);
	}
	UE_LOG(LogTemp, Error, TEXT("File download failed: %s"), *FileName);
	for (TFunction<void(const FString&, bool)>& Callback : Callbacks)
	{
		Callback(FString(), false);
	}
}

void VantStorageManager::DownloadOrLoadFile(const FString& URL, TFunction<void(const FString&, bool)> Callback)
{
	const FString CacheDirectory = GetBaseCacheDirectory();
	const FString FileName = GetCacheFileName(URL);
	const FString FilePath = FPaths::Combine(CacheDirectory, FileName);

	if (TakeCachedFile(FilePath))
	{
		MarkUsed(FilePath);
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
		// Joined from a newer round, the download is that round's: its attempt on the way counts as the first.
		FDownloadAttempts* Attempts = DownloadAttempts.Find(FileName);
		if (Attempts != nullptr && Attempts->Round != VantDownloadRetry::CurrentRound())
		{
			*Attempts = FDownloadAttempts{1, VantDownloadRetry::CurrentRound()};
		}
		return;
	}

	DownloadRequests.Add(FileName).Add(MoveTemp(Callback));
	DownloadAttempts.Add(FileName, FDownloadAttempts{1, VantDownloadRetry::CurrentRound()});
	SendDownloadRequest(URL);
}

void VantStorageManager::SendDownloadRequest(const FString& URL)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(URL);
	Request->SetVerb(TEXT("GET"));
	Request->SetHeader(TEXT("User-Agent"), TEXT("MyPlugin/1.0"));
	// A server that trickles the file would otherwise hold every later request for it on this one for ever.
	Request->SetTimeout(FClientSettings::Load().DownloadTimeoutSeconds);
	Request->OnProcessRequestComplete().BindStatic(&VantStorageManager::OnFileDownloadComplete);
	Request->ProcessRequest();
}

void VantStorageManager::OnFileDownloadComplete(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful)
{
	const FString URL = Request.IsValid() ? Request->GetURL() : FString();
	const FString FileName = GetCacheFileName(URL);

	if (!DownloadRequests.Contains(FileName))
	{
		UE_LOG(LogTemp, Error, TEXT("No TFunction found for file download: %s"), *FileName);
		return;
	}

	const VantDownloadRetry::EOutcome Outcome = VantDownloadRetry::Classify(Response, bWasSuccessful);
	const FDownloadAttempts Made = DownloadAttempts.FindRef(FileName);
	const int32 Attempts = Made.Made;
	// The callbacks keep waiting meanwhile, and later requests for the file still join them.
	if (VantDownloadRetry::RetryLater(
			Outcome, Attempts, Made.Round, [URL] { SendDownloadRequest(URL); },
			[FileName, Attempts] { FailDownload(FileName, true, Attempts); }))
	{
		DownloadAttempts.Add(FileName, FDownloadAttempts{Attempts + 1, Made.Round});
		return;
	}
	if (Outcome != VantDownloadRetry::EOutcome::Succeeded)
	{
		FailDownload(FileName, Outcome == VantDownloadRetry::EOutcome::Failed, Attempts);
		return;
	}

	TArray<TFunction<void(const FString&, bool)>> Callbacks;
	DownloadRequests.RemoveAndCopyValue(FileName, Callbacks);
	DownloadAttempts.Remove(FileName);

	// Written beside its cache name and renamed over it, so that no half-written file ever counts as cached.
	const FString CacheDirectory = GetBaseCacheDirectory();
	const FString FilePath = FPaths::Combine(CacheDirectory, FileName);
	const FString TemporaryPath = FPaths::Combine(CacheDirectory, TemporaryFileName(FileName));
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const TArray<uint8>& Content = Response->GetContent();
	if (!FFileHelper::SaveArrayToFile(Content, *TemporaryPath) ||
		!MoveIntoPlace(PlatformFile, FilePath, TemporaryPath, Content.Num()))
	{
		PlatformFile.DeleteFile(*TemporaryPath);
		UE_LOG(LogTemp, Error, TEXT("Failed to save downloaded file: %s"), *FileName);
		for (TFunction<void(const FString&, bool)>& Callback : Callbacks)
		{
			Callback(FString(), false);
		}
		return;
	}

	MarkUsed(FilePath);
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
	if (IsCachedFile(ModelPath) && IsCachedFile(TexturePath))
	{
		MarkUsed(ModelPath);
		MarkUsed(TexturePath);
		Callback(ModelPath, TexturePath, true);
		return;
	}

	const FString RequestId = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	ModelDownloadRequests.Add(RequestId, MoveTemp(Callback));
	const uint64 Round = VantDownloadRetry::CurrentRound();

	DownloadOrLoadFile(
		ModelURL,
		[RequestId, TextureURL, Round](const FString& DownloadedModelPath, bool bModelSucceeded)
		{
			// A model that arrives once the round it was asked in has ended starts no texture download: no game is
			// left to want it, and the texture's retries would count as the next round's.
			if (!bModelSucceeded || Round != VantDownloadRetry::CurrentRound())
			{
				TFunction<void(const FString&, const FString&, bool)> ModelCallback;
				if (ModelDownloadRequests.RemoveAndCopyValue(RequestId, ModelCallback))
				{
					ModelCallback(bModelSucceeded ? DownloadedModelPath : FString(), FString(), false);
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
	if (!IsCachedFile(FilePath))
	{
		return nullptr;
	}
	TArray<uint8> FileData;
	if (!FFileHelper::LoadFileToArray(FileData, *FilePath))
	{
		return nullptr;
	}
	MarkUsed(FilePath);
	return CreateTextureFromImageData(FileData);
}

bool VantStorageManager::IsFileCached(const FString& FileName)
{
	return IsCachedFile(FPaths::Combine(GetBaseCacheDirectory(), FileName));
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

void VantStorageManager::TrimCache()
{
	const FString CacheDirectory = GetBaseCacheDirectory();
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	FCacheFiles Files;
	if (!PlatformFile.DirectoryExists(*CacheDirectory) || !PlatformFile.IterateDirectory(*CacheDirectory, Files))
	{
		return;
	}
	int64 Total = 0;
	for (const FCacheFiles::FEntry& Entry : Files.Entries)
	{
		Total += FMath::Max<int64>(Entry.Size, 0);
	}
	const int64 Limit = FClientSettings::Load().DownloadCacheLimitBytes;
	if (Total <= Limit)
	{
		return;
	}
	Files.Entries.Sort([](const FCacheFiles::FEntry& A, const FCacheFiles::FEntry& B)
					   { return A.LastUsed < B.LastUsed; });
	int32 Removed = 0;
	for (const FCacheFiles::FEntry& Entry : Files.Entries)
	{
		if (Total <= Limit)
		{
			break;
		}
		if (FilesInUse.Contains(Entry.Path) || DownloadRequests.Contains(Entry.Name) ||
			!PlatformFile.DeleteFile(*Entry.Path))
		{
			continue;
		}
		Total -= FMath::Max<int64>(Entry.Size, 0);
		++Removed;
	}
	UE_LOG(LogTemp, Display, TEXT("Download cache trimmed: %d files removed, %lld bytes kept"), Removed,
		   static_cast<long long>(Total));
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
