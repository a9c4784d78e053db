/*
 * Collects a request's verb, URL, headers, body and timeout while it has not started.
 * ProcessRequest then checks them, builds a curl transfer and hands it to the engine, which later
 * calls Complete with the result. Every setter goes through CanChange, so changes after
 * ProcessRequest are logged and dropped. A request that fails its checks, or is cancelled before
 * starting, still completes through the engine's queue rather than calling its delegate at once,
 * and Complete turns the result into a response or a failure reason and runs the delegate once.
 */
#include "Curl/CurlHttpRequest.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Curl/CurlHttpEngine.h"
#include "Curl/CurlHttpResponse.h"
#include "Curl/CurlHttpThread.h"
#include "Http.h"
#include "HttpSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace
{
std::string ToUTF8(const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	// The length comes from the converter, not from a terminator.
	return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

/** RFC 9110 token characters, the only ones allowed in a method or a field name. */
bool IsToken(const FString& Text)
{
	if (Text.IsEmpty())
	{
		return false;
	}
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const TCHAR Char = Text[Index];
		const bool bAlphaNumeric = (Char >= TEXT('0') && Char <= TEXT('9')) ||
								   (Char >= TEXT('A') && Char <= TEXT('Z')) || (Char >= TEXT('a') && Char <= TEXT('z'));
		// Example: "X-Api_Key" passes, while "Bad Name" fails at the space and "Ab:c" at the
		// colon.
		if (!bAlphaNumeric && std::u16string_view(TEXT("!#$%&'*+-.^_`|~")).find(Char) == std::u16string_view::npos)
		{
			return false;
		}
	}
	return true;
}

/** A value may not break the header block it is written into. */
bool IsFieldValue(const FString& Text)
{
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const TCHAR Char = Text[Index];
		// Only line breaks and null are refused, since they would end or split the header line;
		// tabs and other characters pass.
		if (Char == TEXT('\r') || Char == TEXT('\n') || Char == TEXT('\0'))
		{
			return false;
		}
	}
	return true;
}

/** An absolute http or https URL with a host, as curl's own parser reads it. */
bool CheckURL(const std::string& URL, bool& bOutSecure, FString& Problem)
{
	if (URL.empty())
	{
		Problem = TEXT("the URL is empty");
		return false;
	}
	CURLU* Parsed = curl_url();
	if (!Parsed)
	{
		Problem = TEXT("out of memory");
		return false;
	}
	bool bValid = false;
	// With no default-scheme flag, a URL without a scheme such as "example.com/x" fails here
	// rather than being taken as http.
	const CURLUcode Code = curl_url_set(Parsed, CURLUPART_URL, URL.c_str(), 0);
	if (Code != CURLUE_OK)
	{
		Problem = FString::Printf(TEXT("the URL is malformed (%s)"), UTF8_TO_TCHAR(curl_url_strerror(Code)));
	}
	else
	{
		char* Scheme = nullptr;
		char* Host = nullptr;
		// A missing part leaves its pointer null, which the checks below treat as absent.
		curl_url_get(Parsed, CURLUPART_SCHEME, &Scheme, 0);
		curl_url_get(Parsed, CURLUPART_HOST, &Host, 0);
		const std::string SchemeText = Scheme ? Scheme : "";
		if (SchemeText != "http" && SchemeText != "https")
		{
			Problem = TEXT("only http and https URLs are supported");
		}
		else if (!Host || Host[0] == '\0')
		{
			Problem = TEXT("the URL has no host");
		}
		else
		{
			bOutSecure = SchemeText == "https";
			bValid = true;
		}
		curl_free(Scheme);
		curl_free(Host);
	}
	curl_url_cleanup(Parsed);
	return bValid;
}

/** Whole units, at least one, and within what curl's long options take. */
int64 ToWholeUnits(double Units)
{
	constexpr double Largest = static_cast<double>(std::numeric_limits<int32>::max());
	// Rounds up, then clamps: 0.4 becomes 1, and anything above 2147483647 is cut to it.
	return static_cast<int64>(std::clamp(std::ceil(Units), 1.0, Largest));
}

EHttpFailureReason FailureReasonOf(const FCurlCompletion& Completion)
{
	// Cancellation is checked first, so a cancelled transfer that also timed out reports
	// Cancelled.
	if (Completion.bCancelled)
	{
		return EHttpFailureReason::Cancelled;
	}
	if (Completion.bDidNotStart || Completion.bBodyTooLarge)
	{
		return EHttpFailureReason::Other;
	}
	// Any other curl failure counts as a connection error.
	return Completion.Result == CURLE_OPERATION_TIMEDOUT ? EHttpFailureReason::TimedOut
														 : EHttpFailureReason::ConnectionError;
}
} // namespace

