/*
 * Builds JSON trees in one expression for tests and writes them as UTF-16 text for comparison. The
 * value helpers wrap a scalar or a list in a shared FJsonValue. Object sets each FMember on a new
 * FJsonObject in list order. WritePretty and WriteCondensed serialize a root with the pretty or
 * condensed print policy and return the text through Str.
 */
#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace JsonTest
{
inline std::u16string Str(const FString& Value)
{
	// Copies exactly Len() characters from the FString buffer. The constructor takes a const
	// char16_t*, so this compiles only where TCHAR is char16_t.
	return std::u16string(*Value, static_cast<size_t>(Value.Len()));
}

inline TSharedPtr<FJsonValue> Num(double Value)
{
	return MakeShared<FJsonValueNumber>(Value);
}

inline TSharedPtr<FJsonValue> Text(const TCHAR* Value)
{
	return MakeShared<FJsonValueString>(FString(Value));
}

inline TSharedPtr<FJsonValue> Bool(bool bValue)
{
	return MakeShared<FJsonValueBoolean>(bValue);
}

inline TSharedPtr<FJsonValue> Null()
{
	return MakeShared<FJsonValueNull>();
}

inline TSharedPtr<FJsonValue> Array(std::initializer_list<TSharedPtr<FJsonValue>> Elements)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	for (const TSharedPtr<FJsonValue>& Element : Elements)
	{
		Values.Add(Element);
	}
	return MakeShared<FJsonValueArray>(Values);
}

struct FMember
{
	const TCHAR* Name;
	// May be a null pointer; Object hands it to SetField unchanged, which is how tests build
	// members whose value pointer is empty.
	TSharedPtr<FJsonValue> Value;
};

inline TSharedRef<FJsonObject> Object(std::initializer_list<FMember> Members)
{
	TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
	for (const FMember& Member : Members)
	{
		// Members are set in list order, which is also the order the writers print them in the
		// expected layouts.
		Result->SetField(Member.Name, Member.Value);
	}
	return Result;
}

inline TSharedPtr<FJsonValue> ObjectValue(std::initializer_list<FMember> Members)
{
	return MakeShared<FJsonValueObject>(Object(Members));
}

inline std::u16string WritePretty(const TSharedRef<FJsonObject>& Root)
{
	FString Out;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out);
	// A failed serialization is recorded with EXPECT rather than ASSERT, so the helper can still
	// return whatever text was written.
	EXPECT_TRUE(FJsonSerializer::Serialize(Root, Writer));
	return Str(Out);
}

inline std::u16string WriteCondensed(const TSharedRef<FJsonObject>& Root)
{
	FString Out;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	EXPECT_TRUE(FJsonSerializer::Serialize(Root, Writer));
	return Str(Out);
}
} // namespace JsonTest
