#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Templates/SharedPointer.h"

class FCurlHttpEngine;
struct FCurlCompletion;

/** A request run by libcurl on the HTTP thread. Game thread only, apart from creation. */
class FCurlHttpRequest final : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest, ESPMode::ThreadSafe>
{
public:
	explicit FCurlHttpRequest(FCurlHttpEngine& InEngine);

	const FString& GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override;

	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContent(TArray<uint8>&& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void SetTimeout(float InTimeoutSecs) override;
	void ClearTimeout() override;
	TOptional<float> GetTimeout() const override { return Timeout; }
	bool ProcessRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	void CancelRequest() override;
	EHttpRequestStatus::Type GetStatus() const override { return Status; }
	EHttpFailureReason GetFailureReason() const override { return FailureReason; }
	const TArray<FHttpHeaderCall>& GetHeaderCallLog() const override { return HeaderCallLog; }

	/** Records the outcome and runs the delegate; called by the engine exactly once per request. */
	void Complete(FCurlCompletion&& Completion);

private:
	struct FHeaderField
	{
		FString Name;
		FString Value;
	};

	/** Setters are ignored once the request has started, so what goes out is what was set before. */
	bool CanChange(const TCHAR* What) const;

	FCurlHttpEngine& Engine;
	FString Verb = TEXT("GET");
	FString URL;
	/** In first-set order; a repeated name keeps its place and takes the new value. */
	TArray<FHeaderField> Headers;
	TArray<FHttpHeaderCall> HeaderCallLog;
	TArray<uint8> Content;
	TOptional<float> Timeout;
	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpResponsePtr Response;
	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	bool bCancelRequested = false;
	bool bCompleted = false;
	uint64 TransferId = 0;
};
