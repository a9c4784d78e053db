#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <memory>

/** What a decode came to. */
enum class EVantAnswerDecode : uint8
{
	Decoded,
	/** The data does not fit the structure; the converter's log line says why. */
	Failed,
	/**
	 * Filling the structure would allocate more than allowed; it stopped before an allocation past the limit, so the
	 * structure may hold part of the answer, and an Error says so.
	 */
	OverBudget,
};

/**
 * Reads a GraphQL answer in place and fills answer structures from its "data" without the engine's value tree. It
 * accepts the texts FJsonSerializer accepts, and fills by the rules of FJsonObjectConverter::JsonObjectToUStruct with
 * no flags and without strict mode: a member it cannot read the converter's way hands the whole fill to the converter,
 * so results and log lines are always the engine's.
 */
class FVantJsonAnswerReader
{
public:
	FVantJsonAnswerReader();
	~FVantJsonAnswerReader();
	FVantJsonAnswerReader(const FVantJsonAnswerReader&) = delete;
	FVantJsonAnswerReader& operator=(const FVantJsonAnswerReader&) = delete;

	/**
	 * Parses Text in place and finds its "data" object. False after logging why there is none: text that is no JSON
	 * object, GraphQL errors (their messages read as FJsonObject::GetStringField reads them), or no "data" object.
	 */
	bool Read(FString&& Text);

	/**
	 * Fills OutStruct from "data" by name when SelectedRootField is empty; otherwise fills Struct's one property from
	 * the member SelectedRootField of "data", leaving it alone when there is none. It counts the bytes the fill takes
	 * (array elements and texts, and the engine's values where the converter needs them) before each allocation and
	 * refuses more than MaxDecodedBytes. Only after a successful Read.
	 */
	EVantAnswerDecode Decode(const UStruct* Struct, void* OutStruct, const FString& SelectedRootField,
							 int64 MaxDecodedBytes) const;

private:
	struct FDocument;
	std::unique_ptr<FDocument> Document;
};
