#include "OBJLoaderParser.h"

#include "Async/ParallelFor.h"
#include "Misc/CString.h"
#include "Utils/OBJLoader.h"

// fast_float is no engine module. Where the build does not provide it, every number takes the engine's C-library
// conversion, which reads the same values; fast_float only reads the common forms faster.
#if !defined(VANTORO_OBJ_FAST_FLOAT)
#if __has_include(<fast_float/fast_float.h>)
#define VANTORO_OBJ_FAST_FLOAT 1
#else
#define VANTORO_OBJ_FAST_FLOAT 0
#endif
#endif

#if VANTORO_OBJ_FAST_FLOAT
THIRD_PARTY_INCLUDES_START
#include <fast_float/fast_float.h>
THIRD_PARTY_INCLUDES_END
#endif

#include <cmath>
#include <limits>
#include <string>

namespace VantoroOBJ
{
namespace
{
enum class EKeyword : uint8
{
	Other,
	Position,
	TexCoord,
	Normal,
	Face,
};

bool IsLineBreak(char Char)
{
	return Char == '\r' || Char == '\n';
}

// Tokens are separated by single spaces only; a tab belongs to its token.
bool IsTokenEnd(char Char)
{
	return Char == ' ' || Char == '\r' || Char == '\n';
}

bool IsDigit(char Char)
{
	return Char >= '0' && Char <= '9';
}

char ToLowerAscii(char Char)
{
	return Char >= 'A' && Char <= 'Z' ? static_cast<char>(Char - 'A' + 'a') : Char;
}

EKeyword Classify(const char* Token, int64 Length)
{
	const char First = ToLowerAscii(Token[0]);
	if (Length == 1)
	{
		return First == 'v' ? EKeyword::Position : (First == 'f' ? EKeyword::Face : EKeyword::Other);
	}
	if (Length == 2 && First == 'v')
	{
		const char Second = ToLowerAscii(Token[1]);
		return Second == 't' ? EKeyword::TexCoord : (Second == 'n' ? EKeyword::Normal : EKeyword::Other);
	}
	return EKeyword::Other;
}

// A coordinate that is no finite single-precision number would make the model's bounds and transform unusable.
float ToFiniteFloat(double Value)
{
	const float Narrow = static_cast<float>(Value);
	return std::isfinite(Narrow) ? Narrow : 0.0f;
}

/**
 * Calls Visit(Keyword, Arguments) for every line of [At, End) that holds a token; Arguments points right after the
 * keyword, and Visit returns where it stopped reading, which is at or before the line's end.
 */
template <typename VisitorType> void ForEachLine(const char* At, const char* End, VisitorType&& Visit)
{
	while (At < End)
	{
		if (IsTokenEnd(*At))
		{
			++At;
			continue;
		}
		const char* Keyword = At;
		while (At < End && !IsTokenEnd(*At))
		{
			++At;
		}
		At = Visit(Classify(Keyword, At - Keyword), At);
		while (At < End && !IsLineBreak(*At))
		{
			++At;
		}
	}
}

/** The tokens from At to the end of its line; At moves to the line's end. */
int64 CountTokens(const char*& At, const char* End)
{
	int64 Count = 0;
	bool bInToken = false;
	for (; At < End && !IsLineBreak(*At); ++At)
	{
		const bool bSpace = *At == ' ';
		Count += !bSpace && !bInToken ? 1 : 0;
		bInToken = !bSpace;
	}
	return Count;
}

/** What a piece of the text adds to each list. */
struct FListCounts
{
	int64 Positions = 0;
	int64 TexCoords = 0;
	int64 Normals = 0;
	int64 Triangles = 0;

