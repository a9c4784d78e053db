#include "Containers/StringConv.h"
#include "Http.h"
#include "HttpTestServer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
FString ToFString(const std::string& Utf8)
{
	const FUTF8ToTCHAR Converted(Utf8.data(), static_cast<int32>(Utf8.size()));
	return FString(Converted.Length(), Converted.Get());
}

/** Starts InFlight requests to Url and waits, as a shutting-down host would, until all have completed. */
void RunBatch(const FString& Url, int32 InFlight, benchmark::State& State)
{
	const auto Completed = std::make_shared<int32>(0);
	for (int32 Index = 0; Index < InFlight; ++Index)
	{
		const auto Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(TEXT("POST"));
		Request->SetURL(Url);
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		Request->SetContentAsString(TEXT("{\"query\":\"ping\"}"));
		Request->OnProcessRequestComplete().BindLambda(
			[Completed](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
			{
				if (bConnectedSuccessfully && Response && Response->GetResponseCode() == 200)
				{
					++*Completed;
				}
			});
		Request->ProcessRequest();
	}
	FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Default);
	if (*Completed != InFlight)
	{
		State.SkipWithError("a round trip failed");
	}
}

// Round trips per second (items/s) to a server on 127.0.0.1, one at a time and with several in flight
// over the one HTTP thread.
void BM_HttpRoundTrip(benchmark::State& State)
{
	FHttpTestServer Server;
	Server.Route("/graphql", [](const FRecordedHttpRequest&)
				 { return FHttpTestResponse::Text(200, "{\"data\":{\"pong\":true}}"); });
	const FString Url = ToFString(Server.GetUrl("/graphql"));
	const int32 InFlight = static_cast<int32>(State.range(0));
	for (auto _ : State)
	{
		RunBatch(Url, InFlight, State);
	}
	State.SetItemsProcessed(State.iterations() * InFlight);
}
BENCHMARK(BM_HttpRoundTrip)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();
} // namespace
