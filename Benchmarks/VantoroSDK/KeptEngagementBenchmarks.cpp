// Reading a kept engagement file at the default limit, in place against the text-then-tree-then-structures way, in
// peak memory over the file's size; and settling a report of many records.

#include "Engagement/VantEngagementStore.h"
#include "Engagement/VantKeptEngagementJson.h"
#include "HAL/PlatformFileManager.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"
#include "PeakMemory.h"
#include "Templates/UniquePtr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// 16 × 1024 × 1024 = 16,777,216 bytes, the size the generated kept file grows to.
constexpr int64 FileBytes = 16ll * 1024 * 1024;

/** A kept file of about FileBytes: records of a banner seen for a while, as a game keeps them. */
const std::string& KeptFile()
{
	// Builds the records once, writes them to a fixed name in the temporary directory and returns
	// the path. Every later call reuses that file.
	static const std::string Path = []
	{
		FTrackEngagementBatchInput Records;
		// Starts from the size of a file with no records and adds each record's serialized size.
		// The loop therefore stops after the first record that brings the estimate to FileBytes or
		// more.
		int64 Size = VantKeptEngagementJson::EmptyFileSize();
		for (int32 View = 0; Size < FileBytes; ++View)
		{
			FTrackAdEngagementInput Record;
			// %012d zero-pads the view number to twelve digits, for example 42 becomes
			// 000000000042, so every id has the same length.
			Record.viewId = FString::Printf(TEXT("3f2c9a1e-77b4-4c0e-9d1a-%012d"), View);
			// Forty samples per record, at 250 ms steps from 0 to 9750.
			for (int32 Sample = 0; Sample < 40; ++Sample)
			{
				FTrackAdEngagementDataInput Data;
				Data.angleView = TEXT("37.418");
				Data.timeInMilliseconds = 250 * Sample;
				Data.screenCoveragePercentage = TEXT("4.271");
				Record.data.Add(Data);
			}
			Size += VantKeptEngagementJson::SizeOf(Record);
			Records.adEngagements.Add(Record);
		}
		const TArray<uint8> Bytes = VantKeptEngagementJson::Write(Records);
		const std::string Name = (std::filesystem::temp_directory_path() / "KeptEngagementBenchmark.json").string();
		std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
		return Name;
	}();
	return Path;
}

/** The highest peak of resident memory of a read above what was resident before it. */
template <typename FRead>
void MeasurePeak(benchmark::State& State, FRead Read)
{
	const FString Path = UTF8_TO_TCHAR(KeptFile().c_str());
	int64 Peak = 0;
	for (auto _ : State)
	{
		// Keeps the largest peak over the iterations, because one pass may allocate more than
		// another.
		Peak = std::max(Peak, PeakAbove(
								  [&Path, &Read]
								  {
									  // Declared inside the measured lambda so that the decoded
									  // records count toward the peak and are freed before it
									  // returns.
									  FTrackEngagementBatchInput Records;
									  benchmark::DoNotOptimize(Read(Path, Records));
								  }));
	}
	State.counters["PeakBytes"] = static_cast<double>(Peak);
	// Divides by the file's size on disk. For example, a 32 MiB peak over a 16 MiB file gives 2.0.
	State.counters["PeakPerFileByte"] = static_cast<double>(Peak) / static_cast<double>(std::filesystem::file_size(KeptFile()));
}

void BM_ReadKeptFileInPlace(benchmark::State& State)
{
	MeasurePeak(State,
				[](const FString& Path, FTrackEngagementBatchInput& Records)
				{
					const TUniquePtr<IFileHandle> File(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*Path));
					// Success needs an open handle and a Read result of Records. A null handle
					// short-circuits before it is dereferenced.
					return File && VantKeptEngagementJson::Read(*File, Records) == VantKeptEngagementJson::ERead::Records;
				});
}
// A fixed three iterations, because each one reads the whole 16 MiB file.
BENCHMARK(BM_ReadKeptFileInPlace)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadKeptFileAsTextThenTree(benchmark::State& State)
{
	MeasurePeak(State,
				[](const FString& Path, FTrackEngagementBatchInput& Records)
				{
					FString Text;
					TSharedPtr<FJsonObject> Object;
					// The text, the tree and the structures are all in memory at once. The &&
					// chain stops at the first failing step, so a missing file or a failed parse
					// returns false without converting.
					return FFileHelper::LoadFileToString(Text, *Path) &&
						   FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) && Object.IsValid() &&
						   FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &Records);
				});
}
BENCHMARK(BM_ReadKeptFileAsTextThenTree)->Unit(benchmark::kMillisecond)->Iterations(3);

/** A report of Records ad records answered: every record settled once. */
void BM_SettleReport(benchmark::State& State)
{
	// Handed to StartReport, it returns the records it is given unchanged.
	const auto AsTheyAre = [](const TArray<FTrackAdEngagementInput>& Records) { return Records; };
	FTrackAdEngagementInput Record;
	// Every added record carries this one default data entry.
	Record.data.AddDefaulted();
	for (auto _ : State)
	{
		// Filling the store and starting the report are untimed, so only FinishReport with true is
		// measured.
		State.PauseTiming();
		const TSharedRef<FVantEngagementStore> Store = FVantEngagementStore::Create();
		for (int64 Index = 0; Index < State.range(0); ++Index)
		{
			// The same Record is reused with a new id for each index, view-0 through view-2999 for
			// the smaller argument.
			Record.viewId = FString::Printf(TEXT("view-%lld"), static_cast<long long>(Index));
			Store->Add(Record);
		}
		FTrackEngagementBatchInput Batch;
		FVantEngagementReport Report;
		Store->StartReport(AsTheyAre, Batch, Report);
		State.ResumeTiming();
		Store->FinishReport(Report, true);
	}
}
// 3,000 and 30,000 records, a tenfold step that shows how settling scales with report size.
BENCHMARK(BM_SettleReport)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
} // namespace