	FListCounts& operator+=(const FListCounts& Other)
	{
		Positions += Other.Positions;
		TexCoords += Other.TexCoords;
		Normals += Other.Normals;
		Triangles += Other.Triangles;
		return *this;
	}
};

/**
 * The exact counts: a keyword's line adds an element when it has the tokens the parse reads, and a face adds one
 * triangle per corner token past its second.
 */
FListCounts CountLists(const char* Begin, const char* End)
{
	FListCounts Counts;
	ForEachLine(Begin, End,
				[&Counts, End](EKeyword Keyword, const char* At)
				{
					switch (Keyword)
					{
						case EKeyword::Position:
							Counts.Positions += CountTokens(At, End) >= 3 ? 1 : 0;
							break;
						case EKeyword::TexCoord:
							Counts.TexCoords += CountTokens(At, End) >= 2 ? 1 : 0;
							break;
						case EKeyword::Normal:
							Counts.Normals += CountTokens(At, End) >= 3 ? 1 : 0;
							break;
						case EKeyword::Face:
							Counts.Triangles += FMath::Max<int64>(CountTokens(At, End) - 2, 0);
							break;
						case EKeyword::Other:
							break;
					}
					return At;
				});
	return Counts;
}

/** A piece of the text that ends after a line break or at the end, so that no line is split. */
struct FChunk
{
	const char* Begin = nullptr;
	const char* End = nullptr;
	FListCounts Counts;
	/** The counts of every chunk before this one: where its elements go, and what negative indices count back. */
	FListCounts Before;
};

TArray<FChunk> SplitIntoChunks(const char* Begin, const char* End, int64 ChunkBytes)
{
	TArray<FChunk> Chunks;
	const int64 Step = FMath::Max<int64>(ChunkBytes, 1);
	for (const char* At = Begin; At < End;)
	{
		// A chunk that ends between CR and LF leaves the next one an empty line, which is skipped like any other.
		const char* ChunkEnd = End - At > Step ? At + Step : End;
		while (ChunkEnd < End && !IsLineBreak(ChunkEnd[-1]))
		{
			++ChunkEnd;
		}
		FChunk Chunk;
		Chunk.Begin = At;
		Chunk.End = ChunkEnd;
		Chunks.Add(Chunk);
		At = ChunkEnd;
	}
	return Chunks;
}

struct FCorner
{
	int32 Position;
	int32 TexCoord;
	int32 Normal;
};

/** Where a chunk's elements and corners go: its own stretch of each list, which was sized from the counts. */
struct FChunkOutput
{
	FVector* Positions;
	FVector2D* TexCoords;
	FVector* Normals;
	int32* VertexIndices;
	int32* UVIndices;
	int32* NormalIndices;
};

/** Parses one chunk into its stretches of the lists. */
class FChunkParser
{
public:
	FChunkParser(const FChunk& Chunk, const FChunkOutput& InOutput)
		: Begin(Chunk.Begin), End(Chunk.End), Output(InOutput),
		  NumPositions(static_cast<int32>(Chunk.Before.Positions)),
		  NumTexCoords(static_cast<int32>(Chunk.Before.TexCoords)), NumNormals(static_cast<int32>(Chunk.Before.Normals))
	{
	}

	void Parse()
	{
		ForEachLine(Begin, End,
					[this](EKeyword Keyword, const char* Arguments)
					{
						Cursor = Arguments;
						ReadLine(Keyword);
						return Cursor;
					});
	}

private:
	void ReadLine(EKeyword Keyword)
	{
		switch (Keyword)
		{
			case EKeyword::Position:
			{
				float X, Y, Z;
				if (ReadFloat(X) && ReadFloat(Y) && ReadFloat(Z))
				{
					*Output.Positions++ = FVector(X, Z, Y);
					++NumPositions;
				}
				break;
			}
			case EKeyword::TexCoord:
			{
				float U, V;
				if (ReadFloat(U) && ReadFloat(V))
				{
					*Output.TexCoords++ = FVector2D(U, V);
					++NumTexCoords;
				}
				break;
			}
			case EKeyword::Normal:
			{
				float X, Y, Z;
				if (ReadFloat(X) && ReadFloat(Y) && ReadFloat(Z))
				{
					*Output.Normals++ = FVector(X, Z, Y);
					++NumNormals;
				}
				break;
			}
			case EKeyword::Face:
				ReadFace();
				break;
			case EKeyword::Other:
				break;
		}
	}

