#include "API/API.h"
#include "API/CompletedAnswer.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <algorithm>
#include <string>

namespace
{
std::string ReadFixture(const std::string& Name)
{
	std::ifstream Stream(std::string(VANTORO_TEST_FIXTURES_DIR) + "/" + Name, std::ios::binary);
	std::stringstream Text;
	Text << Stream.rdbuf();
	return Text.str();
}

/** The private key as a game's credentials hold it: the Base64 body without marker lines. */
FString PrivateKeyBody()
{
	const std::string Pem = ReadFixture("Keys/TestSigningKey.pem");
	const size_t Begin = Pem.find('\n') + 1;
	return FString(UTF8_TO_TCHAR(Pem.substr(Begin, Pem.find("-----END") - Begin).c_str()));
}

const TCHAR* const ServeAdQuery =
	TEXT("query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: $adSurfaceId, "
		 "signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}");

FGraphQLVariables ServeAdVariables()
{
	TSharedPtr<FJsonObject> Signals = MakeShared<FJsonObject>();
	Signals->SetStringField(TEXT("carrier"), TEXT("Unknown"));
	Signals->SetNumberField(TEXT("connectionType"), 1);
	Signals->SetNumberField(TEXT("deviceType"), 3);
	Signals->SetStringField(TEXT("language"), TEXT("en-US"));
	Signals->SetStringField(TEXT("make"), TEXT("Generic"));
	Signals->SetStringField(TEXT("model"), TEXT("Desktop PC"));
	Signals->SetStringField(TEXT("os"), TEXT("Linux"));
	Signals->SetStringField(TEXT("osv"), TEXT("6.1"));
	Signals->SetStringField(TEXT("userAgent"), TEXT("VantoroSDK/1.0 (UE 5.6; Linux)"));
	Signals->SetStringField(TEXT("resolution"), TEXT("1920x1080"));
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("adSurfaceId"), TEXT("a3f5b7d9-1c2e-4a6b-8d0f-3e5a7c9b1d42"));
	Variables.AddObject(TEXT("signals"), Signals);
	return Variables;
}

/**
 * One ServeAd request as the game sends it: variables, token (PEM text, key parse, SHA-256, RSA signature,
 * Base64), headers and the pretty body. The request has no URL, so it goes no further than the HTTP layer's
 * start, and its failed completion is delivered right away so that none pile up.
 */
void BM_ServeAdRequest(benchmark::State& State)
{
	API Client(TEXT("bench-api-key"), PrivateKeyBody(), EAPIEnv::PROD);
	Client.SetURL(FString());
	const FGraphQLVariables Variables = ServeAdVariables();
	FHttpManager& Manager = FHttpModule::Get().GetHttpManager();
	int64 Completions = 0;
	for (auto _ : State)
	{
		Client.SendGraphQLRequest<FServeAdResponse>(ServeAdQuery, Variables, TEXT("ServeAd"),
													[&Completions](const FServeAdResponse&, bool) { ++Completions; });
		Manager.Tick(0.f);
	}
	benchmark::DoNotOptimize(Completions);
}
BENCHMARK(BM_ServeAdRequest)->Unit(benchmark::kMicrosecond);

/** One RSA-2048 PKCS #1 v1.5 SHA-256 signature with a key parsed once, over a text of the request's size. */
void BM_BareRsaSignature(benchmark::State& State)
{
	const std::string Pem = ReadFixture("Keys/TestSigningKey.pem");
	std::unique_ptr<BIO, decltype(&BIO_free)> Bio(BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size())), &BIO_free);
	std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key(
		PEM_read_bio_PrivateKey(Bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
	const std::string Text(420, 'q');
	unsigned char Signature[512];
	for (auto _ : State)
	{
		std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
		size_t Length = sizeof(Signature);
		EVP_DigestSignInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key.get());
		EVP_DigestSign(Context.get(), Signature, &Length, reinterpret_cast<const unsigned char*>(Text.data()),
					   Text.size());
		benchmark::DoNotOptimize(Signature);
	}
}
BENCHMARK(BM_BareRsaSignature)->Unit(benchmark::kMicrosecond);

