#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Misc/CheckedFormatString.h"

#include <string_view>

/**
 * The engine's string: UTF-16 code units in a TArray with a terminating null, or no allocation at all when empty.
 * Equality, ordering and hashing ignore ASCII case; searching defaults to ignoring case as well.
 */
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str);
	/** Widens each byte as Latin-1 (so ASCII stays ASCII); use FUTF8ToTCHAR for UTF-8 text. */
	FString(const ANSICHAR* Str);
	/** Decodes UTF-8; invalid sequences become U+FFFD. */
	FString(const UTF8CHAR* Str);
	/** The first Count code units of Str, which need not be null-terminated. */
	FString(int32 Count, const TCHAR* Str);
	explicit FString(std::u16string_view View);

	FString& operator=(const TCHAR* Str);

	// Size and access

	FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	/** The null-terminated text; an empty string gives TEXT(""). */
	FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }

	/** The code units and the terminating null (nothing at all when the string has never held text). */
	FORCEINLINE TArray<TCHAR>& GetCharArray() { return Data; }
	FORCEINLINE const TArray<TCHAR>& GetCharArray() const { return Data; }

	FORCEINLINE TCHAR& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Data.GetData()[Index];
	}
	FORCEINLINE const TCHAR& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data.GetData()[Index];
	}

	FORCEINLINE TCHAR* begin() { return Data.GetData(); }
	FORCEINLINE TCHAR* end() { return Data.GetData() + Len(); }
	FORCEINLINE const TCHAR* begin() const { return Data.GetData(); }
	FORCEINLINE const TCHAR* end() const { return Data.GetData() + Len(); }

	// Capacity

	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	/** Makes room for CharacterCount code units plus the terminator. */
	void Reserve(int32 CharacterCount);
	void Shrink() { Data.Shrink(); }

	// Appending

	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const TCHAR* Text) { return Append(Text, FCString::Strlen(Text)); }
	FString& Append(const FString& Text) { return Append(Text.Data.GetData(), Text.Len()); }
	FString& AppendChars(const TCHAR* Text, int32 Count) { return Append(Text, Count); }
	FString& AppendChar(TCHAR Char) { return Append(&Char, 1); }
	void AppendInt(int32 Number);

	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }

	/** Appends Path with one '/' between, unless either side already has it at the join. */
	void PathAppend(const TCHAR* Path, int32 Count);
	FString& operator/=(const TCHAR* Path)
	{
		PathAppend(Path, FCString::Strlen(Path));
		return *this;
	}
	FString& operator/=(const FString& Path)
	{
		PathAppend(*Path, Path.Len());
		return *this;
	}

	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);

	// Comparison

	/** Case-sensitive unless told otherwise, as in the engine (unlike ==). */
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	/** Negative, zero or positive; with IgnoreCase, ASCII letters compare as upper case. */
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	friend bool operator==(const FString& Lhs, const FString& Rhs) { return Lhs.Equals(Rhs, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& Lhs, const TCHAR* Rhs)
	{
		return FCString::Stricmp(*Lhs, Rhs ? Rhs : TEXT("")) == 0;
	}
	friend bool operator<(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) < 0; }
	friend bool operator>(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) > 0; }
	friend bool operator<=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) <= 0; }
	friend bool operator>=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) >= 0; }

	// Searching (case is ignored unless told otherwise)

	/**
	 * Index of the first (FromStart) or last (FromEnd) occurrence of SubStr, or INDEX_NONE. FromStart begins at
	 * StartPosition; FromEnd only finds occurrences that end at or before StartPosition. An empty SubStr is found
	 * at the start position.
	 */
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}

	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}

	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}

	/** Removes Prefix when the string starts with it; returns whether it did. */
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*Prefix, SearchCase);
	}
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*Suffix, SearchCase);
	}

	/**
	 * Splits at the first (or last) occurrence of InS. On success LeftS and RightS (either may be null) get the
	 * text before and after it; on failure they are left untouched.
	 */
	bool Split(const FString& InS, FString* LeftS, FString* RightS,
			   ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Substrings (counts are clamped to the string)

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = INT32_MAX) const;
	void LeftInline(int32 Count, bool bAllowShrinking = true);
	void LeftChopInline(int32 Count, bool bAllowShrinking = true);
	void RightInline(int32 Count, bool bAllowShrinking = true);
	void RightChopInline(int32 Count, bool bAllowShrinking = true);
	void MidInline(int32 Start, int32 Count = INT32_MAX, bool bAllowShrinking = true);

	// Transformations

	/** White space as FChar::IsWhitespace (ASCII) is removed. */
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();

	FString Reverse() const;
	void ReverseString();

	/** One left-to-right pass over non-overlapping matches; an empty From leaves the text unchanged. */
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	/** Replace in place; returns the number of replacements. */
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	/**
	 * Splits at each occurrence of Delim (matched with case). With bCullEmpty, empty pieces are dropped. An empty
	 * string or an empty delimiter gives no pieces. Returns the number of pieces.
	 */
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	/** Splits at CR LF, CR or LF; with bCullEmpty, empty lines are dropped. */
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	/** The engine's test: an optional sign, then digits with at most one '.'. Empty is not numeric. */
	bool IsNumeric() const { return !IsEmpty() && FCString::IsNumeric(**this); }

	// Construction helpers

	static FString Chr(TCHAR Char) { return FString(1, &Char); }
	static FString FromInt(int32 Number);

	/**
	 * The value with 6 decimals and trailing zeros dropped, keeping at least MinFractionalDigits of them; always
	 * a '.' whatever the C locale. Negative zero prints as zero, infinities as "inf"/"-inf", NaN as "nan".
	 */
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);

	/** printf over TCHAR with argument types checked at compile time; numbers are formatted in the C locale. */
	template <typename... ArgTypes>
	static FString Printf(UE::Core::TFormatString<ArgTypes...> Format, const ArgTypes&... Args)
	{
		if constexpr (sizeof...(ArgTypes) == 0)
		{
			return PrintfImpl(Format.Get(), nullptr, 0);
		}
		else
		{
			const UE::Core::FFormatArg Packed[] = {UE::Core::FFormatArg(Args)...};
			return PrintfImpl(Format.Get(), Packed, static_cast<int32>(sizeof...(ArgTypes)));
		}
	}

	/** The formatter behind Printf, UE_LOG and checkf; the arguments were checked against Format by the caller. */
	static FString PrintfImpl(const TCHAR* Format, const UE::Core::FFormatArg* Args, int32 NumArgs);

	/** Each element of Range appended with operator+=, Separator between them. */
	template <typename RangeType> static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			bFirst = false;
			Result += Element;
		}
		return Result;
	}

private:
	TArray<TCHAR> Data;
};

FString CORE_API operator+(const FString& Lhs, const FString& Rhs);
FString CORE_API operator+(FString&& Lhs, const FString& Rhs);
FString CORE_API operator+(const FString& Lhs, const TCHAR* Rhs);
FString CORE_API operator+(FString&& Lhs, const TCHAR* Rhs);
FString CORE_API operator+(const TCHAR* Lhs, const FString& Rhs);

/** Path concatenation: one '/' between the parts (see PathAppend). */
FString CORE_API operator/(const FString& Lhs, const FString& Rhs);
FString CORE_API operator/(const FString& Lhs, const TCHAR* Rhs);

/** Case-insensitive, so that it agrees with FString's ==. */
CORE_API uint32 GetTypeHash(const FString& String);
