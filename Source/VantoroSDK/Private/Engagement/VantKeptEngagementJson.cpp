/*
 * Writes an engagement batch as compact JSON and parses it back with no value tree in between. The
 * templated writers WriteBatch, WriteRecord and WriteSample drive one rapidjson::Writer over
 * either a byte-counting stream or a byte array. Because both use the same code, the sizes
 * reported by SizeOf and EmptyFileSize match the bytes that Write produces. Reading pulls the file
 * through a fixed buffer into a SAX handler, which follows its position with a stack of states and
 * appends records straight into the output batch. A failed read or an unexpected shape leaves the
 * output empty.
 */
#include "VantKeptEngagementJson.h"

#include "GenericPlatform/GenericPlatformFile.h"

// The same definition as the answer reader's, so that both may share a unity batch.
#define RAPIDJSON_ASSERT(Expression) static_cast<void>(0)
THIRD_PARTY_INCLUDES_START
#include <rapidjson/reader.h>
#include <rapidjson/writer.h>
THIRD_PARTY_INCLUDES_END

#include <cmath>
#include <limits>
#include <string_view>

namespace
{
/** Counts what a writer puts, for the size of a record without its text. */
struct FCountingStream
{
	using Ch = char;
	int64 Count = 0;
	// Each character the writer emits adds one, so Count ends as the exact length of the text.
	void Put(Ch) { ++Count; }
	void Flush() {}
};

struct FByteStream
{
	using Ch = char;
	TArray<uint8>& Bytes;
	void Put(Ch Byte) { Bytes.Add(static_cast<uint8>(Byte)); }
	void Flush() {}
};

template <typename FWriter>
void WriteKey(FWriter& Writer, const char* Key)
{
	Writer.Key(Key, static_cast<rapidjson::SizeType>(std::char_traits<char>::length(Key)));
}

template <typename FWriter>
void WriteText(FWriter& Writer, const FString& Text)
{
	const FTCHARToUTF8 Utf8(*Text);
	Writer.String(Utf8.Get(), static_cast<rapidjson::SizeType>(Utf8.Length()));
}

template <typename FWriter>
void WriteSample(FWriter& Writer, const FTrackAdEngagementDataInput& Sample)
{
	Writer.StartObject();
	WriteKey(Writer, "angleView");
	WriteText(Writer, Sample.angleView);
	WriteKey(Writer, "timeInMilliseconds");
	Writer.Int(Sample.timeInMilliseconds);
	WriteKey(Writer, "screenCoveragePercentage");
	WriteText(Writer, Sample.screenCoveragePercentage);
	Writer.EndObject();
}

template <typename FWriter>
void WriteSample(FWriter& Writer, const FTrackBrandedObjectEngagementDataInput& Sample)
{
	Writer.StartObject();
	WriteKey(Writer, "timeInMilliseconds");
	Writer.Int(Sample.timeInMilliseconds);
	WriteKey(Writer, "screenCoveragePercentage");
	WriteText(Writer, Sample.screenCoveragePercentage);
	Writer.EndObject();
}

template <typename FWriter, typename FRecord>
void WriteRecord(FWriter& Writer, const FRecord& Record)
{
	Writer.StartObject();
	WriteKey(Writer, "viewId");
	WriteText(Writer, Record.viewId);
	WriteKey(Writer, "data");
	Writer.StartArray();
	for (const auto& Sample : Record.data)
	{
		WriteSample(Writer, Sample);
	}
	Writer.EndArray();
	Writer.EndObject();
}

template <typename FStream>
void WriteBatch(FStream& Stream, const FTrackEngagementBatchInput& Records)
{
	rapidjson::Writer<FStream> Writer(Stream);
	Writer.StartObject();
	WriteKey(Writer, "adEngagements");
	Writer.StartArray();
	for (const FTrackAdEngagementInput& Record : Records.adEngagements)
	{
		WriteRecord(Writer, Record);
	}
	Writer.EndArray();
	WriteKey(Writer, "brandedObjectEngagements");
	Writer.StartArray();
	for (const FTrackBrandedObjectEngagementInput& Record : Records.brandedObjectEngagements)
	{
		WriteRecord(Writer, Record);
	}
	Writer.EndArray();
	Writer.EndObject();
}

template <typename FRecord>
int64 RecordSize(const FRecord& Record)
{
	FCountingStream Stream;
	rapidjson::Writer<FCountingStream> Writer(Stream);
	WriteRecord(Writer, Record);
	// The extra byte stands for the comma that separates a record from the one before it. The
	// first record has no comma, so the sum overestimates by one: records of 10 and 12 bytes make
	// a file of EmptyFileSize + 23, against a sum of 11 + 13 = 24.
	return Stream.Count + 1;
}

/** The reader's input: the file in chunks, so that it is never held whole. */
class FFileStream
{
public:
	using Ch = char;

