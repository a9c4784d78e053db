#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <string>

namespace UE::Core::Private
{
/** Appends the UTF-8 form of Len code units; an unpaired surrogate becomes U+FFFD. */
CORE_API void AppendUTF8(const TCHAR* Source, int32 Len, TArray<ANSICHAR>& Out);
/**
 * Appends the UTF-16 form of Len bytes of UTF-8. Each maximal ill-formed subsequence (bad lead byte, overlong
 * form, encoded surrogate, value past U+10FFFF, truncated sequence) becomes one U+FFFD.
 */
CORE_API void AppendUTF16(const ANSICHAR* Source, int32 Len, TArray<TCHAR>& Out);
} // namespace UE::Core::Private

/** Text as null-terminated UTF-8 for as long as the converter lives. A null source gives an empty string. */
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source) : FTCHARToUTF8(Source, Source ? FCStringLength(Source) : 0) {}
	FTCHARToUTF8(const TCHAR* Source, int32 Len)
	{
		Buffer.Reserve(Len + 1);
		if (Source)
		{
			UE::Core::Private::AppendUTF8(Source, Len, Buffer);
		}
		Buffer.Add('\0');
	}
	FTCHARToUTF8(const FTCHARToUTF8&) = delete;
	FTCHARToUTF8& operator=(const FTCHARToUTF8&) = delete;

	const ANSICHAR* Get() const { return Buffer.GetData(); }
	/** Bytes, without the terminator. */
	int32 Length() const { return Buffer.Num() - 1; }

private:
	static int32 FCStringLength(const TCHAR* Source)
	{
		int32 Len = 0;
		while (Source[Len])
		{
			++Len;
		}
		return Len;
	}

	TArray<ANSICHAR> Buffer;
};

/** UTF-8 as null-terminated TCHAR text for as long as the converter lives. A null source gives an empty string. */
class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source)
		: FUTF8ToTCHAR(Source, Source ? static_cast<int32>(std::char_traits<ANSICHAR>::length(Source)) : 0)
	{
	}
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 Len)
	{
		Buffer.Reserve(Len + 1);
		if (Source)
		{
			UE::Core::Private::AppendUTF16(Source, Len, Buffer);
		}
		Buffer.Add(TEXT('\0'));
	}
	explicit FUTF8ToTCHAR(const UTF8CHAR* Source) : FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Source)) {}
	FUTF8ToTCHAR(const UTF8CHAR* Source, int32 Len) : FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Source), Len) {}
	FUTF8ToTCHAR(const FUTF8ToTCHAR&) = delete;
	FUTF8ToTCHAR& operator=(const FUTF8ToTCHAR&) = delete;

	const TCHAR* Get() const { return Buffer.GetData(); }
	/** Code units, without the terminator. */
	int32 Length() const { return Buffer.Num() - 1; }

private:
	TArray<TCHAR> Buffer;
};

/** The converted text lives until the end of the full expression. */
#define TCHAR_TO_UTF8(Str) ((ANSICHAR*)FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) ((TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