FCurlHttpRequest::FCurlHttpRequest(FCurlHttpEngine& InEngine) : Engine(InEngine) {}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	for (const FHeaderField& Field : Headers)
	{
		if (Field.Name.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			return Field.Value;
		}
	}
	return FString();
}

// Only NotStarted requests accept changes; once ProcessRequest runs, even a request that failed
// its checks stays as it was.
bool FCurlHttpRequest::CanChange(const TCHAR* What) const
{
	if (Status == EHttpRequestStatus::NotStarted)
	{
		return true;
	}
	UE_LOG(LogHttp, Warning, TEXT("%s ignored: the request for %s has already started."), What, *URL);
	return false;
}

void FCurlHttpRequest::SetVerb(const FString& InVerb)
{
	if (CanChange(TEXT("SetVerb")))
	{
		// Stored upper-case, so "get" is sent as "GET".
		Verb = InVerb.ToUpper();
	}
}

void FCurlHttpRequest::SetURL(const FString& InURL)
{
	if (CanChange(TEXT("SetURL")))
	{
		URL = InURL;
	}
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	if (CanChange(TEXT("SetContent")))
	{
		Content = ContentPayload;
	}
}

void FCurlHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	if (CanChange(TEXT("SetContent")))
	{
		Content = MoveTemp(ContentPayload);
	}
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	if (CanChange(TEXT("SetContentAsString")))
	{
		const FTCHARToUTF8 Converted(*ContentString, ContentString.Len());
		Content.Reset();
		// The content is the UTF-8 bytes, with no terminator.
		Content.Append(reinterpret_cast<const uint8*>(Converted.Get()), Converted.Length());
	}
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	// Recorded before any check, so rejected and late calls are logged too.
	HeaderCallLog.Add(FHttpHeaderCall{HeaderName, HeaderValue});
	if (!CanChange(TEXT("SetHeader")))
	{
		return;
	}
	if (!IsToken(HeaderName) || !IsFieldValue(HeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("SetHeader ignored: \"%s\" is not a valid header field."), *HeaderName);
		return;
	}
	// Names match without regard to case, so setting "content-type" after "Content-Type" replaces
	// the value and keeps the first spelling.
	for (FHeaderField& Field : Headers)
	{
		if (Field.Name.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			Field.Value = HeaderValue;
			return;
		}
	}
	Headers.Add(FHeaderField{HeaderName, HeaderValue});
}

void FCurlHttpRequest::SetTimeout(float InTimeoutSecs)
{
	if (CanChange(TEXT("SetTimeout")))
	{
		Timeout = InTimeoutSecs;
	}
}

void FCurlHttpRequest::ClearTimeout()
{
	if (CanChange(TEXT("ClearTimeout")))
	{
		Timeout.Reset();
	}
}