	void SkipToken()
	{
		while (Cursor < End && !IsTokenEnd(*Cursor))
		{
			++Cursor;
		}
	}

	/** Moves to the line's next token; false at the end of the line. */
	bool NextToken()
	{
		while (Cursor < End && *Cursor == ' ')
		{
			++Cursor;
		}
		return Cursor < End && !IsLineBreak(*Cursor);
	}

	/** The next token as the C library reads a decimal number (0 when it is none), made a finite float. */
	bool ReadFloat(float& OutValue)
	{
		if (!NextToken())
		{
			return false;
		}
		const char* Token = Cursor;
		SkipToken();
		OutValue = ToFiniteFloat(ReadNumber(Token, Cursor));
		return true;
	}

	double ReadNumber(const char* Token, const char* TokenEnd)
	{
#if VANTORO_OBJ_FAST_FLOAT
		double Value = 0.0;
		const fast_float::from_chars_result Result = fast_float::from_chars(Token, TokenEnd, Value);
		// The C library also reads leading blanks, a plus sign and hexadecimal ("0x..." stops fast_float after its
		// 0); those take the conversion below.
		if (Result.ec == std::errc() && (Result.ptr == TokenEnd || (*Result.ptr != 'x' && *Result.ptr != 'X')))
		{
			return Value;
		}
#endif
		Scratch.assign(Token, static_cast<size_t>(TokenEnd - Token));
		return FCStringAnsi::Atod(Scratch.c_str());
	}