	// Remaining starts at the file's size, and a negative size marks failure. The first chunk is
	// filled here so that Peek works before any Take.
	explicit FFileStream(IFileHandle& InFile) : File(InFile), Remaining(InFile.Size())
	{
		bFailed = Remaining < 0;
		Fill();
	}

	// At the end of the input this returns '\0', which rapidjson reads as the end of the text.
	Ch Peek() const { return Current < End ? *Current : '\0'; }

	Ch Take()
	{
		if (Current == End)
		{
			return '\0';
		}
		const Ch Taken = *Current++;
		++Count;
		// The buffer is refilled as soon as its last byte is taken, so Current equals End only
		// when the file is exhausted or a read has failed.
		if (Current == End)
		{
			Fill();
		}
		return Taken;
	}

	// This is the count of bytes taken across all chunks, not the position within the buffer.
	size_t Tell() const { return Count; }

	// Output is for in-place parsing only, which reads no file.
	Ch* PutBegin() { return nullptr; }
	void Put(Ch) {}
	void Flush() {}
	size_t PutEnd(Ch*) { return 0; }

	bool HasFailed() const { return bFailed; }

private:
	void Fill()
	{
		// Each chunk is at most the buffer's 65536 bytes. For example, a file of 100000 bytes is
		// read as 65536 bytes and then 34464.
		const int64 Chunk = FMath::Clamp<int64>(Remaining, 0, sizeof(Buffer));
		if (Chunk == 0 || !File.Read(reinterpret_cast<uint8*>(Buffer), Chunk))
		{
			// A chunk of zero bytes is the normal end of the file. Only a failed read of a
			// non-empty chunk counts as a failure.
			bFailed |= Chunk > 0;
			Remaining = 0;
			Current = End = Buffer;
			return;
		}
		Remaining -= Chunk;
		Current = Buffer;
		End = Buffer + Chunk;
	}

	IFileHandle& File;
	int64 Remaining;
	char Buffer[64 * 1024];
	const char* Current = Buffer;
	const char* End = Buffer;
	size_t Count = 0;
	bool bFailed = false;
};

/** Fills the batch as the reader walks the text; an unknown member's value is passed over whole. */
class FKeptRecordsHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FKeptRecordsHandler>
{
public:
	explicit FKeptRecordsHandler(FTrackEngagementBatchInput& InRecords) : Records(InRecords) {}

	// A default record or sample is appended before its members arrive, so the Last() calls in
	// TextTarget and Number refer to it. An object in any other place is refused.
	bool StartObject()
	{
		if (Skipping())
		{
			return OpenSkipped();
		}
		switch (At)
		{
		case EAt::Start:
			return Enter(EAt::Root);
		case EAt::AdRecords:
			Records.adEngagements.AddDefaulted();
			return Enter(EAt::AdRecord);
		case EAt::BORecords:
			Records.brandedObjectEngagements.AddDefaulted();
			return Enter(EAt::BORecord);
		case EAt::AdSamples:
			Records.adEngagements.Last().data.AddDefaulted();
			return Enter(EAt::AdSample);
		case EAt::BOSamples:
			Records.brandedObjectEngagements.Last().data.AddDefaulted();
			return Enter(EAt::BOSample);
		default:
			return false;
		}
	}

	bool StartArray()
	{
		if (Skipping())
		{
			return OpenSkipped();
		}
		// An array is accepted only as the value of a root list key or of "data". Member becomes
		// Data only inside a record, so At alone picks which kind of sample list is entered.
		switch (Member)
		{
		case EMember::AdRecords:
			return At == EAt::Root && Enter(EAt::AdRecords);
		case EMember::BORecords:
			return At == EAt::Root && Enter(EAt::BORecords);
		case EMember::Data:
			return Enter(At == EAt::AdRecord ? EAt::AdSamples : EAt::BOSamples);
		default:
			return false;
		}
	}

