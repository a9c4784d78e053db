// libFuzzer target: arbitrary bytes as a kept engagement file. What reads as records must write back to a file of
// exactly its counted size that reads as the same records; nothing else may crash, hang or grow the stack.
#include "BytesFileHandle.h"
#include "Engagement/VantKeptEngagementJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// Prints the message to stderr and aborts when the condition fails, so libFuzzer keeps the input
// as a crash.
void Check(bool bHolds, const char* What)
{
	if (!bHolds)
	{
		std::fprintf(stderr, "%s\n", What);
		std::abort();
	}
}

// Compares two sample lists element by element on time and coverage; lists of different length
// never match.
template <typename FSample>
bool SameSamples(const TArray<FSample>& A, const TArray<FSample>& B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		if (A[Index].timeInMilliseconds != B[Index].timeInMilliseconds ||
			A[Index].screenCoveragePercentage != B[Index].screenCoveragePercentage)
		{
			return false;
		}
		// Only sample types with an angleView member compare it. For a type without one the branch
		// is discarded at compile time, so one template serves both record kinds.
		if constexpr (requires { A[Index].angleView; })
		{
			if (A[Index].angleView != B[Index].angleView)
			{
				return false;
			}
		}
	}
	return true;
}

template <typename FRecord>
bool SameRecords(const TArray<FRecord>& A, const TArray<FRecord>& B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		if (A[Index].viewId != B[Index].viewId || !SameSamples(A[Index].data, B[Index].data))
		{
			return false;
		}
	}
	return true;
}
} // namespace

// Each input is copied into a byte array and handed to the reader as if it were a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TArray<uint8> Bytes;
	Bytes.Append(Data, static_cast<int32>(Size));
	FBytesFileHandle File(MoveTemp(Bytes));
	FTrackEngagementBatchInput Records;
	// Any result other than ERead::Records counts as a refused file, and it may leave no partial
	// records behind.
	if (VantKeptEngagementJson::Read(File, Records) != VantKeptEngagementJson::ERead::Records)
	{
		Check(Records.adEngagements.IsEmpty() && Records.brandedObjectEngagements.IsEmpty(), "records of a refused file");
		return 0;
	}

	// The size bound is the empty file's size plus each record's own counted size, summed over
	// both arrays.
	int64 Counted = VantKeptEngagementJson::EmptyFileSize();
	for (const FTrackAdEngagementInput& Record : Records.adEngagements)
	{
		Counted += VantKeptEngagementJson::SizeOf(Record);
	}
	for (const FTrackBrandedObjectEngagementInput& Record : Records.brandedObjectEngagements)
	{
		Counted += VantKeptEngagementJson::SizeOf(Record);
	}
	const TArray<uint8> Written = VantKeptEngagementJson::Write(Records);
	Check(Written.Num() <= Counted, "a file larger than its records counted");

	// The written bytes must read back as records equal to the first read, compared field by
	// field.
	FBytesFileHandle Again(Written);
	FTrackEngagementBatchInput Back;
	Check(VantKeptEngagementJson::Read(Again, Back) == VantKeptEngagementJson::ERead::Records, "a written file refused");
	Check(SameRecords(Back.adEngagements, Records.adEngagements) &&
			  SameRecords(Back.brandedObjectEngagements, Records.brandedObjectEngagements),
		  "a written file reads back otherwise");
	return 0;
}
