/*
 * Tests VantStorageManager's single-file cache. It covers DownloadOrLoadFile, cache-file naming by
 * digest, sharing of one GET among concurrent callers, retries and failures, temporary-file
 * cleanup, ClearCache during a pending download, orphan completions and LoadTextureFromFile. Each
 * test arranges the fake service and cache folder, starts downloads through the fixture, ticks the
 * host until callbacks land, then checks callbacks, recorded requests, folder contents and LogTemp
 * errors.
 */
#include "Cache/CacheTestSupport.h"
#include "Engine/Texture2D.h"
#include "HttpModule.h"
#include "ImageTestEncoders.h"

#include <chrono>
#include <fstream>

using namespace CacheTest;
using TransportTest::ReadFile;

namespace
{
class DownloadCacheTest : public FCacheTest
{
};

/** Exposes the completion, to deliver one that no download is waiting for. */
class FStorageWithCompletion : public VantStorageManager
{
public:
	using VantStorageManager::OnFileDownloadComplete;
};
} // namespace

// A file already under the URL's digest name answers synchronously, with no request. That holds
// for a plain URL, an empty URL and a URL with non-ASCII characters, query and fragment.
TEST_F(DownloadCacheTest, CachedFilesAnswerAtOnceUnderTheNameOfTheirUrlsDigest)
{
	struct FCase
	{
		FString Url;
		std::string Name;
	};
	const FCase Cases[] = {
		{TEXT("abc"), "9F04F41A848514162050E3D68C1A7ABB441DC2B5"},
		{TEXT(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
		// Non-ASCII characters are hashed as their UTF-16 units, not as UTF-8.
		{TEXT("https://cdn.example/b\u00E4nner \u20AC.png?q=1#Top"),
		 CacheNameOf(u"https://cdn.example/b\u00E4nner \u20AC.png?q=1#Top")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Non-empty content matters, since an empty cached file is treated as a miss.
		PutInCache(Case.Name, "cached");
		const TSharedRef<FFileOutcome> Outcome = Download(Case.Url);
		EXPECT_EQ(Outcome->Calls, 1) << "a cache hit answers before DownloadOrLoadFile returns";
		EXPECT_TRUE(Outcome->bSuccess);
		EXPECT_EQ(ToStd(Outcome->Path), (CacheFolder() / Case.Name).string());
	}
	// Confirms that the independent helper reproduces the fixed digest listed for "abc".
	EXPECT_EQ(CacheNameOf(u"abc"), Cases[0].Name);
	EXPECT_EQ(Service.GetRequestCount(), 0);
	EXPECT_EQ(ToStd(VantStorageManager::GetCacheDirectory()), Project.PathOf("Saved/VantoroSDK/Cache"));
}

// IsFileCached expects a cache file name; passing the URL itself finds nothing.
TEST_F(DownloadCacheTest, IsFileCachedTakesTheCacheFileNameNotTheUrl)
{
	const FString Cached = Url("/cached.png");
	PutInCache(CacheNameOf(ToU16(Cached)), "cached");

	EXPECT_FALSE(VantStorageManager::IsFileCached(Cached));
	EXPECT_TRUE(VantStorageManager::IsFileCached(ToF(CacheNameOf(ToU16(Cached)))));
	EXPECT_FALSE(VantStorageManager::IsFileCached(ToF(CacheNameOf(ToU16(Url("/other.png"))))));
}

TEST_F(DownloadCacheTest, ConcurrentRequestsForOneUrlShareOneGet)
{
	Service.ServeFile("/banner.png", Late(Ok("banner bytes")));
	const FString Banner = Url("/banner.png");

	// All three are started before any tick. The 300 ms delay keeps the first GET open, so the
	// other two join it.
	const TSharedRef<FFileOutcome> Outcomes[] = {Download(Banner), Download(Banner), Download(Banner)};
	ASSERT_TRUE(TickUntil([&] { return Outcomes[2]->Calls > 0; }));
	Host.TickFrames(3);

	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Outcomes[Index]->Calls, 1);
		EXPECT_TRUE(Outcomes[Index]->bSuccess);
		EXPECT_EQ(Outcomes[Index]->Path, CachePathOf(Banner));
		// Order is taken from NextOrder at callback time, so indices 0, 1, 2 show first-come
		// order.
		EXPECT_EQ(Outcomes[Index]->Order, Index) << "callbacks run in the order they asked";
	}
	const std::vector<FRecordedHttpRequest> Requests = RequestsOn("/banner.png");
	ASSERT_EQ(Requests.size(), 1u);
	EXPECT_EQ(Requests[0].Method, "GET");
	EXPECT_EQ(Requests[0].FindHeader("User-Agent"), "MyPlugin/1.0");
	// The header is checked for value and also for being sent once.
	EXPECT_EQ(Requests[0].CountHeader("User-Agent"), 1);
	EXPECT_EQ(ReadFile(ToStd(CachePathOf(Banner))), "banner bytes");
	// The download writes through a temporary name, and only the final digest-named file may
	// remain.
	EXPECT_EQ(CacheFolderEntries(), std::set<std::string>{CacheNameOf(ToU16(Banner))}) << "no temporary file stays";

	const TSharedRef<FFileOutcome> Later = Download(Banner);
	// Once saved, the file is a cache hit answered before Download returns.
	EXPECT_EQ(Later->Calls, 1);
	EXPECT_EQ(RequestsOn("/banner.png").size(), 1u);
	EXPECT_TRUE(Errors().empty());
}

// Names come from hashing the exact URL text, so a change of case gives another digest and another
// request.
TEST_F(DownloadCacheTest, UrlsThatDifferOnlyInCaseAreTwoFiles)
{
	Service.ServeFile("/Image.png", Ok("upper"));
	Service.ServeFile("/image.png", Ok("lower"));
	const TSharedRef<FFileOutcome> Upper = Download(Url("/Image.png"));
	const TSharedRef<FFileOutcome> Lower = Download(Url("/image.png"));
	ASSERT_TRUE(TickUntil([&] { return Upper->Calls > 0 && Lower->Calls > 0; }));

	EXPECT_NE(Upper->Path, Lower->Path);
	EXPECT_EQ(ReadFile(ToStd(Upper->Path)), "upper");
	EXPECT_EQ(ReadFile(ToStd(Lower->Path)), "lower");
	EXPECT_EQ(Service.GetRequestCount(), 2);
}

// Both callers share one download and fail together. Transient failures are tried five times in
// all; 404 and 302 are tried once. A later download after the failure requests the file anew and
// caches it.
TEST_F(DownloadCacheTest, FailedAnswersLeaveNoFileAndAreFetchedAgainNextTime)
{
	struct FCase
	{
		std::string Path;
		FHttpTestResponse Response;
		/** Asked again a few times, as what failed on the way may succeed later; a refusal is not. */
		size_t Attempts;
	};
	// Matches the count in the expected give-up warning.
	constexpr size_t AllAttempts = 5;
	const FCase Cases[] = {
		{"/dropped", FFakeAdService::DroppedConnection(), AllAttempts},
		{"/empty", Ok(""), AllAttempts},
		{"/not-found", FFakeAdService::Status(404, "<html><body>Not Found</body></html>"), 1},
		{"/server-error", FFakeAdService::Status(500, "Internal Server Error"), AllAttempts},
		{"/moved", FFakeAdService::Status(302, "Moved"), 1},
		{"/reset", FFakeAdService::ResetMidBody(std::string(64 * 1024, 'x')), AllAttempts},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		Log.Clear();
		Service.ServeFile(Case.Path, Case.Response);
		const FString FileUrl = Url(Case.Path);
		const TSharedRef<FFileOutcome> First = Download(FileUrl);
		const TSharedRef<FFileOutcome> Second = Download(FileUrl);
		ASSERT_TRUE(TickUntil([&] { return Second->Calls > 0; }));

		for (const TSharedRef<FFileOutcome>& Outcome : {First, Second})
		{
			EXPECT_EQ(Outcome->Calls, 1);
			EXPECT_FALSE(Outcome->bSuccess);
			EXPECT_TRUE(Outcome->Path.IsEmpty());
		}
		// Two callbacks failed, but the shared download logs a single error line.
		EXPECT_EQ(Errors(), std::vector<std::string>{"File download failed: " + CacheNameOf(ToU16(FileUrl))});
		EXPECT_EQ(RequestsOn(Case.Path).size(), Case.Attempts);
		// The give-up warning appears only for failures that were retried.
		EXPECT_EQ(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning,
							   *ToF("Giving up on the download of " + CacheNameOf(ToU16(FileUrl)) + " after 5 attempts")),
				  Case.Attempts > 1);
		EXPECT_TRUE(CacheFolderEntries().empty());

		Service.ServeFile(Case.Path, Ok("good bytes"));
		const TSharedRef<FFileOutcome> Retry = Download(FileUrl);
		ASSERT_TRUE(TickUntil([&] { return Retry->Calls > 0; }));
		EXPECT_TRUE(Retry->bSuccess);
		EXPECT_EQ(ReadFile(ToStd(Retry->Path)), "good bytes");
		EXPECT_EQ(RequestsOn(Case.Path).size(), Case.Attempts + 1);
		// Empties the cache so the next case's empty-folder check starts clean.
		VantStorageManager::ClearCache();
	}
}