	// Objects and arrays close the same way, because the state stack records which kind of level
	// was entered.
	bool EndObject(rapidjson::SizeType) { return Leave(); }
	bool EndArray(rapidjson::SizeType) { return Leave(); }

	bool Key(const char* Name, rapidjson::SizeType Length, bool)
	{
		if (Skipping())
		{
			return true;
		}
		const std::string_view Key(Name, Length);
		// Member is reset at every key, and each key is recognised only at its own level.
		// "angleView" is known only in ad samples, so in a branded-object sample it is skipped.
		Member = EMember::Unknown;
		if (At == EAt::Root)
		{
			Member = Key == "adEngagements" ? EMember::AdRecords
					 : Key == "brandedObjectEngagements" ? EMember::BORecords
														 : EMember::Unknown;
		}
		else if (At == EAt::AdRecord || At == EAt::BORecord)
		{
			Member = Key == "viewId" ? EMember::ViewId : Key == "data" ? EMember::Data : EMember::Unknown;
		}
		else if (At == EAt::AdSample || At == EAt::BOSample)
		{
			Member = Key == "timeInMilliseconds"		 ? EMember::Time
					 : Key == "screenCoveragePercentage" ? EMember::Coverage
					 : Key == "angleView" && At == EAt::AdSample ? EMember::Angle
																 : EMember::Unknown;
		}
		if (Member == EMember::Unknown)
		{
			// The value that follows, scalar or container, is passed over.
			SkipDepth = -1;
		}
		return true;
	}

	bool String(const char* Text, rapidjson::SizeType Length, bool)
	{
		if (Skipping())
		{
			return Scalar();
		}
		// A string given for a member that is not text, such as a time or a list, makes the parse
		// fail.
		FString* Target = TextTarget();
		if (Target == nullptr)
		{
			return false;
		}
		// Up to a "\u0000", as every engine call that takes the text would read it.
		*Target = FString(FUTF8ToTCHAR(Text, static_cast<int32>(Length)).Get());
		Member = EMember::None;
		return true;
	}

	// Every integer kind goes through double, so a single range check in Number covers them all.
	bool Int(int Value) { return Number(static_cast<double>(Value)); }
	bool Uint(unsigned Value) { return Number(static_cast<double>(Value)); }
	bool Int64(int64_t Value) { return Number(static_cast<double>(Value)); }
	bool Uint64(uint64_t Value) { return Number(static_cast<double>(Value)); }
	bool Double(double Value) { return Number(Value); }

	/** Null, booleans: only as an unknown member's value. */
	bool Default() { return Skipping() && Scalar(); }

	// Done is reached only when the root object closes, so an empty text or a truncated one is not
	// complete.
	bool IsComplete() const { return At == EAt::Done; }

private:
	enum class EAt : uint8
	{
		Start,
		Root,
		AdRecords,
		BORecords,
		AdRecord,
		BORecord,
		AdSamples,
		BOSamples,
		AdSample,
		BOSample,
		Done,
	};

	enum class EMember : uint8
	{
		None,
		Unknown,
		AdRecords,
		BORecords,
		ViewId,
		Data,
		Angle,
		Time,
		Coverage,
	};

	bool Skipping() const { return SkipDepth != 0; }

	/** The reader descends once per level: a value nested deeper than the engine's serializer reads is refused. */
	bool OpenSkipped()
	{
		constexpr int32 MaxNestingDepth = 512;
		// The opening container of a skipped value moves SkipDepth from -1 to 1, and each nested
		// container adds one. For example, an unknown member holding [[1]] goes -1, 1, 2, then
		// closes back to 1 and 0.
		SkipDepth = SkipDepth < 0 ? 1 : SkipDepth + 1;
		return SkipDepth <= MaxNestingDepth;
	}

	/** A scalar passed over: the whole value when it stands for an unknown member. */
	bool Scalar()
	{
		// A scalar right after an unknown key ends the skip. Scalars inside a skipped container
		// leave the depth as it is.
		if (SkipDepth < 0)
		{
			SkipDepth = 0;
		}
		return true;
	}

	bool Enter(EAt Inner)
	{
		Stack.Add(At);
		At = Inner;
		Member = EMember::None;
		return true;
	}

