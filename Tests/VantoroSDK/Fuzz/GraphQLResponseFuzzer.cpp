// libFuzzer target: arbitrary answer bodies through the transport's parse and decode of a game answer, and the
// document that decode reads in place checked against the engine's tree of the same text.
#include "API/API.h"
#include "API/CompletedAnswer.h"
#include "API/Data/GameAPIDataStructs.h"
#include "JsonConversionDifference.h"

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

/** Both forms of the text must parse alike, and every object in reach of the decode must convert alike. */
void CompareDocumentWithTree(const FString& Text)
{
	AbortOnDifference(JsonDocumentDifference::ParseDifference(Text), "parse");

	TSharedPtr<FJsonObject> Tree;
	FJsonDocument Document;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Tree) || !Document.Parse(FString(Text)))
	{
		return;
	}
	using JsonConversionDifference::ConversionDifference;
	for (const bool bStrictMode : {false, true})
	{
		AbortOnDifference(ConversionDifference(Document.GetRoot(), Tree.ToSharedRef(), FGameResponse::StaticStruct(), 0,
											   0, bStrictMode),
						  "root");
		const TSharedPtr<FJsonObject>* Data = nullptr;
		if (Tree->TryGetObjectField(TEXT("data"), Data))
		{
			AbortOnDifference(ConversionDifference(Document.GetRoot().FindField(TEXT("data")), Data->ToSharedRef(),
												   FGameResponse::StaticStruct(), 0, 0, bStrictMode),
							  "data");
			AbortOnDifference(ConversionDifference(Document.GetRoot().FindField(TEXT("data")), Data->ToSharedRef(),
												   FGameData::StaticStruct(), 0, 0, bStrictMode),
							  "data as a game");
		}
	}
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
	CompareDocumentWithTree(Response->GetContentAsString());
	return 0;
}