// Two 503s are answered, then a second caller joins during the wait for the third attempt, which
// succeeds. That gives three requests, two successes and no error line.
TEST_F(DownloadCacheTest, ADownloadThatFailsTwiceIsAskedAgainAndSucceeds)
{
	Service.ServeFile("/flaky.png", FFakeAdService::Status(503, "busy"));
	const FString FileUrl = Url("/flaky.png");
	const TSharedRef<FFileOutcome> First = Download(FileUrl);
	ASSERT_TRUE(WaitForRequests("/flaky.png", 2));
	// A request for the file while it waits for its next attempt joins it.
	const TSharedRef<FFileOutcome> Joined = Download(FileUrl);
	Service.ServeFile("/flaky.png", Ok("at last"));
	ASSERT_TRUE(TickUntil([&] { return Joined->Calls > 0; }));

	for (const TSharedRef<FFileOutcome>& Outcome : {First, Joined})
	{
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_TRUE(Outcome->bSuccess);
		EXPECT_EQ(ReadFile(ToStd(Outcome->Path)), "at last");
	}
	EXPECT_EQ(RequestsOn("/flaky.png").size(), 3u);
	EXPECT_TRUE(Errors().empty());
}

// The body is read to its end without a Content-Length header.
TEST_F(DownloadCacheTest, AChunkedAnswerWithoutContentLengthIsSaved)
{
	FHttpTestResponse Chunked = Ok("chunked bytes");
	Chunked.bChunked = true;
	Service.ServeFile("/chunked.png", Chunked);
	const TSharedRef<FFileOutcome> Outcome = Download(Url("/chunked.png"));
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(ReadFile(ToStd(Outcome->Path)), "chunked bytes");
	EXPECT_EQ(RequestsOn("/chunked.png").size(), 1u);
}

