// The engagement store on its own: what it keeps on disk when keeping fails for a while, and what it drops past
// KeptEngagementLimitMiB.

#include "Engagement/VantEngagementStore.h"
#include "Engagement/VantKeptEngagementJson.h"
#include "Misc/ConfigCacheIni.h"
#include "Subsystem/SubsystemTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace SubsystemTest;

namespace
{
namespace fs = std::filesystem;

// Builds an ad record whose samples share the same angle and coverage text, with times counting up
// from 1000; up to 9000 samples every time has four digits, so records with equally long view ids
// and equal sample counts take the same room when kept.
FTrackAdEngagementInput Record(const FString& ViewId, int32 Samples)
{
	FTrackAdEngagementInput Result;
	Result.viewId = ViewId;
	for (int32 Index = 0; Index < Samples; ++Index)
	{
		FTrackAdEngagementDataInput Sample;
		Sample.angleView = TEXT("33.5");
		Sample.timeInMilliseconds = 1000 + Index;
		Sample.screenCoveragePercentage = TEXT("4.25");
		Result.data.Add(Sample);
	}
	return Result;
}

// The report-starting calls take a transform of the records; this one passes them on unchanged.
const auto AsTheyAre = [](const TArray<FTrackAdEngagementInput>& Records) { return Records; };

// Pads indexes below ten with one zero, so 0 to 99 give "view-00" to "view-99", each as long as
// the "view-00" the limit test measures its record size with.
std::string ViewIdOf(int64 Index)
{
	return "view-" + std::string(Index < 10 ? "0" : "") + std::to_string(Index);
}

class EngagementStoreTest : public FSubsystemTest
{
protected:
	// The folder inside the test project where the store keeps its files.
	fs::path Folder() const { return Project.PathOf("Saved/VantoroSDK/PendingEngagement"); }

	/** Every file in the kept folder, by name, with its text. */
	std::map<std::string, std::string> KeptTexts() const
	{
		std::map<std::string, std::string> Texts;
		// With no folder yet, the map stays empty and nothing counts as kept.
		if (fs::exists(Folder()))
		{
			for (const fs::directory_entry& Entry : fs::directory_iterator(Folder()))
			{
				std::ifstream File(Entry.path(), std::ios::binary);
				Texts[Entry.path().filename().string()] =
					std::string((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
			}
		}
		return Texts;
	}

	// The view id is looked for inside quotes, so it only matches a whole JSON string and "view-0"
	// would not match "view-00".
	bool IsKept(const std::string& ViewId) const
	{
		for (const auto& [Name, Text] : KeptTexts())
		{
			if (Text.find("\"" + ViewId + "\"") != std::string::npos)
			{
				return true;
			}
		}
		return false;
	}
};

TEST_F(EngagementStoreTest, AKeepThatFailedAtTheEndIsTriedAgainByTheNextAnswerEvenAFailedOne)
{
	const TSharedRef<FVantEngagementStore> Store = FVantEngagementStore::Create();
	Store->Add(Record(TEXT("view-sent"), 1));
	FTrackEngagementBatchInput Batch;
	FVantEngagementReport Report;
	// The report now holds view-sent; view-late arrives after it started, so it is still in the
	// store's buffer at End.
	ASSERT_TRUE(Store->StartReport(AsTheyAre, Batch, Report));
	Store->Add(Record(TEXT("view-late"), 1));

	// A file where the folder must be: nothing can be kept at the end.
	fs::create_directories(Folder().parent_path());
	// A plain file at the folder's path makes creating the folder, and so keeping at End, fail.
	std::ofstream(Folder()) << "in the way";
	FOutputDeviceCapture Log;
	Store->End();
	int32 NotKept = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		NotKept += Line.Verbosity == ELogVerbosity::Error &&
				   Line.Message.StartsWith(TEXT("Engagement records not kept for the next session: "));
	}
	// End must report the failure exactly once.
	ASSERT_EQ(NotKept, 1);
	// With the blocking file gone, the next keep can create the folder, yet End alone has kept
	// nothing.
	fs::remove(Folder());
	EXPECT_FALSE(IsKept("view-late"));

	// A refused report (false) must keep its own records and also retry the buffer left over from
	// the failed End, both into one file.
	Store->FinishReport(Report, false);
	EXPECT_TRUE(IsKept("view-sent")) << "the refused report's records";
	EXPECT_TRUE(IsKept("view-late"));
	EXPECT_EQ(KeptTexts().size(), 1u);
}

TEST_F(EngagementStoreTest, PastTheLimitTheOldestGoFirstThoseTakenOverBeforeTheGamesOwnWithOneWarning)
{
	WriteProjectFile("Config/DefaultGame.ini",
					 "[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\nKeptEngagementLimitMiB=1\n");
	// Unloading the game ini makes the SDK read the file just written, with its 1 MiB limit.
	GConfig->UnloadFile(GGameIni);
	fs::create_directories(Folder());
	std::ofstream(Folder() / "4294967295-0123456789abcdef0123456789abcdef.json")
		<< "{\"adEngagements\": [{\"viewId\": \"view-old\", \"data\": []}]}";

	const TSharedRef<FVantEngagementStore> Store = FVantEngagementStore::Create();
	FTrackEngagementBatchInput Batch;
	FVantEngagementReport Report;
	// The kept file is taken over as a report and refused, so it is written again by this store.
	ASSERT_TRUE(Store->StartKeptReport(AsTheyAre, Batch, Report));
	Store->FinishReport(Report, false);
	ASSERT_TRUE(IsKept("view-old"));

	constexpr int32 Records = 30;
	const int64 Size = VantKeptEngagementJson::SizeOf(Record(TEXT("view-00"), 500));
	// How many 500-sample records fit in 1 MiB after the empty file's own bytes; view-old is left
	// out, since it is dropped first.
	const int64 Fitting = (1024 * 1024 - VantKeptEngagementJson::EmptyFileSize()) / Size;
	ASSERT_LT(Fitting, Records) << "the records must not fit";
	FOutputDeviceCapture Log;
	for (int32 Index = 0; Index < Records; ++Index)
	{
		Store->Add(Record(UTF8_TO_TCHAR(ViewIdOf(Index).c_str()), 500));
	}
	// Dropping already happens as records are added, not only when they are kept.
	EXPECT_EQ(Store->GetBuffer().adEngagements.Num(), Fitting) << "in memory too";
	Store->End();

	// The count covers view-old plus this game's excess; were Fitting 20, it would read 11:
	// view-old and view-00 to view-09, leaving view-10 to view-29.
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning,
						 *FString::Printf(TEXT("%lld engagement records dropped, the oldest first, to stay within "
											   "KeptEngagementLimitMiB"),
										  static_cast<long long>(1 + Records - Fitting))),
			  1);
	int64 OnDisk = 0;
	for (const auto& [Name, Text] : KeptTexts())
	{
		OnDisk += static_cast<int64>(Text.size());
	}
	EXPECT_LE(OnDisk, 1024 * 1024);
	EXPECT_FALSE(IsKept("view-old")) << "what was taken over is older than anything of this game";
	EXPECT_FALSE(IsKept(ViewIdOf(Records - Fitting - 1))) << "the oldest of this game next";
	EXPECT_TRUE(IsKept(ViewIdOf(Records - Fitting)));
	EXPECT_TRUE(IsKept("view-29"));
}
} // namespace
