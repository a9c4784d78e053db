// libFuzzer target: arbitrary answer bodies through the transport's parse and decode of a game answer, and the
// plug-in's answer reader checked against the engine's tree and converter on the same text.
#include "API/API.h"
#include "API/CompletedAnswer.h"
#include "API/Data/GameAPIDataStructs.h"
#include "AnswerReaderDifference.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void AbortOnDifference(const std::string& Difference, const char* What)
{
	if (!Difference.empty())
	{
		std::fprintf(stderr, "%s: %s\n", What, Difference.c_str());
		std::abort();
	}
}

/** The reader must accept, log and fill as the engine does, for the game answer and for its data as a game. */
void CompareReaderWithEngine(const FString& Text)
{
	using AnswerReaderDifference::AnswerDifference;
	AbortOnDifference(AnswerDifference(Text, FGameResponse::StaticStruct()), "game answer");
	AbortOnDifference(AnswerDifference(Text, FGameData::StaticStruct()), "data as a game");
}
} // namespace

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
	CompareReaderWithEngine(Response->GetContentAsString());
	return 0;
}