// Another writer places a file at the final name while the GET is open. A file the same size as
// the download is kept, while a different size is replaced.
TEST_F(DownloadCacheTest, AFileAnotherDownloadPutInPlaceFirstIsKeptWhenWhole)
{
	struct FCase
	{
		std::string Path;
		std::string Existing;
		std::string Expected;
	};
	const FCase Cases[] = {
		{"/whole.png", "same size", "same size"},
		{"/partial.png", "part", "downloaded"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		// In the whole case the existing and served bodies, "same size" and "new bytes", are both
		// 9 bytes. In the partial case "part" is 4 bytes against 10 for "downloaded".
		Service.ServeFile(Case.Path, Late(Ok(Case.Expected == Case.Existing ? "new bytes" : Case.Expected)));
		const FString FileUrl = Url(Case.Path);
		const TSharedRef<FFileOutcome> Outcome = Download(FileUrl);
		ASSERT_TRUE(WaitForRequests(Case.Path, 1));
		PutInCache(CacheNameOf(ToU16(FileUrl)), Case.Existing);
		ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));

		EXPECT_TRUE(Outcome->bSuccess);
		EXPECT_EQ(ReadFile(ToStd(Outcome->Path)), Case.Expected);
		EXPECT_EQ(CacheFolderEntries().count(CacheNameOf(ToU16(FileUrl))), 1u);
		EXPECT_TRUE(Errors().empty());
	}
	// One final file per case and no leftover temporary file.
	EXPECT_EQ(CacheFolderEntries().size(), 2u) << "no temporary file stays";
}

// A plain file where the SDK folder belongs blocks creating the cache directory. The download then
// fails synchronously and logs the cache path.
TEST_F(DownloadCacheTest, ACacheFolderThatCannotBeMadeFailsAtOnceWithoutARequest)
{
	std::filesystem::create_directories(Project.PathOf("Saved"));
	std::ofstream(Project.PathOf("Saved/VantoroSDK")) << "a file where the folder belongs";
	Service.ServeFile("/banner.png", Ok("banner bytes"));

	const TSharedRef<FFileOutcome> Outcome = Download(Url("/banner.png"));
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bSuccess);
	EXPECT_TRUE(Outcome->Path.IsEmpty());
	EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to create cache directory: " +
												 Project.PathOf("Saved/VantoroSDK/Cache")});
	// Extra frames show that no request is sent later either.
	Host.TickFrames(5);
	EXPECT_EQ(Service.GetRequestCount(), 0);
}

