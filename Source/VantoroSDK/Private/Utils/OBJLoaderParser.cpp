#include "OBJLoaderParser.h"

#include "Misc/CString.h"
#include "Utils/OBJLoader.h"

THIRD_PARTY_INCLUDES_START
#include <fast_float/fast_float.h>
THIRD_PARTY_INCLUDES_END

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#if PLATFORM_LINUX
#include <sys/mman.h>
#endif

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

struct FCorner
{
	int32 Position;
	int32 TexCoord;
	int32 Normal;
};

/** Upper bounds of the lists a text fills, so that each list is allocated once. */
struct FListSizes
{
	int64 Positions = 0;
	int64 TexCoords = 0;
	int64 Normals = 0;
	int64 Corners = 0;
};

/**
 * A model's lists are written once, front to back, into fresh memory, where a first touch of every small page costs
 * more than the parse of its contents; large pages cut those touches by a factor of 512.
 */
template <typename ElementType> void AdviseLargePages(const TArray<ElementType>& List)
{
#if PLATFORM_LINUX
	constexpr uintptr_t LargePage = uintptr_t(2) << 20;
	const uintptr_t First = (reinterpret_cast<uintptr_t>(List.GetData()) + LargePage - 1) & ~(LargePage - 1);
	const uintptr_t Last =
		(reinterpret_cast<uintptr_t>(List.GetData()) + List.Max() * sizeof(ElementType)) & ~(LargePage - 1);
	if (List.GetData() != nullptr && Last > First)
	{
		madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
	}
#endif
}

int32 ClampToInt32(int64 Value)
{
	return static_cast<int32>(FMath::Min<int64>(Value, std::numeric_limits<int32>::max()));
}

class FOBJTextParser
{
public:
	FOBJTextParser(const char* InBegin, const char* InEnd) : Begin(InBegin), End(InEnd) {}