	/**
	 * One '/'-separated field of a face corner as the C library reads a decimal integer (blanks, a sign, digits;
	 * 0 when there are none), saturated to int32; leaves the cursor on the next '/' or the end of the token.
	 */
	int32 ReadIndexField()
	{
		const char* At = Cursor;
		while (At < End && (*At == '\t' || *At == '\v' || *At == '\f'))
		{
			++At;
		}
		bool bNegative = false;
		if (At < End && (*At == '-' || *At == '+'))
		{
			bNegative = *At == '-';
			++At;
		}
		constexpr uint64 Saturated = uint64(1) << 33;
		uint64 Magnitude = 0;
		for (; At < End && IsDigit(*At); ++At)
		{
			if (Magnitude < Saturated)
			{
				Magnitude = Magnitude * 10 + static_cast<uint64>(*At - '0');
			}
		}
		while (At < End && *At != '/' && !IsTokenEnd(*At))
		{
			++At;
		}
		Cursor = At;
		const int64 Value = bNegative ? -static_cast<int64>(Magnitude) : static_cast<int64>(Magnitude);
		return static_cast<int32>(
			FMath::Clamp<int64>(Value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	}

	/** A one-based index, or a negative one counted back from the Count elements read so far, made zero-based. */
	static int32 ToZeroBased(int32 Index, int32 Count) { return Index < 0 ? Index + Count : Index - 1; }

	FCorner ReadCorner()
	{
		const int32 Position = ReadIndexField();
		int32 TexCoord = 0;
		int32 Normal = 0;
		if (Cursor < End && *Cursor == '/')
		{
			++Cursor;
			TexCoord = ReadIndexField();
			if (Cursor < End && *Cursor == '/')
			{
				++Cursor;
				Normal = ReadIndexField();
			}
		}
		SkipToken();
		return {ToZeroBased(Position, NumPositions), ToZeroBased(TexCoord, NumTexCoords),
				ToZeroBased(Normal, NumNormals)};
	}

	/** A fan from the first corner: (c0, ci, ci+1) for every further pair. */
	void ReadFace()
	{
		FCorner First{};
		FCorner Previous{};
		int32 NumCorners = 0;
		while (NextToken())
		{
			const FCorner Corner = ReadCorner();
			if (NumCorners == 0)
			{
				First = Corner;
			}
			else if (NumCorners >= 2)
			{
				Output.VertexIndices[0] = First.Position;
				Output.VertexIndices[1] = Previous.Position;
				Output.VertexIndices[2] = Corner.Position;
				Output.UVIndices[0] = First.TexCoord;
				Output.UVIndices[1] = Previous.TexCoord;
				Output.UVIndices[2] = Corner.TexCoord;
				Output.NormalIndices[0] = First.Normal;
				Output.NormalIndices[1] = Previous.Normal;
				Output.NormalIndices[2] = Corner.Normal;
				Output.VertexIndices += 3;
				Output.UVIndices += 3;
				Output.NormalIndices += 3;
			}
			Previous = Corner;
			++NumCorners;
		}
	}

	const char* const Begin;
	const char* const End;
	const char* Cursor = nullptr;
	FChunkOutput Output;
	/** The elements of each kind read so far, in this chunk and before it. */
	int32 NumPositions;
	int32 NumTexCoords;
	int32 NumNormals;
	/** Holds a token that needs the C library's own reading; reused, so it allocates only for a longer token. */
	std::string Scratch;
};

/** Appends Count elements of uninitialized room and returns where it starts; false when the list cannot hold them. */
template <typename ElementType> ElementType* AddRoom(TArray<ElementType>& List, int64 Count)
{
	const int64 First = List.Num();
	List.SetNumUninitialized(static_cast<int32>(First + Count));
	return List.GetData() + First;
}

/** The first limit the counted text goes over; None when it fits them all. */
FOBJRefusal FindRefusal(const FListCounts& Total, int64 MostCorners, const FOBJParseOptions& Options)
{
	const int64 MaxList = FMath::Min<int64>(Options.MaxListElements, std::numeric_limits<int32>::max());
	const FOBJRefusal Limits[] = {{EOBJLimit::Triangles, Total.Triangles, Options.MaxTriangles},
								  {EOBJLimit::Positions, Total.Positions, MaxList},
								  {EOBJLimit::TexCoords, Total.TexCoords, MaxList},
								  {EOBJLimit::Normals, Total.Normals, MaxList},
								  {EOBJLimit::Corners, MostCorners, MaxList}};
	for (const FOBJRefusal& Limit : Limits)
	{
		if (Limit.Count > Limit.Max)
		{
			return Limit;
		}
	}
	return FOBJRefusal();
}
} // namespace

FOBJParseResult ParseOBJText(const uint8* Text, int64 Size, FOBJData& OutData, const FOBJParseOptions& Options)
{
	const char* const Begin = reinterpret_cast<const char*>(Text);
	TArray<FChunk> Chunks = SplitIntoChunks(Begin, Begin + Size, Options.ChunkBytes);
	const EParallelForFlags Flags =
		Options.bSingleThread ? EParallelForFlags::ForceSingleThread : EParallelForFlags::None;

	// Every list is counted first and then allocated once, at its size: the parse then writes each chunk's elements
	// into their own stretch, and a model over the limits is refused before anything large is allocated.
	ParallelFor(
		Chunks.Num(), [&Chunks](int32 Index) { Chunks[Index].Counts = CountLists(Chunks[Index].Begin, Chunks[Index].End); },
		Flags);
	FListCounts Total;
	for (FChunk& Chunk : Chunks)
	{
		Chunk.Before = Total;
		Total += Chunk.Counts;
	}
	FOBJParseResult Result;
	Result.Triangles = Total.Triangles;
	const int64 MostCorners =
		FMath::Max(FMath::Max(OutData.VertexIndices.Num(), OutData.UVIndices.Num()), OutData.NormalIndices.Num()) +
		3 * Total.Triangles;
	Result.Refusal = FindRefusal(Total, MostCorners, Options);
	if (Result.Refusal.Limit != EOBJLimit::None)
	{
		return Result;
	}

	TArray<FVector> Positions;
	TArray<FVector2D> TexCoords;
	TArray<FVector> Normals;
	const FChunkOutput First{AddRoom(Positions, Total.Positions),
							 AddRoom(TexCoords, Total.TexCoords),
							 AddRoom(Normals, Total.Normals),
							 AddRoom(OutData.VertexIndices, 3 * Total.Triangles),
							 AddRoom(OutData.UVIndices, 3 * Total.Triangles),
							 AddRoom(OutData.NormalIndices, 3 * Total.Triangles)};
	ParallelFor(
		Chunks.Num(),
		[&Chunks, &First](int32 Index)
		{
			const FListCounts& Before = Chunks[Index].Before;
			const FChunkOutput Output{First.Positions + Before.Positions,
									  First.TexCoords + Before.TexCoords,
									  First.Normals + Before.Normals,
									  First.VertexIndices + 3 * Before.Triangles,
									  First.UVIndices + 3 * Before.Triangles,
									  First.NormalIndices + 3 * Before.Triangles};
			FChunkParser(Chunks[Index], Output).Parse();
		},
		Flags);

	OutData.Vertices = MoveTemp(Positions);
	OutData.UVs = MoveTemp(TexCoords);
	OutData.Normals = MoveTemp(Normals);
	Result.bParsed = true;
	return Result;
}

FOBJParseResult ParseOBJFileBytes(const TArray<uint8>& Bytes, FOBJData& OutData, const FOBJParseOptions& Options)
{
	const uint8* Data = Bytes.GetData();
	const int64 Size = Bytes.Num();
	if (Size >= 2 && ((Data[0] == 0xFF && Data[1] == 0xFE) || (Data[0] == 0xFE && Data[1] == 0xFF)))
	{
		// Only ASCII has a meaning in the format, so each UTF-16 unit becomes one byte that keeps it.
		const bool bBigEndian = Data[0] == 0xFE;
		TArray<uint8> Narrow;
		Narrow.SetNumUninitialized(static_cast<int32>((Size - 2) / 2));
		for (int32 Index = 0; Index < Narrow.Num(); ++Index)
		{
			const uint8 Low = Data[2 + 2 * Index + (bBigEndian ? 1 : 0)];
			const uint8 High = Data[2 + 2 * Index + (bBigEndian ? 0 : 1)];
			Narrow[Index] = High == 0 && Low < 0x80 ? Low : 0x80;
		}
		return ParseOBJText(Narrow.GetData(), Narrow.Num(), OutData, Options);
	}
	const int64 Skip = Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF ? 3 : 0;
	return ParseOBJText(Data + Skip, Size - Skip, OutData, Options);
}

FString DescribeOBJRefusal(const FString& FilePath, const FOBJRefusal& Refusal)
{
	const long long Count = static_cast<long long>(Refusal.Count);
	const long long Max = static_cast<long long>(Refusal.Max);
	const TCHAR* ListElements = nullptr;
	switch (Refusal.Limit)
	{
		case EOBJLimit::None:
			return FString();
		case EOBJLimit::FileSize:
			return FString::Printf(
				TEXT("OBJ model %s is %lld bytes, more than MaxModelFileSize (%lld bytes); it is not loaded."),
				*FilePath, Count, Max);
		case EOBJLimit::Triangles:
			return FString::Printf(
				TEXT("OBJ model %s holds %lld triangles, more than MaxModelTriangles (%lld); it is not loaded."),
				*FilePath, Count, Max);
		case EOBJLimit::Corners:
			return FString::Printf(
				TEXT("OBJ model %s needs %lld corner indices, more than a list holds (%lld); it is not loaded."),
				*FilePath, Count, Max);
		case EOBJLimit::Positions:
			ListElements = TEXT("positions");
			break;
		case EOBJLimit::TexCoords:
			ListElements = TEXT("texture coordinates");
			break;
		case EOBJLimit::Normals:
			ListElements = TEXT("normals");
			break;
	}
	return FString::Printf(TEXT("OBJ model %s holds %lld %s, more than a list holds (%lld); it is not loaded."),
						   *FilePath, Count, ListElements, Max);
}
} // namespace VantoroOBJ