/** The GetGameDetails answer with its ad surfaces repeated until the body reaches 1 MB. */
const std::string& GameAnswer()
{
	static const std::string Answer = []
	{
		rapidjson::Document Document;
		Document.Parse(ReadFixture("GetGameDetails.json").c_str());
		rapidjson::Value& Items = Document["data"]["Game"]["adSurfaces"]["items"];
		const rapidjson::Value Template(Items[0], Document.GetAllocator());
		std::string Text;
		for (int32 Index = 0; Text.size() < 1'000'000; ++Index)
		{
			for (int32 Batch = 0; Batch < 64; ++Batch)
			{
				Items.PushBack(rapidjson::Value(Template, Document.GetAllocator()), Document.GetAllocator());
			}
			rapidjson::StringBuffer Buffer;
			rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
			Document.Accept(Writer);
			Text.assign(Buffer.GetString(), Buffer.GetSize());
		}
		return Text;
	}();
	return Answer;
}

/** The whole answer road: UTF-8 body to text, parse, errors and data checks, decode into FGameResponse. */
void BM_DecodeGameAnswer(benchmark::State& State)
{
	const std::string& Body = GameAnswer();
	const FHttpResponsePtr Response = MakeShared<FCompletedAnswer, ESPMode::ThreadSafe>(Body);
	API Client;
	int32 Surfaces = 0;
	for (auto _ : State)
	{
		Client.HandleGraphQLResponse<FGameResponse>(nullptr, Response, true,
													[&Surfaces](const FGameResponse& Game, bool bSuccess)
													{ Surfaces = bSuccess ? Game.Game.adSurfaces.Items.Num() : -1; });
	}
	if (Surfaces <= 0)
	{
		State.SkipWithError("the answer did not decode");
	}
	State.SetBytesProcessed(static_cast<int64>(State.iterations()) * static_cast<int64>(Body.size()));
	State.counters["Surfaces"] = Surfaces;
}
BENCHMARK(BM_DecodeGameAnswer)->Unit(benchmark::kMillisecond);

/**
 * The most memory one decode of the 1 MB answer holds at once, over the body's size: the resident set's peak during
 * the decode (reset through /proc/self/clear_refs) less what was resident before it.
 */
void BM_DecodeGameAnswerPeakMemory(benchmark::State& State)
{
	const std::string& Body = GameAnswer();
	const FHttpResponsePtr Response = MakeShared<FCompletedAnswer, ESPMode::ThreadSafe>(Body);
	int64 Peak = 0;
	for (auto _ : State)
	{
		Peak = std::max(Peak, PeakAbove(
								  [&Response] {
									  API::HandleGraphQLResponse<FGameResponse>(nullptr, Response, true,
																				[](const FGameResponse&, bool) {});
								  }));
	}
	State.counters["PeakBytes"] = static_cast<double>(Peak);
	State.counters["PeakPerBodyByte"] = static_cast<double>(Peak) / static_cast<double>(Body.size());
}
BENCHMARK(BM_DecodeGameAnswerPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

/** The bare RapidJSON parse of the same UTF-8 bytes into its own document, for scale. */
void BM_BareRapidJsonParse(benchmark::State& State)
{
	const std::string& Body = GameAnswer();
	for (auto _ : State)
	{
		rapidjson::Document Document;
		Document.Parse(Body.c_str(), Body.size());
		benchmark::DoNotOptimize(Document.IsObject());
	}
	State.SetBytesProcessed(static_cast<int64>(State.iterations()) * static_cast<int64>(Body.size()));
}
BENCHMARK(BM_BareRapidJsonParse)->Unit(benchmark::kMillisecond);
} // namespace
