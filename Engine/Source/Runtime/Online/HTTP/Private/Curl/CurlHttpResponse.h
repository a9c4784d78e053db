#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Interfaces/IHttpResponse.h"

/** A response as it arrived; built once on the game thread and never changed. */
class FCurlHttpResponse final : public IHttpResponse
{
public:
	struct FHeaderField
	{
		FString Name;
		FString Value;
	};

	FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TArray<FHeaderField>&& InHeaders,
					  TArray<uint8>&& InContent);

	const FString& GetURL() const override { return URL; }
	/** Repeated fields are joined with ", ", as HTTP allows for lists. */
	FString GetHeader(const FString& HeaderName) const override;
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;
	const TArray<uint8>& GetContent() const override { return Content; }
	uint64 GetContentLength() const override;

private:
	FString URL;
	int32 ResponseCode;
	TArray<FHeaderField> Headers;
	TArray<uint8> Content;
};
