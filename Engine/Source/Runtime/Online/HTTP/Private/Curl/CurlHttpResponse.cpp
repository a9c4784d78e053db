/*
 * Serves the status, headers and body of a finished response, all fixed at construction; the
 * header and length accessors work them out again on each call.
 */
#include "Curl/CurlHttpResponse.h"

#include "Containers/StringConv.h"

FCurlHttpResponse::FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TArray<FHeaderField>&& InHeaders,
									 TArray<uint8>&& InContent)
	: URL(InURL), ResponseCode(InResponseCode), Headers(MoveTemp(InHeaders)), Content(MoveTemp(InContent))
{
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	FString Joined;
	bool bFound = false;
	// Matches without case and keeps arrival order: two Set-Cookie fields a and b give "a, b", and
	// no match returns an empty string.
	for (const FHeaderField& Field : Headers)
	{
		if (Field.Name.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			if (bFound)
			{
				Joined.Append(TEXT(", "));
			}
			Joined.Append(Field.Value);
			bFound = true;
		}
	}
	return Joined;
}

uint64 FCurlHttpResponse::GetContentLength() const
{
	const FString Value = GetHeader(TEXT("Content-Length")).TrimStartAndEnd();
	if (Value.IsEmpty())
	{
		return 0;
	}
	uint64 Length = 0;
	for (const TCHAR Char : Value)
	{
		// Any non-digit, sign or inner space gives 0, as does a value whose next digit could pass
		// 64 bits: "12" gives 1, then 12, while "12a" gives 0.
		if (Char < TEXT('0') || Char > TEXT('9') || Length > (~static_cast<uint64>(0) - 9) / 10)
		{
			return 0;
		}
		Length = Length * 10 + static_cast<uint64>(Char - TEXT('0'));
	}
	return Length;
}

FString FCurlHttpResponse::GetContentAsString() const
{
	// Decoded straight into the string's own buffer: a large answer is not copied a second time.
	FString Text;
	if (Content.Num() > 0)
	{
		TArray<TCHAR>& Chars = Text.GetCharArray();
		Chars.Reserve(Content.Num() + 1);
		UE::Core::Private::AppendUTF16(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num(), Chars);
		// The terminator is added by hand because the array was filled directly, and an FString's
		// array ends in one.
		Chars.Add(TEXT('\0'));
	}
	return Text;
}
