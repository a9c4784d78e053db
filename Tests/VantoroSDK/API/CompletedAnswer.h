#pragma once

#include "Containers/StringConv.h"
#include "Interfaces/IHttpResponse.h"

#include <cstddef>
#include <string>

/** A completed 200 answer over fixed body bytes, for driving the answer decoding without a request or a server. */
class FCompletedAnswer final : public IHttpResponse
{
public:
	FCompletedAnswer(const uint8* Data, size_t Size) { Content.Append(Data, static_cast<int32>(Size)); }
	explicit FCompletedAnswer(const std::string& Body)
		: FCompletedAnswer(reinterpret_cast<const uint8*>(Body.data()), Body.size())
	{
	}

	const FString& GetURL() const override { return URL; }
	FString GetHeader(const FString&) const override { return FString(); }
	int32 GetResponseCode() const override { return 200; }
	/** The body read as the HTTP layer reads it: UTF-8. */
	FString GetContentAsString() const override
	{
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
	const TArray<uint8>& GetContent() const override { return Content; }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }

private:
	FString URL;
	TArray<uint8> Content;
};
