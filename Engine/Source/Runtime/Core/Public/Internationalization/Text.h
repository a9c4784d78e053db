#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

/** Display text. The stand-in does no localization: a text is the string it was made from. */
class CORE_API FText
{
public:
	FText() = default;

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	/** The name's text, "None" for the none name. */
	static FText FromName(const FName& Name);
	static const FText& GetEmpty();

	const FString& ToString() const { return Text; }
	bool IsEmpty() const { return Text.IsEmpty(); }

private:
	FString Text;
};
