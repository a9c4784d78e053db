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
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num());
	return FString(Converted.Length(), Converted.Get());
}
