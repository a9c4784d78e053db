#pragma once

#include "Containers/StringConv.h"
#include "Http.h"
#include "HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace HttpTest
{
/** What the completion delegate of one request saw. */
struct FOutcome
{
	int32 Calls = 0;
	FHttpRequestPtr Request;
	FHttpResponsePtr Response;
	bool bConnectedSuccessfully = false;
};

inline FString ToFString(const std::string& Utf8)
{
	const FUTF8ToTCHAR Converted(Utf8.data(), static_cast<int32>(Utf8.size()));
	return FString(Converted.Length(), Converted.Get());
}

inline std::string ToUtf8(const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

inline std::string ToString(const TArray<uint8>& Bytes)
{
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
}

inline FHttpManager& Manager()
{
	return FHttpModule::Get().GetHttpManager();
}

/** A request to Url whose completion is recorded in the returned outcome. */
inline TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(
	const FString& Verb, const std::string& Url, const std::shared_ptr<FOutcome>& Outcome)
{
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(ToFString(Url));
	Request->OnProcessRequestComplete().BindLambda(
		[Outcome](FHttpRequestPtr InRequest, FHttpResponsePtr InResponse, bool bConnectedSuccessfully)
		{
			++Outcome->Calls;
			Outcome->Request = InRequest;
			Outcome->Response = InResponse;
			Outcome->bConnectedSuccessfully = bConnectedSuccessfully;
		});
	return Request;
}

/**
 * Ticks the manager as a host would until Outcome has been called. Guard only keeps a broken build from
 * hanging the suite; it is far above what any case needs.
 */
inline void TickUntilCompleted(const FOutcome& Outcome, std::chrono::seconds Guard = std::chrono::seconds(20))
{
	const auto GiveUp = std::chrono::steady_clock::now() + Guard;
	while (Outcome.Calls == 0 && std::chrono::steady_clock::now() < GiveUp)
	{
		Manager().Tick(0.001f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

/** Ticks a while longer, so that a second delivery of the same request would show. */
inline void TickMore()
{
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Manager().Tick(0.001f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}
} // namespace HttpTest
