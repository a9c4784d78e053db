// libFuzzer target: arbitrary answer bodies through the transport's parse and decode of a game answer.
#include "API/API.h"
#include "API/CompletedAnswer.h"
#include "API/Data/GameAPIDataStructs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	API Client;
	const FHttpResponsePtr Response = MakeShared<FCompletedAnswer, ESPMode::ThreadSafe>(Data, Size);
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
