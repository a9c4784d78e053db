#include "API/Data/GameAPIDataStructs.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

void FGraphQLVariables::AddString(const FString& Name, const FString& Value)
{
	FGraphQLVariable& Variable = Variables.Emplace_GetRef();
	Variable.Name = Name;
	Variable.Value = MakeShared<FJsonValueString>(Value);
}

void FGraphQLVariables::AddObject(const FString& Name, TSharedPtr<FJsonObject> Value)
{
	FGraphQLVariable& Variable = Variables.Emplace_GetRef();
	Variable.Name = Name;
	Variable.Value = MakeShared<FJsonValueObject>(MoveTemp(Value));
}

void FGraphQLVariables::AddArray(const FString& Name, const TArray<TSharedPtr<FJsonValue>>& Value)
{
	FGraphQLVariable& Variable = Variables.Emplace_GetRef();
	Variable.Name = Name;
	Variable.Value = MakeShared<FJsonValueArray>(Value);
}