// Removing the folder mid-download and blocking it with a file makes the save fail. Both waiting
// callbacks fail, one error is logged, and no partial file stays.
TEST_F(DownloadCacheTest, ABodyThatCannotBeSavedFailsEveryWaitingCallbackAndLeavesNothing)
{
	Service.ServeFile("/banner.png", Late(Ok("banner bytes")));
	const FString Banner = Url("/banner.png");
	const TSharedRef<FFileOutcome> First = Download(Banner);
	const TSharedRef<FFileOutcome> Second = Download(Banner);
	ASSERT_TRUE(WaitForRequests("/banner.png", 1));

	// The folder goes away while the answer is on its way, and a file blocks making it again.
	VantStorageManager::ClearCache();
	std::filesystem::remove_all(Project.PathOf("Saved/VantoroSDK"));
	std::ofstream(Project.PathOf("Saved/VantoroSDK")) << "blocker";
	ASSERT_TRUE(TickUntil([&] { return Second->Calls > 0; }));

	EXPECT_FALSE(First->bSuccess);
	EXPECT_FALSE(Second->bSuccess);
	EXPECT_TRUE(Second->Path.IsEmpty());
	EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to save downloaded file: " + CacheNameOf(ToU16(Banner))});
	std::set<std::string> Saved;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Project.PathOf("Saved")))
	{
		Saved.insert(Entry.path().filename().string());
	}
	// Only the blocking file exists under Saved, so nothing of the download was written.
	EXPECT_EQ(Saved, std::set<std::string>{"VantoroSDK"});
}

// ClearCache removes the folder at once, but a download already on the wire still completes and is
// saved. Files saved before the clear are no longer hits and are fetched again.
TEST_F(DownloadCacheTest, ClearCacheLetsAPendingDownloadFinishAndForgetsEverythingCached)
{
	Service.ServeFile("/cached.png", Ok("cached bytes"));
	Service.ServeFile("/pending.png", Late(Ok("pending bytes")));
	const FString Cached = Url("/cached.png");
	const FString Pending = Url("/pending.png");
	const TSharedRef<FFileOutcome> CachedOutcome = Download(Cached);
	ASSERT_TRUE(TickUntil([&] { return CachedOutcome->Calls > 0; }));

	const TSharedRef<FFileOutcome> PendingOutcome = Download(Pending);
	ASSERT_TRUE(WaitForRequests("/pending.png", 1));
	VantStorageManager::ClearCache();
	EXPECT_FALSE(std::filesystem::exists(CacheFolder()));
	EXPECT_EQ(PendingOutcome->Calls, 0);

	ASSERT_TRUE(TickUntil([&] { return PendingOutcome->Calls > 0; }));
	EXPECT_TRUE(PendingOutcome->bSuccess);
	EXPECT_EQ(ReadFile(ToStd(PendingOutcome->Path)), "pending bytes");
	EXPECT_FALSE(VantStorageManager::IsFileCached(ToF(CacheNameOf(ToU16(Cached)))));

	VantStorageManager::ClearCache();
	const TSharedRef<FFileOutcome> Again = Download(Cached);
	// A cleared file is fetched, so the callback waits for the network instead of running at once.
	EXPECT_EQ(Again->Calls, 0) << "a cleared file is not answered from the cache";
	ASSERT_TRUE(TickUntil([&] { return Again->Calls > 0; }));
	EXPECT_TRUE(Again->bSuccess);
	EXPECT_EQ(RequestsOn("/cached.png").size(), 2u);
	EXPECT_TRUE(Errors().empty());
}

