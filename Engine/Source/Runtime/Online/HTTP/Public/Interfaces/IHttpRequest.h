#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "HttpFwd.h"
#include "Interfaces/IHttpBase.h"
#include "Misc/Optional.h"

namespace EHttpRequestStatus
{
enum Type : uint8
{
	/** ProcessRequest has not been called. */
	NotStarted,
	/** Started; its completion has not been delivered yet. */
	Processing,
	/** Finished without a usable response. */
	Failed,
	/** Finished with a response, whatever its status code. */
	Succeeded,
};
} // namespace EHttpRequestStatus

/** Why a request failed; None until it has. */
enum class EHttpFailureReason : uint8
{
	None,
	/** Unknown host, refused or reset connection, TLS failure, broken answer. */
	ConnectionError,
	Cancelled,
	/** The connect, no-progress or total time limit ran out. */
	TimedOut,
	/** Could not start (empty or malformed URL, unusable settings) or the answer broke a limit. */
	Other,
};

DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/,
							 bool /*bConnectedSuccessfully*/);

/** One SetHeader call as the caller made it. */
struct FHttpHeaderCall
{
	FString Name;
	FString Value;
};

/**
 * One HTTP request. Build it, bind its completion and start it on the game thread; the completion is
 * delivered on the game thread by FHttpManager::Tick, never inside ProcessRequest.
 */
class IHttpRequest : public IHttpBase
{
public:
	/** "GET" until set; upper-cased. */
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;

	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	/** The body becomes the UTF-8 form of ContentString. */
	virtual void SetContentAsString(const FString& ContentString) = 0;

	/** Sets one header field; a later call for the same name (matched without case) replaces the value. */
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;

	/**
	 * Starts the request. False when it cannot start (empty or malformed URL, a scheme other than http or
	 * https, or a request that was already started); a request that could not start still completes, as
	 * failed, on the next FHttpManager::Tick. Each request completes at most once.
	 */
	virtual bool ProcessRequest() = 0;

	/**
	 * Seconds the whole request may take, from ProcessRequest to the last byte of the answer; it then fails as
	 * TimedOut. Replaces [HTTP] HttpTotalTimeout for this request; a value that is not positive sets no limit.
	 */
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	/** Back to [HTTP] HttpTotalTimeout. */
	virtual void ClearTimeout() = 0;
	/** The time limit set with SetTimeout, if any. */
	virtual TOptional<float> GetTimeout() const = 0;

	/** Called once on the game thread when the request completes, then unbound. */
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;

	/** Ends the request; its completion reports failure (Cancelled) unless it has been delivered already. */
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	virtual EHttpFailureReason GetFailureReason() const = 0;

	/** Stand-in addition for tests: every SetHeader call made on this request, in order, replaced ones too. */
	virtual const TArray<FHttpHeaderCall>& GetHeaderCallLog() const = 0;
};
