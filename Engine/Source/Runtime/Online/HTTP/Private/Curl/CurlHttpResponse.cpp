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

FString FCurlHttpResponse::GetContentAsString() const
{
	// Decoded straight into the string's own buffer: a large answer is not copied a second time.
	FString Text;
	if (Content.Num() > 0)
	{
		TArray<TCHAR>& Chars = Text.GetCharArray();
		Chars.Reserve(Content.Num() + 1);
		UE::Core::Private::AppendUTF16(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num(), Chars);
		Chars.Add(TEXT('\0'));
	}
	return Text;
}
