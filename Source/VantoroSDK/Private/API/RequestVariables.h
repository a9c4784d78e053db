#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

/** The small pieces from which the service operations build their request variables. */
namespace RequestVariables
{
/** Optional strings are left out entirely when empty: the service tells a missing value from an empty one. */
inline void AddStringIfNotEmpty(FGraphQLVariables& Variables, const TCHAR* Name, const FString& Value)
{
	if (!Value.IsEmpty())
	{
		Variables.AddString(Name, Value);
	}
}

inline void SetStringFieldIfNotEmpty(FJsonObject& Object, const TCHAR* Name, const FString& Value)
{
	if (!Value.IsEmpty())
	{
		Object.SetStringField(Name, Value);
	}
}

inline TSharedPtr<FJsonValue> MakeObjectValue(const TSharedRef<FJsonObject>& Object)
{
	return MakeShared<FJsonValueObject>(Object);
}

inline TArray<TSharedPtr<FJsonValue>> MakeStringArray(const TArray<FString>& Strings)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	Values.Reserve(Strings.Num());
	for (const FString& String : Strings)
	{
		Values.Add(MakeShared<FJsonValueString>(String));
	}
	return Values;
}
} // namespace RequestVariables
