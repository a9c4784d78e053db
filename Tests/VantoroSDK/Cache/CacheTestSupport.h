#pragma once

#include "API/TransportTestSupport.h"
#include "API/VantStorageManager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace CacheTest
{
using TransportTest::ToF;
using TransportTest::ToStd;

/** What a DownloadOrLoadFile callback received, and in which place among all the test's callbacks. */
struct FFileOutcome
{
	int32 Calls = 0;
	FString Path;
	bool bSuccess = false;
	int32 Order = -1;
};

/** The cache name computed apart from the plug-in: SHA-1 of the UTF-16 LE code units, upper-case hex. */
inline std::string CacheNameOf(const std::u16string& Url)
{
	std::string Bytes;
	for (const char16_t Unit : Url)
	{
		Bytes.push_back(static_cast<char>(Unit & 0xFF));
		Bytes.push_back(static_cast<char>(Unit >> 8));
	}
	unsigned char Digest[SHA_DIGEST_LENGTH];
	SHA1(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(), Digest);
	static const char Hex[] = "0123456789ABCDEF";
	std::string Name;
	for (const unsigned char Byte : Digest)
	{
		Name.push_back(Hex[Byte >> 4]);
		Name.push_back(Hex[Byte & 0xF]);
	}
	return Name;
}

inline std::u16string ToU16(const FString& Text)
{
	return std::u16string(*Text, static_cast<size_t>(Text.Len()));
}

/**
 * A project folder of its own, a host that delivers HTTP completions, a fake service that serves the downloads,
 * and the log. Every test waits for its downloads, since the cache's tables outlive it.
 */
class FCacheTest : public ::testing::Test
{
protected:
	FString Url(const std::string& Path) const { return ToF(Service.GetFileUrl(Path)); }

	std::filesystem::path CacheFolder() const { return ToStd(VantStorageManager::GetCacheDirectory()); }

	FString CachePathOf(const FString& InUrl) const
	{
		return ToF((CacheFolder() / CacheNameOf(ToU16(InUrl))).string());
	}

	/** Names in the cache folder; empty when there is none. */
	std::set<std::string> CacheFolderEntries() const
	{
		std::set<std::string> Names;
		std::error_code Error;
		for (const auto& Entry : std::filesystem::directory_iterator(CacheFolder(), Error))
		{
			Names.insert(Entry.path().filename().string());
		}
		return Names;
	}

	void PutInCache(const std::string& Name, const std::string& Content) const
	{
		std::filesystem::create_directories(CacheFolder());
		std::ofstream(CacheFolder() / Name, std::ios::binary) << Content;
	}

	TSharedRef<FFileOutcome> Download(const FString& InUrl)
	{
		TSharedRef<FFileOutcome> Outcome = MakeShared<FFileOutcome>();
		VantStorageManager::DownloadOrLoadFile(InUrl,
											   [this, Outcome](const FString& Path, bool bSuccess)
											   {
												   ++Outcome->Calls;
												   Outcome->Path = Path;
												   Outcome->bSuccess = bSuccess;
												   Outcome->Order = NextOrder++;
											   });
		return Outcome;
	}

	bool TickUntil(TFunctionRef<bool()> Condition) { return Host.TickUntil(Condition, 30.0); }

	/** Ticks until the server has seen Count requests on Path (it records them before answering). */
	bool WaitForRequests(const std::string& Path, int32 Count)
	{
		return TickUntil([this, &Path, Count] { return RequestsOn(Path).size() >= static_cast<size_t>(Count); });
	}

	std::vector<FRecordedHttpRequest> RequestsOn(const std::string& Path) const
	{
		std::vector<FRecordedHttpRequest> Found;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			if (Request.Path == Path)
			{
				Found.push_back(Request);
			}
		}
		return Found;
	}

	/** The LogTemp error lines, in order. */
	std::vector<std::string> Errors() const
	{
		std::vector<std::string> Lines;
		for (const FCapturedLogLine& Line : Log.GetLines())
		{
			if (Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == ELogVerbosity::Error)
			{
				Lines.push_back(ToStd(Line.Message));
			}
		}
		return Lines;
	}

	static FHttpTestResponse Ok(std::string Body) { return FHttpTestResponse::Text(200, std::move(Body)); }

	static FHttpTestResponse Late(FHttpTestResponse Response)
	{
		return FFakeAdService::Delayed(std::move(Response), std::chrono::milliseconds(300));
	}

	// Declared first, so that completions delivered while the host shuts down still find them.
	int32 NextOrder = 0;
	TransportTest::FProjectScope Project;
	// An editor world: it has no game instance, so no game-instance subsystem sends requests of its own.
	FEngineHost Host{EWorldType::Editor};
	FFakeAdService Service;
	FOutputDeviceCapture Log;
};
} // namespace CacheTest