	void Parse(FOBJData& OutData)
	{
		const FListSizes Sizes = CountLists();
		TArray<FVector> Positions;
		TArray<FVector2D> TexCoords;
		TArray<FVector> Normals;
		Positions.Reserve(ClampToInt32(Sizes.Positions));
		TexCoords.Reserve(ClampToInt32(Sizes.TexCoords));
		Normals.Reserve(ClampToInt32(Sizes.Normals));
		OutData.VertexIndices.Reserve(ClampToInt32(OutData.VertexIndices.Num() + Sizes.Corners));
		OutData.UVIndices.Reserve(ClampToInt32(OutData.UVIndices.Num() + Sizes.Corners));
		OutData.NormalIndices.Reserve(ClampToInt32(OutData.NormalIndices.Num() + Sizes.Corners));
		AdviseLargePages(Positions);
		AdviseLargePages(TexCoords);
		AdviseLargePages(Normals);
		AdviseLargePages(OutData.VertexIndices);
		AdviseLargePages(OutData.UVIndices);
		AdviseLargePages(OutData.NormalIndices);

		Cursor = Begin;
		while (Cursor < End)
		{
			if (IsTokenEnd(*Cursor))
			{
				++Cursor;
				continue;
			}
			const char* Keyword = Cursor;
			SkipToken();
			switch (Classify(Keyword, Cursor - Keyword))
			{
				case EKeyword::Position:
				{
					float X, Y, Z;
					if (ReadFloat(X) && ReadFloat(Y) && ReadFloat(Z))
					{
						Positions.Emplace(X, Z, Y);
					}
					break;
				}
				case EKeyword::TexCoord:
				{
					float U, V;
					if (ReadFloat(U) && ReadFloat(V))
					{
						TexCoords.Emplace(U, V);
					}
					break;
				}
				case EKeyword::Normal:
				{
					float X, Y, Z;
					if (ReadFloat(X) && ReadFloat(Y) && ReadFloat(Z))
					{
						Normals.Emplace(X, Z, Y);
					}
					break;
				}
				case EKeyword::Face:
					ReadFace(Positions.Num(), TexCoords.Num(), Normals.Num(), OutData);
					break;
				case EKeyword::Other:
					break;
			}
			SkipLine();
		}

		OutData.Vertices = MoveTemp(Positions);
		OutData.UVs = MoveTemp(TexCoords);
		OutData.Normals = MoveTemp(Normals);
	}

private:
	/**
	 * Bounds from a fast pass over the lines' first bytes. A face's corner count is bounded by its line's length:
	 * reserving more than is filled costs address space only, as untouched pages are never made resident.
	 */
	FListSizes CountLists() const
	{
		FListSizes Sizes;
		const char* At = Begin;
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
			const char* LineEnd = FindLineEnd(At);
			switch (Classify(Keyword, At - Keyword))
			{
				case EKeyword::Position:
					++Sizes.Positions;
					break;
				case EKeyword::TexCoord:
					++Sizes.TexCoords;
					break;
				case EKeyword::Normal:
					++Sizes.Normals;
					break;
				case EKeyword::Face:
					// Corner tokens are at least one byte and one space each; a face of n corners makes n - 2
					// triangles.
					Sizes.Corners += 3 * FMath::Max<int64>((LineEnd - At) / 2 - 2, 0);
					break;
				case EKeyword::Other:
					break;
			}
			At = LineEnd;
		}
		return Sizes;
	}

	/** The first CR or LF at or after From, or the end. */
	const char* FindLineEnd(const char* From) const
	{
		const size_t Length = static_cast<size_t>(End - From);
		const void* Feed = std::memchr(From, '\n', Length);
		const char* LineEnd = Feed ? static_cast<const char*>(Feed) : End;
		const void* Return = std::memchr(From, '\r', static_cast<size_t>(LineEnd - From));
		return Return ? static_cast<const char*>(Return) : LineEnd;
	}

	void SkipToken()
	{
		while (Cursor < End && !IsTokenEnd(*Cursor))
		{
			++Cursor;
		}
	}

	void SkipLine()
	{
		while (Cursor < End && !IsLineBreak(*Cursor))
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
		double Value = 0.0;
		const fast_float::from_chars_result Result = fast_float::from_chars(Token, End, Value);
		// The library reads neither leading blanks, a plus sign nor hexadecimal ("0x..." stops after its 0).
		if (Result.ec == std::errc() && (Result.ptr == End || (*Result.ptr != 'x' && *Result.ptr != 'X')))
		{
			Cursor = Result.ptr;
			SkipToken();
		}
		else
		{
			SkipToken();
			Scratch.assign(Token, static_cast<size_t>(Cursor - Token));
			Value = FCStringAnsi::Atod(Scratch.c_str());
		}
		OutValue = ToFiniteFloat(Value);
		return true;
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

	FCorner ReadCorner(int32 NumPositions, int32 NumTexCoords, int32 NumNormals)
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
	void ReadFace(int32 NumPositions, int32 NumTexCoords, int32 NumNormals, FOBJData& OutData)
	{
		FCorner First{};
		FCorner Previous{};
		int32 NumCorners = 0;
		while (NextToken())
		{
			const FCorner Corner = ReadCorner(NumPositions, NumTexCoords, NumNormals);
			if (NumCorners == 0)
			{
				First = Corner;
			}
			else if (NumCorners >= 2)
			{
				OutData.VertexIndices.Append({First.Position, Previous.Position, Corner.Position});
				OutData.UVIndices.Append({First.TexCoord, Previous.TexCoord, Corner.TexCoord});
				OutData.NormalIndices.Append({First.Normal, Previous.Normal, Corner.Normal});
			}
			Previous = Corner;
			++NumCorners;
		}
	}

	const char* const Begin;
	const char* const End;
	const char* Cursor = nullptr;
	/** Holds a token that needs the C library's own reading; reused, so it allocates only for a longer token. */
	std::string Scratch;
};
} // namespace

void ParseOBJText(const uint8* Text, int64 Size, FOBJData& OutData)
{
	const char* Begin = reinterpret_cast<const char*>(Text);
	FOBJTextParser(Begin, Begin + Size).Parse(OutData);
}

void ParseOBJFileBytes(const TArray<uint8>& Bytes, FOBJData& OutData)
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
		ParseOBJText(Narrow.GetData(), Narrow.Num(), OutData);
		return;
	}
	const int64 Skip = Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF ? 3 : 0;
	ParseOBJText(Data + Skip, Size - Skip, OutData);
}
} // namespace VantoroOBJ