	bool Leave()
	{
		// While a value is being skipped, closing a level only lowers the depth. The state stack
		// was never pushed for it, so it must not be popped.
		if (SkipDepth > 0)
		{
			--SkipDepth;
			return true;
		}
		// Leaving the root pops the initial Start state, which is turned into Done.
		At = Stack.Pop();
		At = At == EAt::Start ? EAt::Done : At;
		Member = EMember::None;
		return true;
	}

	FString* TextTarget()
	{
		if (Member == EMember::ViewId)
		{
			// Member is ViewId only inside a record, so At is either AdRecord or BORecord here.
			return At == EAt::AdRecord ? &Records.adEngagements.Last().viewId
									   : &Records.brandedObjectEngagements.Last().viewId;
		}
		if (Member == EMember::Angle)
		{
			return &Records.adEngagements.Last().data.Last().angleView;
		}
		if (Member == EMember::Coverage)
		{
			return At == EAt::AdSample ? &Records.adEngagements.Last().data.Last().screenCoveragePercentage
									   : &Records.brandedObjectEngagements.Last().data.Last().screenCoveragePercentage;
		}
		return nullptr;
	}

	bool Number(double Value)
	{
		if (Skipping())
		{
			return Scalar();
		}
		// Numbers are accepted only for time members. The bounds allow any value whose truncation
		// fits in int32: -2147483648.5 becomes -2147483648, while 2147483648.0 is refused.
		if (Member != EMember::Time || !std::isfinite(Value) ||
			Value <= static_cast<double>(std::numeric_limits<int32>::min()) - 1.0 ||
			Value >= static_cast<double>(std::numeric_limits<int32>::max()) + 1.0)
		{
			return false;
		}
		// The cast truncates toward zero, so both 1.9 and 1.1 become 1.
		const int32 Milliseconds = static_cast<int32>(Value);
		if (At == EAt::AdSample)
		{
			Records.adEngagements.Last().data.Last().timeInMilliseconds = Milliseconds;
		}
		else
		{
			Records.brandedObjectEngagements.Last().data.Last().timeInMilliseconds = Milliseconds;
		}
		Member = EMember::None;
		return true;
	}

	FTrackEngagementBatchInput& Records;
	// These are the states of the enclosing levels, restored one by one as each level closes.
	TArray<EAt> Stack;
	EAt At = EAt::Start;
	EMember Member = EMember::None;
	/** Levels of an unknown member's value still open; -1 right after its key, before its value has begun. */
	int32 SkipDepth = 0;
};
} // namespace

int64 VantKeptEngagementJson::EmptyFileSize()
{
	FCountingStream Stream;
	WriteBatch(Stream, FTrackEngagementBatchInput());
	// This is the length of the batch with both lists empty.
	return Stream.Count;
}

int64 VantKeptEngagementJson::SizeOf(const FTrackAdEngagementInput& Record)
{
	return RecordSize(Record);
}

int64 VantKeptEngagementJson::SizeOf(const FTrackBrandedObjectEngagementInput& Record)
{
	return RecordSize(Record);
}

TArray<uint8> VantKeptEngagementJson::Write(const FTrackEngagementBatchInput& Records, int64 ExpectedSize)
{
	TArray<uint8> Bytes;
	// TArray sizes are int32, so a larger expected size is not reserved and the array grows as it
	// is written.
	if (ExpectedSize > 0 && ExpectedSize <= std::numeric_limits<int32>::max())
	{
		Bytes.Reserve(static_cast<int32>(ExpectedSize));
	}
	FByteStream Stream{Bytes};
	WriteBatch(Stream, Records);
	return Bytes;
}

VantKeptEngagementJson::ERead VantKeptEngagementJson::Read(IFileHandle& File, FTrackEngagementBatchInput& OutRecords)
{
	// The output is cleared first, so records from an earlier batch are never mixed into this one.
	OutRecords = FTrackEngagementBatchInput();
	FKeptRecordsHandler Handler(OutRecords);
	FFileStream Stream(File);
	rapidjson::Reader Reader;
	// The reader refuses anything after the object.
	const bool bParsed = Reader.Parse(Stream, Handler) && Handler.IsComplete();
	// A read failure is checked before the parse result, because a cut-off read also makes the
	// text fail to parse, and it should be reported as Failed.
	if (Stream.HasFailed() || !bParsed)
	{
		OutRecords = FTrackEngagementBatchInput();
		return Stream.HasFailed() ? ERead::Failed : ERead::NotRecords;
	}
	return ERead::Records;
}
