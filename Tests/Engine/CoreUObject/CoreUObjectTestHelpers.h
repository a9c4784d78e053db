#pragma once

#include "CoreMinimal.h"
#include "Containers/StringConv.h"

#include <ostream>
#include <string>

/** UTF-8 text of an engine string, for test messages. */
inline std::string Utf8(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

inline void PrintTo(const FString& Text, std::ostream* Stream)
{
	*Stream << '"' << Utf8(Text) << '"';
}

#include "UObject/Object.h"

#include <initializer_list>

/** Keeps objects in the root set for a scope, so collections in a test leave them alone. */
class FScopedRoot
{
public:
	FScopedRoot(std::initializer_list<UObject*> InObjects)
	{
		for (UObject* Object : InObjects)
		{
			Object->AddToRoot();
			Objects.Add(Object);
		}
	}
	FScopedRoot(const FScopedRoot&) = delete;
	FScopedRoot& operator=(const FScopedRoot&) = delete;
	~FScopedRoot()
	{
		for (UObject* Object : Objects)
		{
			Object->RemoveFromRoot();
		}
	}

private:
	TArray<UObject*> Objects;
};