bool FCurlHttpRequest::ProcessRequest()
{
	check(IsInGameThread());
	if (Status != EHttpRequestStatus::NotStarted)
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest ignored: the request for %s has already started."), *URL);
		return false;
	}
	// Status changes before any check, so a request that fails validation cannot be processed
	// again and its setters refuse changes.
	Status = EHttpRequestStatus::Processing;
	// Self keeps the request alive through NotifyAdded and into the engine's queues.
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = AsShared();
	Engine.NotifyAdded(Self);

	const FHttpSettings Settings = FHttpSettings::Load();
	FCurlTransferRequest Transfer;
	Transfer.Url = ToUTF8(URL);
	Transfer.Verb = ToUTF8(Verb.IsEmpty() ? FString(TEXT("GET")) : Verb);

	FString Problem;
	bool bSecure = false;
	bool bCanStart = CheckURL(Transfer.Url, bSecure, Problem);
	if (bCanStart && !IsToken(Verb))
	{
		Problem = FString::Printf(TEXT("\"%s\" is not a valid method"), *Verb);
		bCanStart = false;
	}
	if (bCanStart && bSecure)
	{
		// Only https needs trust; on failure ResolveCATrust has already set Problem.
		bCanStart = Engine.ResolveCATrust(Settings.ExtraCACertFile, Transfer, Problem);
	}
	if (!bCanStart)
	{
		Status = EHttpRequestStatus::Failed;
		FailureReason = EHttpFailureReason::Other;
		FCurlCompletion Completion;
		// bDidNotStart makes FailureReasonOf return Other whatever Result holds.
		Completion.Result = CURLE_URL_MALFORMAT;
		Completion.bDidNotStart = true;
		Completion.bSystemCABundleMissing = !Transfer.MissingSystemCAFile.empty();
		Completion.Error = ToUTF8(Problem);
		// Queued rather than completed here, so the caller's delegate runs on a later Tick, after
		// ProcessRequest has returned false.
		Engine.FinishWithoutTransfer(Self, std::move(Completion));
		return false;
	}

	for (const FHeaderField& Field : Headers)
	{
		Transfer.HeaderLines.push_back(ToUTF8(Field.Name) +
									   (Field.Value.IsEmpty() ? std::string(";") : ": " + ToUTF8(Field.Value)));
	}
	// Only what the caller set goes out: curl's own "Expect: 100-continue" and form content type stay off.
	if (GetHeader(TEXT("Expect")).IsEmpty())
	{
		Transfer.HeaderLines.push_back("Expect:");
	}
	if (GetHeader(TEXT("Content-Type")).IsEmpty())
	{
		Transfer.HeaderLines.push_back("Content-Type:");
	}
	Transfer.Body = Content;
	// Example: 2.5 s gives 2500 ms, and 0.0001 s still gives 1 ms.
	Transfer.ConnectTimeoutMs = ToWholeUnits(Settings.ConnectTimeoutSeconds * 1000.0);
	Transfer.ActivityTimeoutSeconds = ToWholeUnits(Settings.ActivityTimeoutSeconds);
	Transfer.MaxResponseBytes = Settings.MaxResponseBodyBytes;
	const double TotalSeconds =
		Timeout.IsSet() ? static_cast<double>(Timeout.GetValue()) : Settings.TotalTimeoutSeconds;
	// NaN and non-positive values set no limit.
	Transfer.TotalTimeoutMs = TotalSeconds > 0.0 ? ToWholeUnits(TotalSeconds * 1000.0) : 0;
	TransferId = Engine.Start(Self, std::move(Transfer));
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	check(IsInGameThread());
	// There is nothing to cancel once the request has completed, is already cancelling, or failed
	// before a transfer existed.
	if (bCompleted || bCancelRequested || Status == EHttpRequestStatus::Failed)
	{
		return;
	}
	bCancelRequested = true;
	if (Status == EHttpRequestStatus::NotStarted)
	{
		Status = EHttpRequestStatus::Failed;
		FailureReason = EHttpFailureReason::Cancelled;
		FCurlCompletion Completion;
		Completion.bCancelled = true;
		Completion.Error = "cancelled before it started";
		Engine.FinishWithoutTransfer(AsShared(), std::move(Completion));
		return;
	}
	// A transfer that has already finished and is waiting in Ready is left alone by the engine;
	// Complete still reports it as cancelled because of bCancelRequested.
	Engine.Cancel(TransferId);
}

void FCurlHttpRequest::Complete(FCurlCompletion&& Completion)
{
	// The engine delivers each request's completion once; a second delivery would trip this check.
	check(!bCompleted);
	bCompleted = true;
	// A cancel requested after the transfer finished still wins over its result.
	Completion.bCancelled = Completion.bCancelled || bCancelRequested;
	// Success means curl reported no error and nothing cancelled the request; the HTTP status is
	// left to the response.
	const bool bConnectedSuccessfully = !Completion.bCancelled && Completion.Result == CURLE_OK;
	if (bConnectedSuccessfully)
	{
		TArray<FCurlHttpResponse::FHeaderField> ResponseHeaders;
		for (const auto& [Name, Value] : Completion.Headers)
		{
			ResponseHeaders.Add({FString(UTF8_TO_TCHAR(Name.c_str())), FString(UTF8_TO_TCHAR(Value.c_str()))});
		}
		Response = MakeShared<FCurlHttpResponse, ESPMode::ThreadSafe>(
			URL, Completion.ResponseCode, MoveTemp(ResponseHeaders), MoveTemp(Completion.Body));
		Status = EHttpRequestStatus::Succeeded;
		FailureReason = EHttpFailureReason::None;
	}
	else
	{
		Status = EHttpRequestStatus::Failed;
		FailureReason = FailureReasonOf(Completion);
		if (Completion.bBodyTooLarge)
		{
			// Replaces curl's message so that the log names the size limit.
			Completion.Error = "the response body is larger than MaxResponseBodySize";
		}
		// A machine without the system store reaches no HTTPS service at all: that is an error, not a passing fault.
		if (Completion.bSystemCABundleMissing)
		{
			UE_LOG(LogHttp, Error, TEXT("%s %s failed: %s."), *Verb, *URL, UTF8_TO_TCHAR(Completion.Error.c_str()));
		}
		else
		{
			UE_LOG(LogHttp, Warning, TEXT("%s %s failed: %s."), *Verb, *URL, UTF8_TO_TCHAR(Completion.Error.c_str()));
		}
	}

	// The delegate may drop the last outside reference to this request.
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = AsShared();
	CompleteDelegate.ExecuteIfBound(Self, Response, bConnectedSuccessfully);
	// Unbinding after the single call releases whatever the delegate captured.
	CompleteDelegate.Unbind();
}
