/*
 * Builds FText values that simply wrap a string, taken from a copy, a moved string or an FName's
 * text. GetEmpty hands out one shared empty value.
 */
#include "Internationalization/Text.h"

FText FText::FromString(const FString& String)
{
	FText Result;
	Result.Text = String;
	return Result;
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.Text = std::move(String);
	return Result;
}

FText FText::FromName(const FName& Name)
{
	return FromString(Name.ToString());
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}
