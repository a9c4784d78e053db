/*
 * Parametrized over DownloadCacheLimitMiB strings. Each case writes the setting into its own
 * project config and checks the byte limit that FClientSettings::Load derives. It then seeds two
 * aged 600 KiB cache files and checks which ones TrimCache keeps.
 */
#include "API/ClientSettings.h"
#include "API/TransportTestSupport.h"
#include "API/VantStorageManager.h"
#include "CacheTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>

namespace
{
constexpr int64 MiB = 1024 * 1024;
// Expected limit for settings whose byte count would exceed int64.
constexpr int64 Largest = std::numeric_limits<int64>::max();

struct FCacheLimitCase
{
	const char* Name;
	/** DownloadCacheLimitMiB as the game config writes it. */
	const char* Setting;
	int64 LimitBytes;
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const FCacheLimitCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Empty, zero and negative settings expect the 512 MiB default. 8796093022208 MiB is 2^43 MiB,
// which is 2^63 bytes, one past the int64 maximum, so that case expects Largest; one MiB less
// still fits exactly.
const FCacheLimitCase CacheLimitCases[] = {
	{"One", "1", MiB},
	{"Default", "512", 512 * MiB},
	{"Missing", "", 512 * MiB},
	{"Zero", "0", 512 * MiB},
	{"Negative", "-3", 512 * MiB},
	{"LargestWhoseBytesFit", "8796093022207", 8796093022207 * MiB},
	{"FirstWhoseBytesDoNotFit", "8796093022208", Largest},
	{"LargestInt64", "9223372036854775807", Largest},
	{"PastInt64", "99999999999999999999999", Largest},
};

class CacheLimitTest : public testing::TestWithParam<FCacheLimitCase>
{
};

TEST_P(CacheLimitTest, TheLimitInBytesNeverWrapsAndTheTrimKeepsWhatFits)
{
	const FCacheLimitCase& Case = GetParam();
	const TransportTest::FProjectScope Project(std::string("[VantoroSDK]\nDownloadCacheLimitMiB=") + Case.Setting +
											   "\n");
	EXPECT_EQ(FClientSettings::Load().DownloadCacheLimitBytes, Case.LimitBytes);

	// Two cache files of 600 KiB: both fit every limit but one MiB, which keeps the more recently used one.
	const std::filesystem::path Cache = TransportTest::ToStd(VantStorageManager::GetCacheDirectory());
	std::filesystem::create_directories(Cache);
	const std::string Older = CacheTest::CacheNameOf(u"https://cdn.example.com/older.png");
	const std::string Newer = CacheTest::CacheNameOf(u"https://cdn.example.com/newer.png");
	// Ages of two and one hours give Older the earlier write time, so it goes first when the trim
	// must drop one.
	for (const auto& [Name, Age] : {std::pair{Older, std::chrono::hours(2)}, std::pair{Newer, std::chrono::hours(1)}})
	{
		std::ofstream(Cache / Name, std::ios::binary) << std::string(600 * 1024, 'x');
		std::filesystem::last_write_time(Cache / Name, std::filesystem::file_time_type::clock::now() - Age);
	}

	VantStorageManager::TrimCache();

	// The two files total 1200 KiB. Only the 1 MiB case (1024 KiB) is below that, and there only
	// the older file goes.
	EXPECT_EQ(std::filesystem::exists(Cache / Older), Case.LimitBytes >= 1200 * 1024);
	EXPECT_TRUE(std::filesystem::exists(Cache / Newer));
}

// Names each instance by its case name, such as
// Settings/CacheLimitTest.TheLimit...NeverWraps.../Zero.
INSTANTIATE_TEST_SUITE_P(Settings, CacheLimitTest, testing::ValuesIn(CacheLimitCases),
						 [](const testing::TestParamInfo<FCacheLimitCase>& Info)
						 { return std::string(Info.param.Name); });
} // namespace
