#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

#include <type_traits>

class FJsonSerializer;

/**
 * Holds the JSON text that FJsonSerializer::Deserialize parses, and the reason of a failed parse.
 * Reading spends the text, so a reader serves one Deserialize; a second one finds no document.
 * Only TCHAR text is read.
 */
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is read from TCHAR text only");

public:
	/** Empty until a parse fails; then what failed and the character offset where it did. */
	const FString& GetErrorMessage() const { return ErrorMessage; }

private:
	friend class FJsonSerializer;
	template <class>
	friend class TJsonReaderFactory;

	explicit TJsonReader(FString&& InText)
		: Text(MoveTemp(InText))
	{
	}

	FString Text;
	FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return MakeShareable(new TJsonReader<CharType>(FString(JsonString)));
	}

	/** Takes the text over without copying it. */
	static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString)
	{
		return MakeShareable(new TJsonReader<CharType>(MoveTemp(JsonString)));
	}
};
