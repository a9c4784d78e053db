// A download-cache hit, from the URL to the callback, beside its floor: one SHA-1 of the URL and one existence test.
#include "API/VantStorageManager.h"
#include "Misc/Paths.h"

#include <benchmark/benchmark.h>

#include <openssl/sha.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The one URL every case uses. The fixture names the cached file after this URL's digest.
const TCHAR* const Url =
	TEXT("https://cdn.vantoro.example/creatives/3f2a9c1e/banner-1920x1080.png?campaign=8841&placement=lobby-wall");

/** A project folder with the URL's file in its cache, for the whole run. */
struct FCachedProject
{
	// Makes a unique temporary folder and points the project directory at it, with a trailing
	// slash. It then creates the storage manager's cache folder beneath it and writes a small file
	// there, named as computed below.
	FCachedProject()
	{
		std::string Template = (std::filesystem::temp_directory_path() / "CacheBenchmarksXXXXXX").string();
		// mkdtemp rewrites the trailing XXXXXX in place, so the template has to be a writable
		// buffer.
		Folder = mkdtemp(Template.data());
		FPaths::SetProjectDir(FString(UTF8_TO_TCHAR((Folder.string() + "/").c_str())));
		const std::string CacheFolder(TCHAR_TO_UTF8(*VantStorageManager::GetCacheDirectory()));
		std::filesystem::create_directories(CacheFolder);
		// Building a std::u16string from the TCHAR literal compiles only where TCHAR is char16_t.
		std::u16string Units(Url);
		unsigned char Digest[SHA_DIGEST_LENGTH];
		// The digest covers the UTF-16 code units' raw bytes, two per unit in memory order, not a
		// UTF-8 encoding of the URL.
		SHA1(reinterpret_cast<const unsigned char*>(Units.data()), Units.size() * 2, Digest);
		static const char Hex[] = "0123456789ABCDEF";
		std::string Name;
		for (const unsigned char Byte : Digest)
		{
			// Each byte becomes two upper-case hex digits, for example 0x3A gives 3A, so the
			// 20-byte digest yields a 40-character name.
			Name += {Hex[Byte >> 4], Hex[Byte & 0xF]};
		}
		CachedFile = CacheFolder + "/" + Name;
		std::ofstream(CachedFile, std::ios::binary) << "cached image bytes";
	}
	// Runs when the static instance is destroyed at program exit and removes the folder along with
	// the cached file.
	~FCachedProject() { std::filesystem::remove_all(Folder); }

	std::filesystem::path Folder;
	std::string CachedFile;
};

const FCachedProject& Project()
{
	static const FCachedProject Instance;
	return Instance;
}

void BM_CacheHitUrlToCallback(benchmark::State& State)
{
	// Called only for its side effect: the first call creates the folder and the cached file
	// before the timed loop starts.
	Project();
	const FString CachedUrl(Url);
	int64 Hits = 0;
	for (auto _ : State)
	{
		VantStorageManager::DownloadOrLoadFile(CachedUrl,
											   [&Hits](const FString& Path, bool bSuccess)
											   {
												   benchmark::DoNotOptimize(Path.Len());
												   Hits += bSuccess ? 1 : 0;
											   });
	}
	// Counts on the callback running, with success, inside every DownloadOrLoadFile call. A miss,
	// or a callback that runs later, leaves Hits short and marks the run as errored.
	if (Hits != State.iterations())
	{
		State.SkipWithError("the cached file was not found");
	}
}
BENCHMARK(BM_CacheHitUrlToCallback);

void BM_DigestAndStatFloor(benchmark::State& State)
{
	const std::string& CachedFile = Project().CachedFile;
	const std::u16string Units(Url);
	for (auto _ : State)
	{
		unsigned char Digest[SHA_DIGEST_LENGTH];
		SHA1(reinterpret_cast<const unsigned char*>(Units.data()), Units.size() * 2, Digest);
		struct stat Status;
		// The stat result goes through DoNotOptimize so that the call is kept.
		benchmark::DoNotOptimize(stat(CachedFile.c_str(), &Status));
		benchmark::DoNotOptimize(Digest);
	}
}
BENCHMARK(BM_DigestAndStatFloor);
} // namespace
