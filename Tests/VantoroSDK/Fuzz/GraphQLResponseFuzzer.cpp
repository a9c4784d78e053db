// libFuzzer target: arbitrary answer bodies through the transport's parse and decode of a game answer.
#include "API/API.h"
#include "API/Data/GameAPIDataStructs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// A completed 200 answer carrying the fuzzer's bytes, decoded as the HTTP layer decodes bodies.
class FFuzzResponse final : public IHttpResponse
{
public:
	FFuzzResponse(const uint8_t* Data, size_t Size) { Content.Append(Data, static_cast<int32>(Size)); }

	const FString& GetURL() const override { return URL; }
	FString GetHeader(const FString&) const override { return FString(); }
	int32 GetResponseCode() const override { return 200; }
	FString GetContentAsString() const override
	{
		const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num());
		return FString(Converted.Length(), Converted.Get());
	}
	const TArray<uint8>& GetContent() const override { return Content; }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }

private:
	FString URL;
	TArray<uint8> Content;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	API Client;
	const FHttpResponsePtr Response = MakeShared<FFuzzResponse, ESPMode::ThreadSafe>(Data, Size);
	int32 Calls = 0;
	bool bDefaultOnFailure = true;
	Client.HandleGraphQLResponse<FGameResponse>(nullptr, Response, true,
												[&Calls, &bDefaultOnFailure](const FGameResponse& Game, bool bSuccess)
												{
													++Calls;
													bDefaultOnFailure = bSuccess || (Game.Game.gameId.IsEmpty() &&
																					 Game.Game.name.IsEmpty());
												});
	// Every answer reports exactly once, and a failure hands on the default structure.
	if (Calls != 1 || !bDefaultOnFailure)
	{
		std::abort();
	}
	return 0;
}