// Preparing the folder for a download deletes only files older than the test's two hours whose
// names are a digest, a dot, 32 upper-case hex digits and .tmp, with or without a further suffix
// such as .tmp.4242.7. A fresh file of that pattern, lower-case hex, other names, a .bak suffix
// and a directory named Folder.tmp all stay.
TEST_F(DownloadCacheTest, OnlyTheCachesOwnOldTemporaryFilesAreSweptWhenTheFolderIsNextPrepared)
{
	const std::string Kept = CacheNameOf(u"kept");
	const std::string Own = Kept + ".0123456789ABCDEF0123456789ABCDEF.tmp";
	const auto Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
	struct FEntry
	{
		std::string Name;
		bool bOld;
		bool bSwept;
	};
	const FEntry Entries[] = {
		{Kept, true, false},
		{Own, true, true},
		{Own + ".tmp.4242.7", true, true},
		// A write in progress, maybe in another process that shares the folder.
		{Kept + ".FEDCBA9876543210FEDCBA9876543210.tmp", false, false},
		// Temporary files of others.
		{"notes.tmp", true, false},
		{Kept + ".tmp.4242.7", true, false},
		{Kept + ".0123456789abcdef0123456789abcdef.tmp", true, false},
		{Own + ".bak", true, false},
	};
	std::set<std::string> Expected = {"Folder.tmp"};
	for (const FEntry& Entry : Entries)
	{
		PutInCache(Entry.Name, "half");
		if (Entry.bOld)
		{
			std::filesystem::last_write_time(CacheFolder() / Entry.Name, Old);
		}
		if (!Entry.bSwept)
		{
			Expected.insert(Entry.Name);
		}
	}
	std::filesystem::create_directories(CacheFolder() / "Folder.tmp");
	Service.ServeFile("/banner.png", Ok("banner bytes"));

	const TSharedRef<FFileOutcome> Outcome = Download(Url("/banner.png"));
	// Checked before any tick, which shows the sweep runs synchronously inside the Download call.
	EXPECT_EQ(CacheFolderEntries(), Expected);
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	Expected.insert(CacheNameOf(ToU16(Url("/banner.png"))));
	EXPECT_EQ(CacheFolderEntries(), Expected);
}

// A zero-length file under the digest name is neither reported cached nor answered from the cache.
// It is downloaded again and overwritten.
TEST_F(DownloadCacheTest, AnEmptyCachedFileIsAMissAndIsDownloadedAgain)
{
	// What a rename that reached the disk before its data leaves after a power loss.
	const FString Banner = Url("/banner.png");
	PutInCache(CacheNameOf(ToU16(Banner)), "");
	Service.ServeFile("/banner.png", Ok("banner bytes"));
	EXPECT_FALSE(VantStorageManager::IsFileCached(ToF(CacheNameOf(ToU16(Banner)))));

	const TSharedRef<FFileOutcome> Outcome = Download(Banner);
	EXPECT_EQ(Outcome->Calls, 0) << "an empty file is no cache hit";
	ASSERT_TRUE(TickUntil([&] { return Outcome->Calls > 0; }));
	EXPECT_TRUE(Outcome->bSuccess);
	EXPECT_EQ(ReadFile(ToStd(Outcome->Path)), "banner bytes");
	EXPECT_EQ(RequestsOn("/banner.png").size(), 1u);
	EXPECT_TRUE(Errors().empty());
}

// A completion for a URL nobody waits for only logs an error with the URL's digest. It does not
// create the cache folder.
TEST_F(DownloadCacheTest, ACompletionNoDownloadWaitsForIsDropped)
{
	const FString Orphan = Url("/orphan.png");
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Orphan);
	// The null response and false flag make this a failed completion.
	FStorageWithCompletion::OnFileDownloadComplete(Request, nullptr, false);

	EXPECT_EQ(Errors(),
			  std::vector<std::string>{"No TFunction found for file download: " + CacheNameOf(ToU16(Orphan))});
	EXPECT_FALSE(std::filesystem::exists(CacheFolder()));
}

// LoadTextureFromFile takes the URL, looks up its cached file and decodes it. A missing file gives
// null without an error. Non-image content gives null and logs "Unrecognized image format.". No
// call makes a request.
TEST_F(DownloadCacheTest, LoadTextureFromFileDecodesOnlyCachedImages)
{
	const TArray<uint8> Png = ImageTest::EncodePng(ImageTest::FRgbaImage::Gradient(3, 2));
	const FString Image = Url("/image");
	const FString Page = Url("/page.png");
	PutInCache(CacheNameOf(ToU16(Image)), std::string(reinterpret_cast<const char*>(Png.GetData()), Png.Num()));
	PutInCache(CacheNameOf(ToU16(Page)), "<html><body>Not Found</body></html>");

	UTexture2D* Texture = VantStorageManager::LoadTextureFromFile(Image);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 3);
	EXPECT_EQ(Texture->GetSizeY(), 2);
	EXPECT_TRUE(Errors().empty());

	EXPECT_EQ(VantStorageManager::LoadTextureFromFile(Url("/missing.png")), nullptr);
	EXPECT_TRUE(Errors().empty()) << "a missing file is no decoding failure";
	EXPECT_EQ(VantStorageManager::LoadTextureFromFile(Page), nullptr);
	EXPECT_EQ(Errors(), std::vector<std::string>{"Unrecognized image format."});
	EXPECT_EQ(Service.GetRequestCount(), 0);
}
